#pragma once
// The BI records: an event waiting to become a row (BISaveData), the event row (ODS_User_Event), the device and
// user row (ODS_User_Info) and a row waiting to be sent (uploadData, also the element of the pending file). Rows
// read the device values at the moment they are built. Texts of a row never shift its columns (BIWire.h).

#include "sdk/backend/BIWire.h"
#include "sdk/device/IPhoneInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tarnwick {

// Fixed texts of the rows and of the analytics events that the SDK sends on its own.
namespace BIText {
inline constexpr std::string_view kSdkVersionCode = "10";
inline constexpr std::string_view kSdkVersionName = "1.0.0";
inline constexpr int kRowTimeZoneHours = 8; // log_time and create_date are UTC+8
inline constexpr std::string_view kStrategyIdKey = "strategy_id";
inline constexpr std::string_view kDefaultStrategyId = "0";
// The info-map placeholder of an absent value.
inline constexpr std::string_view kInfoEmptyValue = "null";
inline constexpr std::string_view kInitEvent = "sdk_init";
inline constexpr std::string_view kInitValue = "init";
inline constexpr std::string_view kSessionStartEvent = "sdk_session_start";
inline constexpr std::string_view kSessionStartValue = "start";
inline constexpr std::string_view kSessionEndEvent = "sdk_session_end";
inline constexpr std::string_view kSessionEndValue = "end";
inline constexpr std::string_view kSessionKey = "session_id";
inline constexpr std::string_view kNowKey = "now_time";
inline constexpr std::string_view kEnterKey = "enter_time";
} // namespace BIText

// An event not yet turned into a row (info already merged with the strategy id).
struct BISaveData {
    std::string name;
    int id = 0;
    std::string value;
    std::string msg;
    int status = 1;
    std::string info;
};

// A row waiting to be sent. `seq` tells entries apart in memory (never stored).
struct uploadData {
    std::string logs;
    std::string createDate; // local time, "yyyy-MM-dd HH:mm:ss"
    int times = 0;          // failed sending attempts
    uint64_t seq = 0;
};

// One BI event row, 29 columns in wire order.
struct ODS_User_Event {
    OptText log_time, create_date, sdk_version_code, sdk_version_name, product_version_code, product_version_name;
    int service_version = 13;
    int data_version = 13;
    OptText imei_id, android_id, google_id, bat_id, appkey, conf_version_id, event_name, event_info, event_value;
    int event_status = 1;
    OptText error_msg;
    int event_id = 0;
    OptText request_id, od_id, user_id, idfa, idfv;
    int ivpn = 0, ivm = 0, iagent = 0, iroot = 0;

    // The event's values with the device values of now, the times of now and a new request id.
    static ODS_User_Event Build(const BISaveData& event);
    std::string RowText() const;
};

// The device and user row, 45 columns in wire order.
struct ODS_User_Info {
    OptText log_time, create_date, sdk_version_code, sdk_version_name, product_version_code, product_version_name;
    int service_sersion = 15;
    int data_version = 15;
    OptText imei_id, android_id, google_id, bat_id, appkey, usr_id, channel_code, country_code_client, province, city,
        longitude, latitude, languange, brand, model;
    int model_type = 1;
    OptText network_type, resolution, operators;
    int platform = 2;
    OptText os_version_code, os_version_name, biz_sdk_version, fb_install, oa_id, request_id, user_id, installer, mac,
        idfa, idfv, agency, extend_data;
    int ivpn = 0, ivm = 0, iagent = 0, iroot = 0;

    static ODS_User_Info Build();
    std::string RowText() const;
};

// A column value as a row holds it: text (cleaned, or the placeholder) or a decimal int.
struct BIColumn {
    const OptText* text = nullptr;
    int number = 0;
};
std::string JoinRow(const std::vector<BIColumn>& columns);

// The row's columns by name, for the debug log and the backend's read-back (a row of another column count: {}).
std::string RowAsJson(std::string_view table, std::string_view rowText);

// The current UTC+8 time and the local time, in the one invariant date format.
std::string RowTimeText();
std::string LocalTimeText();

} // namespace Tarnwick
