/*
 * Turns events and device values into the one-line row texts that the statistics service takes.
 * Build fills a record from the event, the configuration and the values PhoneInfoWrapper gives at
 * that moment; RowText lists the record's members in wire order, and JoinRow turns them into text.
 * The two RowText lists must stay in step with the column names in BIWire, which RowAsJson uses to
 * read a row back.
 */
#include "sdk/device/BIRows.h"

#include "sdk/backend/RecordJson.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/UtilsText.h"
#include "sdk/backend/UtilsTime.h"
#include "sdk/device/PhoneInfoWrapper.h"

namespace Tarnwick {

namespace {

// The app version and device identifier columns that the event and user rows share.
template <class Row> void FillAppAndDeviceIds(Row& r) {
    // Works on both row structs by member name, since they share no base; a column renamed in one
    // must be renamed in the other.
    r.product_version_code = PhoneInfoWrapper::VersionCode();
    r.product_version_name = PhoneInfoWrapper::VersionName();
    r.imei_id = PhoneInfoWrapper::imei();
    r.android_id = PhoneInfoWrapper::androidId();
    r.google_id = PhoneInfoWrapper::gaid();
    r.bat_id = PhoneInfoWrapper::batid();
}

// The device checks (VPN, emulator, proxy, root) that the event and user rows share, as 0 or 1.
template <class Row> void FillDeviceChecks(Row& r) {
    r.ivpn = PhoneInfoWrapper::isVpn() ? 1 : 0;
    r.ivm = PhoneInfoWrapper::IsEmulator() ? 1 : 0;
    r.iagent = PhoneInfoWrapper::isNetAgency() ? 1 : 0;
    r.iroot = PhoneInfoWrapper::isRoot() ? 1 : 0;
}

OptText Text(std::string_view s) {
    // An empty view gives a present but empty text, which JoinRow writes as the placeholder, the
    // same as an absent one.
    return std::string(s);
}

} // namespace

std::string RowTimeText() {
    // Adds 28800 seconds to UTC, whatever the device's own zone: 20:30 UTC becomes 04:30 of the
    // next day.
    return Utils::FormatDateTime(Utils::UtcNow().AddSeconds(BIText::kRowTimeZoneHours * 3600.0));
}

std::string LocalTimeText() {
    // Follows the device's zone, unlike the row times; the reporter stamps createDate with it and
    // measures ages against it.
    return Utils::FormatDateTime(Utils::LocalNow());
}

std::string JoinRow(const std::vector<BIColumn>& columns) {
    std::string row;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) row += BIWire::kColumnSeparator;
        const BIColumn& c = columns[i];
        // The pointer picks the kind: null means the column is `number`, otherwise it is the text
        // pointed to, which may itself be absent. So {nullptr, 13} gives 13, and an absent or
        // empty text gives the placeholder, so the column still holds its place.
        if (c.text == nullptr)
            row += std::to_string(c.number);
        else if (!*c.text || (*c.text)->empty())
            row += BIWire::kEmptyValue;
        else
            row += BIWire::CleanValue(**c.text);
    }
    return row;
}

std::string RowAsJson(std::string_view table, std::string_view rowText) {
    size_t count = 0;
    const std::string_view* names = BIWire::Columns(table, &count);
    const auto columns = BIWire::SplitColumns(rowText);
    Json j = Json::object();
    // An unknown table or a row of another length gives {}, since names would otherwise land on
    // the wrong values.
    if (names == nullptr || columns.size() != count) return j.dump();
    for (size_t i = 0; i < count; ++i) j[std::string(names[i])] = columns[i];
    // Bytes that are no valid UTF-8 are replaced; the default handler would throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ODS_User_Event ODS_User_Event::Build(const BISaveData& e) {
    ODS_User_Event r;
    // Read once, so both time columns agree even when a second passes during the build.
    const std::string now = RowTimeText();
    r.log_time = now;
    r.create_date = now;
    r.sdk_version_code = Text(BIText::kSdkVersionCode);
    r.sdk_version_name = Text(BIText::kSdkVersionName);
    FillAppAndDeviceIds(r);
    r.appkey = TWConfig::Instance().appKey;
    r.event_name = e.name;
    r.event_info = e.info;
    r.event_value = e.value;
    r.event_status = e.status;
    r.error_msg = e.msg;
    r.event_id = e.id;
    // New for each build: to send a row again, keep its text, as a second Build of the same event
    // gets another id.
    r.request_id = Utils::getuuId();
    r.od_id = PhoneInfoWrapper::oaid();
    r.idfa = PhoneInfoWrapper::idfa();
    r.idfv = PhoneInfoWrapper::idfv();
    FillDeviceChecks(r);
    return r;
}

