#pragma once
// The reply envelope and the reply records the request pipeline parses the decrypted reply into. Members missing
// from a reply or null in it keep the start values below; members a record lacks are ignored.

#include "sdk/backend/RequestRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

// ---- Data records ----

struct Balances {
    OptString id;
    int zichanleixing = 0;
    OptString currency;
    double total = 0.0;
};
TW_RECORD_JSON(Balances, id, zichanleixing, currency, total)

struct BalanceInfo {
    float total = 0.0f;
    OptString currency;
    int zichanleixing = 0;
};
TW_RECORD_JSON(BalanceInfo, total, currency, zichanleixing)

struct PYXLoginResponseBean {
    OptString access_token, uk;
    int status = 0;
    OptString yaoqinma, zhuceshijian, now, country, currency, shiqu;
    std::optional<std::vector<BalanceInfo>> zhanghuyue;
    Json extensions; // map of text keys to any value
};
TW_RECORD_JSON(PYXLoginResponseBean, access_token, uk, status, yaoqinma, zhuceshijian, now, country, currency, shiqu,
               zhanghuyue, extensions)

struct AdConfig {
    int video = 0, interstitial = 0, natives = 0;
};
TW_RECORD_JSON(AdConfig, video, interstitial, natives)

struct AdsAll {
    std::optional<AdConfig> preload, expectation, reality;
};
TW_RECORD_JSON(AdsAll, preload, expectation, reality)

struct ExtensionsJson {
    OptString action, subAction;
};
TW_RECORD_JSON(ExtensionsJson, action, subAction)

struct Adv {
    std::optional<AdsAll> ads;
    std::optional<std::vector<Balances>> balances;
    int total = 0, level = 0, ttl = 0;
    float doubled = 0.0f;
    OptString begin_countdown, play_countdown;
    std::optional<ExtensionsJson> extensions_json;
    std::optional<Balances> pre_award;
    Json extensions;
    std::optional<std::vector<Balances>> rewards, zhanghuyue;
};
TW_RECORD_JSON(Adv, ads, balances, total, level, ttl, doubled, begin_countdown, play_countdown, extensions_json,
               pre_award, extensions, rewards, zhanghuyue)

struct ExcitationRewardData {
    OptString vid;
    std::optional<Adv> adv;
};
TW_RECORD_JSON(ExcitationRewardData, vid, adv)

struct DoubledAwardInfo {
    std::optional<std::vector<Balances>> rewards, balances;
};
TW_RECORD_JSON(DoubledAwardInfo, rewards, balances)

struct GameConfig {
    OptString id;
    Json config; // the configuration as it came: object, array or scalar
};
TW_RECORD_JSON(GameConfig, id, config)

struct GameConfigList {
    std::optional<std::vector<GameConfig>> list;
};
TW_RECORD_JSON(GameConfigList, list)

struct MicroWithdrawInfo {
    OptString cost;
    int times = 0, few_flag = 0, status = 0;
    float total = 0.0f;
    OptString zhifufangshi;
};
TW_RECORD_JSON(MicroWithdrawInfo, cost, times, few_flag, status, total, zhifufangshi)

struct StrategyField {
    OptString fkey, fvalue;
};
TW_RECORD_JSON(StrategyField, fkey, fvalue)

struct StrategyData {
    OptString vid, biz;
    std::optional<std::vector<StrategyField>> fields;
};
TW_RECORD_JSON(StrategyData, vid, biz, fields)

struct AntiResultExtInfo {
    float withdraw_amount = 0.0f, withdraw_timestamp = 0.0f;
    OptString country_code;
};
TW_RECORD_JSON(AntiResultExtInfo, withdraw_amount, withdraw_timestamp, country_code)

struct AntiResult {
    OptString uk, status;
    std::optional<std::vector<AntiResultExtInfo>> extInfo;
};
TW_RECORD_JSON(AntiResult, uk, status, extInfo)

struct StrategyMsgResponse {
    OptString msg_type;
    std::optional<std::vector<AntiResult>> data;
};
TW_RECORD_JSON(StrategyMsgResponse, msg_type, data)

struct WithdrawCondition {
    int target = 0, status = 0;
    OptString msg;
};
TW_RECORD_JSON(WithdrawCondition, target, status, msg)

