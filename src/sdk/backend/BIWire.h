#pragma once
// The BI rows as they travel to the statistics service: the database and table names, the column lists of the
// event row and of the device and user row, the separators and the empty-value placeholder. The device side
// writes rows with these texts and the local backend reads them back, so they live here once.
//
// A row is one line: its columns joined by kColumnSeparator; a batch is rows joined by kRowSeparator. A value never
// holds either separator (the writer removes the column separator and escapes line breaks), so a row always has
// its table's number of columns. Every row carries a fresh UUID in its request_id column: the backend stores a
// row once per table and id, so a batch sent again after a lost reply is not stored twice.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick::BIWire {

inline constexpr std::string_view kDatabase = "tapblast_bi";
inline constexpr std::string_view kEventTable = "ODS_User_Event";
inline constexpr std::string_view kUserTable = "ODS_User_Info";
inline constexpr int kEventVersion = 13;
inline constexpr int kUserVersion = 15;

inline constexpr std::string_view kColumnSeparator = "\x01";
inline constexpr std::string_view kRowSeparator = "\n";
// An empty or absent text column.
inline constexpr std::string_view kEmptyValue = "\\N";

inline constexpr std::array<std::string_view, 29> kEventColumns = {
    "log_time",     "create_date",  "sdk_version_code", "sdk_version_name", "product_version_code",
    "product_version_name", "service_version", "data_version", "imei_id", "android_id",
    "google_id",    "bat_id",       "appkey",           "conf_version_id",  "event_name",
    "event_info",   "event_value",  "event_status",     "error_msg",        "event_id",
    "request_id",   "od_id",        "user_id",          "idfa",             "idfv",
    "ivpn",         "ivm",          "iagent",           "iroot"};

// The wire names service_sersion and languange are kept as the service spells them.
inline constexpr std::array<std::string_view, 45> kUserColumns = {
    "log_time", "create_date", "sdk_version_code", "sdk_version_name", "product_version_code",
    "product_version_name", "service_sersion", "data_version", "imei_id", "android_id",
    "google_id", "bat_id", "appkey", "usr_id", "channel_code",
    "country_code_client", "province", "city", "longitude", "latitude",
    "languange", "brand", "model", "model_type", "network_type",
    "resolution", "operators", "platform", "os_version_code", "os_version_name",
    "biz_sdk_version", "fb_install", "oa_id", "request_id", "user_id",
    "installer", "mac", "idfa", "idfv", "agency",
    "extend_data", "ivpn", "ivm", "iagent", "iroot"};

// The column names of `table`, or nullptr for another table.
const std::string_view* Columns(std::string_view table, size_t* count);

// A value as a row may hold it: the column separator removed, CR and LF written as the two characters "\\r" and
// "\\n" (a compact JSON text never holds a raw line break, so info texts pass unchanged).
std::string CleanValue(std::string_view value);

// The pieces of a batch text / a row text.
std::vector<std::string> SplitRows(std::string_view logs);
std::vector<std::string> SplitColumns(std::string_view row);

// The request_id of a row of `table` when the row has that table's column count; nullopt otherwise.
std::optional<std::string> RowId(std::string_view table, std::string_view row);

} // namespace Tarnwick::BIWire