std::string ODS_User_Event::RowText() const {
    // A column's place is its meaning. Two text columns swapped here still give 29 columns, so
    // RowAsJson's count check would not notice; only an added or missing column shows there.
    return JoinRow({{&log_time},
                    {&create_date},
                    {&sdk_version_code},
                    {&sdk_version_name},
                    {&product_version_code},
                    {&product_version_name},
                    {nullptr, service_version},
                    {nullptr, data_version},
                    {&imei_id},
                    {&android_id},
                    {&google_id},
                    {&bat_id},
                    {&appkey},
                    {&conf_version_id},
                    {&event_name},
                    {&event_info},
                    {&event_value},
                    {nullptr, event_status},
                    {&error_msg},
                    {nullptr, event_id},
                    {&request_id},
                    {&od_id},
                    {&user_id},
                    {&idfa},
                    {&idfv},
                    {nullptr, ivpn},
                    {nullptr, ivm},
                    {nullptr, iagent},
                    {nullptr, iroot}});
}

ODS_User_Info ODS_User_Info::Build() {
    ODS_User_Info r;
    const std::string now = RowTimeText();
    r.log_time = now;
    r.create_date = now;
    r.sdk_version_code = Text(BIText::kSdkVersionCode);
    r.sdk_version_name = Text(BIText::kSdkVersionName);
    FillAppAndDeviceIds(r);
    r.appkey = TWConfig::Instance().appKey;
    const ConversionData& conversion = PhoneInfoWrapper::conversionData();
    r.channel_code = conversion.channel;
    r.country_code_client = PhoneInfoWrapper::country();
    r.languange = PhoneInfoWrapper::language();
    r.brand = PhoneInfoWrapper::brand();
    r.model = PhoneInfoWrapper::deviceModel();
    r.model_type = PhoneInfoWrapper::isIpad() ? 2 : 1;
    r.network_type = PhoneInfoWrapper::getNetworkType();
    r.resolution = PhoneInfoWrapper::getPhoneScreen();
    r.operators = PhoneInfoWrapper::getOperator();
    // Two codes only: every platform other than Android is sent as 2.
    r.platform = PhoneInfoWrapper::platform() == PhoneInfoWrapper::Platform::Android ? 1 : 2;
    r.os_version_code = PhoneInfoWrapper::getOsVersionCode();
    r.os_version_name = PhoneInfoWrapper::getOsVersionName();
    r.oa_id = PhoneInfoWrapper::oaid();
    r.request_id = Utils::getuuId();
    r.installer = PhoneInfoWrapper::afInstaller();
    r.mac = PhoneInfoWrapper::getMac();
    r.idfa = PhoneInfoWrapper::idfa();
    r.idfv = PhoneInfoWrapper::idfv();
    r.agency = conversion.agency;
    r.extend_data = conversion.conversionData;
    FillDeviceChecks(r);
    return r;
}

std::string ODS_User_Info::RowText() const {
    // Same form as the event row: {&member} for a text, {nullptr, member} for an int. The pointers
    // go to this object's own members and are used only until JoinRow returns. A new column needs
    // its entry at the place that BIWire's names give it, and a member that Build does not set
    // still holds its place, as the placeholder or its default number.
    return JoinRow({{&log_time},
                    {&create_date},
                    {&sdk_version_code},
                    {&sdk_version_name},
                    {&product_version_code},
                    {&product_version_name},
                    {nullptr, service_sersion},
                    {nullptr, data_version},
                    {&imei_id},
                    {&android_id},
                    {&google_id},
                    {&bat_id},
                    {&appkey},
                    {&usr_id},
                    {&channel_code},
                    {&country_code_client},
                    {&province},
                    {&city},
                    {&longitude},
                    {&latitude},
                    {&languange},
                    {&brand},
                    {&model},
                    {nullptr, model_type},
                    {&network_type},
                    {&resolution},
                    {&operators},
                    {nullptr, platform},
                    {&os_version_code},
                    {&os_version_name},
                    {&biz_sdk_version},
                    {&fb_install},
                    {&oa_id},
                    {&request_id},
                    {&user_id},
                    {&installer},
                    {&mac},
                    {&idfa},
                    {&idfv},
                    {&agency},
                    {&extend_data},
                    {nullptr, ivpn},
                    {nullptr, ivm},
                    {nullptr, iagent},
                    {nullptr, iroot}});
}

} // namespace Tarnwick