struct WithdrawExtensions {
    bool match = false;
    std::optional<std::vector<WithdrawCondition>> conditions;
};
TW_RECORD_JSON(WithdrawExtensions, match, conditions)

struct WithdrawLimitInfo {
    OptString zhifufangshi;
    float total = 0.0f;
    int64_t cost = 0;
    int times = 0, few_flag = 0;
    std::optional<std::vector<std::string>> paymentTypes;
    int costType = 0;
    OptString symbol = std::string("$");
    int status = 0;
    std::optional<WithdrawExtensions> extensions;
};
TW_RECORD_JSON(WithdrawLimitInfo, zhifufangshi, total, cost, times, few_flag, paymentTypes, costType, symbol, status,
               extensions)

struct WithdrawLimitData {
    std::optional<std::vector<WithdrawLimitInfo>> CASH, COIN, INVITE, NEWEST, NOTGOLD;
};
TW_RECORD_JSON(WithdrawLimitData, CASH, COIN, INVITE, NEWEST, NOTGOLD)

struct WithdrawRecordItemData {
    OptString id;
    int zichanleixing = 0;
    OptString zhifufangshi;
    float total = 0.0f;
    int status = 0;
    OptString tixianshijian;
};
TW_RECORD_JSON(WithdrawRecordItemData, id, zichanleixing, zhifufangshi, total, status, tixianshijian)

struct WithdrawRecordData {
    float total = 0.0f;
    std::optional<std::vector<WithdrawRecordItemData>> list;
    std::optional<std::vector<Balances>> zhanghuyue;
};
TW_RECORD_JSON(WithdrawRecordData, total, list, zhanghuyue)

// ---- The envelope and the reply records ----

// `code` 0 is success; `msg` is the server's or the pipeline's message; `msgDetail` a further text of the server.
struct BaseResponseBean {
    int code = 0;
    OptString msg, msgDetail;
};
TW_RECORD_JSON(BaseResponseBean, code, msg, msgDetail)

struct BaseJsonResponseBean : BaseResponseBean {
    Json data;
};
TW_RECORD_JSON(BaseJsonResponseBean, code, msg, msgDetail, data)

struct AccountPayResponse : BaseResponseBean {
    std::optional<Balances> data;
};
TW_RECORD_JSON(AccountPayResponse, code, msg, msgDetail, data)

struct GameResponseBean : BaseResponseBean {
    std::optional<ExcitationRewardData> data;
};
TW_RECORD_JSON(GameResponseBean, code, msg, msgDetail, data)

struct DoubledRes : BaseResponseBean {
    std::optional<DoubledAwardInfo> data;
};
TW_RECORD_JSON(DoubledRes, code, msg, msgDetail, data)

struct GameConfigResponse : BaseResponseBean {
    std::optional<GameConfigList> data;
};
TW_RECORD_JSON(GameConfigResponse, code, msg, msgDetail, data)

// The list travels under "COMPLEX"; this record has no `data`.
struct MicroWithdrawResponse : BaseResponseBean {
    std::optional<std::vector<MicroWithdrawInfo>> COMPLEX;
};
TW_RECORD_JSON(MicroWithdrawResponse, code, msg, msgDetail, COMPLEX)

struct PYXLoginResponse : BaseResponseBean {
    std::optional<PYXLoginResponseBean> data;
};
TW_RECORD_JSON(PYXLoginResponse, code, msg, msgDetail, data)

struct StrategyResponseBean : BaseResponseBean {
    std::optional<std::vector<StrategyData>> data;
};
TW_RECORD_JSON(StrategyResponseBean, code, msg, msgDetail, data)

struct StrategyMsgResponseBean : BaseResponseBean {
    std::optional<StrategyMsgResponse> data;
};
TW_RECORD_JSON(StrategyMsgResponseBean, code, msg, msgDetail, data)

struct WithdrawLimitResponse : BaseResponseBean {
    std::optional<WithdrawLimitData> data;
};
TW_RECORD_JSON(WithdrawLimitResponse, code, msg, msgDetail, data)

struct WithdrawRecordResponse : BaseResponseBean {
    std::optional<WithdrawRecordData> data;
};
TW_RECORD_JSON(WithdrawRecordResponse, code, msg, msgDetail, data)

} // namespace Tarnwick
