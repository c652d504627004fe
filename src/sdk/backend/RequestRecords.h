#pragma once
// The request records the service clients fill and the request pipeline sends. Member names are the wire names.
// Absent texts, lists and records are std::nullopt and go out as null. A record marked kQueryable has only
// readable properties and may travel in a GET query.

#include "sdk/backend/RecordJson.h"

#include <optional>
#include <string>

namespace Tarnwick {

using OptString = std::optional<std::string>;
// Text keys to text values, in insertion order (a JSON object on the wire).
using StringMap = std::vector<std::pair<std::string, std::string>>;

// Decimal text of a random integer in [0, 999999), from the SDK's random stream.
std::string NewRequestRandom();

// Base of records whose `random` is write-only: drawn at construction, never sent.
struct BaseRequestBean {
    BaseRequestBean() : random(NewRequestRandom()) {}
    std::string random; // write-only on the wire: not in the JSON form of any derived record
};

// Its `random` is a readable property and is sent.
struct RandomRequestBean {
    static constexpr bool kQueryable = true;
    RandomRequestBean() : random(NewRequestRandom()) {}
    std::string random;
};
TW_RECORD_JSON(RandomRequestBean, random)

struct LoginRequestBean {
    OptString google_id, oaid, bid, android_id, imei, country, shiqu, idfa, idfv;
};
TW_RECORD_JSON(LoginRequestBean, google_id, oaid, bid, android_id, imei, country, shiqu, idfa, idfv)

struct StrategyRequestBean : BaseRequestBean {
    OptString biz_codes, google_id, android_id, oaid, imei, idfa, idfv, pkg, sdk_version_code, product_version_name,
        product_version_code, country, brand, model, lang;
    Json extensions; // map of text keys to any value; null when absent
};
TW_RECORD_JSON(StrategyRequestBean, biz_codes, google_id, android_id, oaid, imei, idfa, idfv, pkg, sdk_version_code,
               product_version_name, product_version_code, country, brand, model, lang, extensions)

struct UserInfoBean {
    int impressions = 0, level = 0, game_time = 0, active_days = 0;
    bool battery_changed = false, gyro_changed = false, isVpn = false, isRoot = false, isNetAgency = false,
         isEmulator = false;
    OptString userAgent;
};
TW_RECORD_JSON(UserInfoBean, impressions, level, game_time, active_days, battery_changed, gyro_changed, isVpn, isRoot,
               isNetAgency, isEmulator, userAgent)

struct DataCollectRequestBean : BaseRequestBean {
    OptString uk;
    std::optional<UserInfoBean> user_info;
};
TW_RECORD_JSON(DataCollectRequestBean, uk, user_info)

struct MsgPullRequestBean : BaseRequestBean {
    OptString uk, msg_type;
};
TW_RECORD_JSON(MsgPullRequestBean, uk, msg_type)

struct AdInfo {
    int interstitial = 1, video = 1, native = 1;
};
TW_RECORD_JSON(AdInfo, interstitial, video, native)

struct BaseInfo {
    OptString productversionname, productversioncode, qudao;
};
TW_RECORD_JSON(BaseInfo, productversionname, productversioncode, qudao)

struct GameRequestBean {
    OptString game;
    std::optional<AdInfo> cached;
    std::optional<BaseInfo> props;
    std::optional<StringMap> exts;
};
TW_RECORD_JSON(GameRequestBean, game, cached, props, exts)

struct GameConfigRequestBean {
    OptString productversionname, qudao, biz_codes, site_id;
};
TW_RECORD_JSON(GameConfigRequestBean, productversionname, qudao, biz_codes, site_id)

struct FirebaseNotificationRequestBean {
    OptString appid, token;
    float delay = 0.0f;
    OptString body, data, title, id;
};
TW_RECORD_JSON(FirebaseNotificationRequestBean, appid, token, delay, body, data, title, id)

struct FirebaseNotificationCancelRequestBean {
    static constexpr bool kQueryable = true;
    OptString taskId;
};
TW_RECORD_JSON(FirebaseNotificationCancelRequestBean, taskId)

struct UpdateFirebaseTokenBean {
    static constexpr bool kQueryable = true;
    OptString gfbtoken;
};
TW_RECORD_JSON(UpdateFirebaseTokenBean, gfbtoken)

struct SaveAFIDTokenBean {
    static constexpr bool kQueryable = true;
    OptString afId;
};
TW_RECORD_JSON(SaveAFIDTokenBean, afId)

// A request despite its name: the withdrawal records of one asset and withdrawal type.
struct GetWithdrawRecordRes {
    static constexpr bool kQueryable = true;
    int zichanleixing = 0, tixianleixing = 0;
};
TW_RECORD_JSON(GetWithdrawRecordRes, zichanleixing, tixianleixing)

struct WithdrawApplyRequest {
    int zichanleixing = 0;
    double total = 0.0;
    OptString zhifufangshi, shoukuanzhanghao, shoukuanren;
    int tixianleixing = 0;
    OptString disanfangzhanghuleixing, gerenshibiehao;
};
TW_RECORD_JSON(WithdrawApplyRequest, zichanleixing, total, zhifufangshi, shoukuanzhanghao, shoukuanren, tixianleixing,
               disanfangzhanghuleixing, gerenshibiehao)

struct MicroWithdrawApplyRequest {
    OptString zhifufangshi, shoukuanzhanghao;
    int tixianleixing = 0;
};
TW_RECORD_JSON(MicroWithdrawApplyRequest, zhifufangshi, shoukuanzhanghao, tixianleixing)

// Start texts of the event code and event of an account transaction.
inline constexpr const char* kPayEventCodeStart = "tw_evt_";
inline constexpr const char* kPayEventStart = "tw_";

struct AccountPayRequest {
    OptString currency;
    OptString shijianbianma = std::string(kPayEventCodeStart);
    OptString shijian = std::string(kPayEventStart);
    double total = 0.0;
    int extra = 0;
};
TW_RECORD_JSON(AccountPayRequest, currency, shijianbianma, shijian, total, extra)

struct PYXRequestExtendBean {};
inline void to_json(Json& j, const PYXRequestExtendBean&) {
    j = Json::object();
}
inline bool ReadRecord(const Json& j, PYXRequestExtendBean&) {
    return j.is_object();
}

// The statistics batch of the reporting side: database, table, format version and the rows as text.
struct Send_BI_Data : BaseRequestBean {
    OptString db, tb;
    int version = 0;
    OptString logs;
};
TW_RECORD_JSON(Send_BI_Data, db, tb, version, logs)

} // namespace Tarnwick
