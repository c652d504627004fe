/*
 * Turns each report call into one Row appended to a single list, so the order across BI, AppsFlyer
 * and Firebase reports is kept. Tests read the rows directly or through Of and Names.
 */
#pragma once
// RecordingAdReport: AdReportPort that keeps every report in order; Firebase counts as started unless told.

#include "ads/ports/AdReportPort.h"

#include <algorithm>
#include <iterator>

namespace Tarnwick {

class RecordingAdReport final : public AdReportPort {
public:
    // Fields that a form does not use keep blank values, and status is 1 there, so it carries
    // information only in "BI" rows.
    struct Row {
        std::string form; // "BI", "BIJson", "BIQueued", "AF", "Firebase"
        std::string name;
        int status = 1;
        std::string value;   // BI event value
        std::string error;   // BI error text
        AdEventInfo info;    // BI map, AF values
        std::string json;    // BIJson detail
        FirebaseParams params;
    };

    // The event id is not recorded.
    void TrackImmediately(const std::string& eventName, int, const std::string& eventValue, int eventStatus,
                          const std::string& errorMsg, const AdEventInfo& info) override {
        rows.push_back({"BI", eventName, eventStatus, eventValue, errorMsg, info, "", {}});
    }
    void TrackImmediatelyJson(const std::string& eventName, const std::string& eventJson) override {
        rows.push_back({"BIJson", eventName, 1, "", "", {}, eventJson, {}});
    }
    void Track(const std::string& eventName, const AdEventInfo& info) override {
        rows.push_back({"BIQueued", eventName, 1, "", "", info, "", {}});
    }
    void AFTrack(const std::string& eventName, const std::optional<AdEventInfo>& values) override {
        // Absent values and an empty map give the same row.
        rows.push_back({"AF", eventName, 1, "", "", values.value_or(AdEventInfo{}), "", {}});
    }
    bool FirebaseInitialized() override { return firebase; }
    void FirebaseLogEvent(const std::string& eventName, const FirebaseParams& params) override {
        rows.push_back({"Firebase", eventName, 1, "", "", {}, "", params});
    }

    // An empty name matches every name: with rows "BI a", "AF a", "BI b", Of("BI") returns two
    // rows and Of("BI", "a") one. The rows are copies, so they stay valid when more reports come
    // in.
    std::vector<Row> Of(const std::string& form, const std::string& name = {}) const {
        std::vector<Row> out;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(out),
                     [&](const Row& r) { return r.form == form && (name.empty() || r.name == name); });
        return out;
    }
    // "form name" of every row, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.form + " " + r.name);
        return out;
    }

    bool firebase = true;
    std::vector<Row> rows;
};

} // namespace Tarnwick
