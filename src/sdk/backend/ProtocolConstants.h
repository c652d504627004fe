#pragma once
// The fixed texts of the backend wire protocol, in one place: the client, the local backend and the README's
// protocol section all follow this file. Changing a value here changes what both ends speak.
//
// Sections: 1. Cipher  2. Request pipeline  3. Service headers  4. Paths and methods  5. Login and strategy
// entries  6. Reply texts

#include <string_view>

namespace Tarnwick::Protocol {

// ---- 1. Cipher: how a URL becomes the key material --------------------------------------------------------

// Leading text tested on the lower-cased URL, and the text removed from all of it when the test holds.
inline constexpr std::string_view kSchemeHttps = "https://";
inline constexpr std::string_view kSchemeHttp = "http://";
inline constexpr std::string_view kHostPrefix = "www.";
// The host ends at the first path separator after its first character.
inline constexpr std::string_view kPathCut = "/";
// Registrable-domain suffixes, tested in this order: the first one the host ends with decides, so two-label
// suffixes stand before their last label.
inline constexpr std::string_view kDomainSuffixes =
    ".com.cn|.net.cn|.org.cn|.com.br|.com.au|.com.mx|.com.tr|.com.sg|.com.hk|.com.tw|.com.vn|.com.ph|.com.my|"
    ".co.uk|.org.uk|.co.jp|.co.kr|.co.in|.co.id|.co.th|.co.za|.co.nz|"
    ".com|.net|.org|.info|.biz|.io|.co|.app|.dev|.xyz|.top|.site|.online|.club|.shop|.me|.tv|.cc|"
    ".cn|.us|.uk|.de|.fr|.es|.it|.nl|.ru|.jp|.kr|.in|.id|.br|.mx|.vn|.ph|.th|.tr|.sg|.hk|.tw|.ca|.au";
inline constexpr std::string_view kLabelSeparator = ".";
inline constexpr std::string_view kEncryptErrorPrefix = "PayloadCipher: encryption failed: ";
inline constexpr std::string_view kDecryptErrorPrefix = "PayloadCipher: decryption failed: ";

// ---- 2. Request pipeline ------------------------------------------------------------------------------------

// Appended to the path of a GET request before the URL-safe encrypted query.
inline constexpr std::string_view kQuerySeparator = "?data=";
inline constexpr std::string_view kPlatformAndroid = "android";
inline constexpr std::string_view kPlatformIos = "ios";
inline constexpr std::string_view kStatusSuccess = "success";
inline constexpr std::string_view kStatusFailure = "fail";
// Member that Post and Get add to a free JSON body, a random integer in [0, 999999) as decimal text.
inline constexpr std::string_view kRandomMember = "random";
// The one path fragment whose free-JSON requests carry no account token.
inline constexpr std::string_view kJsonTokenExemptFragment = "/msg/pull";
// Names fixed by the pipeline.
inline constexpr std::string_view kHeaderAuthorization = "Authorization";
inline constexpr std::string_view kHeaderChannel = "Channel";
inline constexpr std::string_view kHeaderVersionName = "productversionname";
inline constexpr std::string_view kHeaderPlatform = "platform";
inline constexpr std::string_view kHeaderSign = "sign";
inline constexpr std::string_view kHeaderAccessToken = "accesstoken";
inline constexpr std::string_view kHeaderNonce = "odid"; // MD5 of device id + random integer
inline constexpr std::string_view kReportNonce = "rid";  // the report entry holding the nonce
inline constexpr std::string_view kMsgNotReachable = "NotReachable";
// Code and message of a reply that is not an error but does not read as the expected record.
inline constexpr int kCodeMalformedReply = -2;
inline constexpr std::string_view kMsgMalformedReply = "Malformed reply";
// Code and message when a request cannot be built (a record that cannot go into a query, a bad JSON text).
inline constexpr int kCodeBadRequest = -3;

// ---- 3. Service headers (set by each service's Init, in this order) -----------------------------------------

// First default header of every service.
inline constexpr std::string_view kHeaderContentType = "Content-Type";
inline constexpr std::string_view kContentTypeValue = "text/plain; charset=utf-8";
// Authorization: kAuthPrefix + Base64(UTF-8 of appKey + kAuthSeparator + appSecret).
inline constexpr std::string_view kAuthPrefix = "Basic ";
inline constexpr std::string_view kAuthSeparator = ":";
// Application version header of the account and game services.
inline constexpr std::string_view kHeaderAppVersion = "appversion";
// Fourth header of the game service, sent empty.
inline constexpr std::string_view kHeaderGameExtra = "gameextra";

// ---- 4. Paths and methods -----------------------------------------------------------------------------------

// Every call of every service is a POST with the encrypted record as its body; the pipeline also speaks GET
// (encrypted query after kQuerySeparator) and the backend answers both.
inline constexpr std::string_view kMethodPost = "POST";
inline constexpr std::string_view kMethodGet = "GET";

inline constexpr std::string_view kPathLogin = "/user/login";
inline constexpr std::string_view kPathNotificationSubmit = "/fb/submit";
inline constexpr std::string_view kPathNotificationCancel = "/fb/cancel";
inline constexpr std::string_view kPathPushToken = "/fb/flash";
inline constexpr std::string_view kPathSaveAfId = "/saveAfId";
inline constexpr std::string_view kPathAccountTransaction = "/zhanghu/jiaoyi";
inline constexpr std::string_view kPathWithdrawList = "/zhanghu/qiaduoshaofan"; // list of withdrawal options
inline constexpr std::string_view kPathWithdraw = "/zhanghu/qiafan";            // records, and WithdrawRequest
inline constexpr std::string_view kPathMicroWithdraw = "/zhanghu/gudingqiafan"; // every MicroWithdrawRequest form
inline constexpr std::string_view kPathGameBegin = "/game/event/begin";
inline constexpr std::string_view kPathGameEnd = "/game/event/end";
inline constexpr std::string_view kPathGameDoubled = "/game/{0}/doubled";
inline constexpr std::string_view kPathGameConfig = "/game/config";
inline constexpr std::string_view kPathStrategy = "/ab";
inline constexpr std::string_view kPathAntiCheatCollect = "/anticheat/collect";
inline constexpr std::string_view kPathMsgPull = "/msg/pull";
inline constexpr std::string_view kPathStat = "/stat";
inline constexpr std::string_view kPathInvitation = "/game/new/invitation";
inline constexpr std::string_view kPathBindSubCount = "/game/taskearn/bindSubCnt";
inline constexpr std::string_view kPathCreateShort = "/ivt/createShort";

// ---- 5. Login and strategy entries --------------------------------------------------------------------------

// Server time in the login reply's `now` (UTC), the pattern Tarnwick::TimeUtil parses.
inline constexpr std::string_view kServerTimePattern = "yyyy-MM-dd HH:mm:ss";
// `shiqu` of the login request: kTimeZonePrefix + the local UTC offset as "+hh:mm".
inline constexpr std::string_view kTimeZonePrefix = "GMT";
// Extension entries of the login reply.
inline constexpr std::string_view kExtActiveDays = "active_days";
inline constexpr std::string_view kExtRegisterDays = "register_days";
inline constexpr std::string_view kExtCreateTime = "create_time";
// Strategy fields.
inline constexpr std::string_view kStrategyBizCode = "TarnwickSdk";
inline constexpr std::string_view kFieldRewardFlag = "reward_user";
inline constexpr std::string_view kRewardFlagCash = "1";
inline constexpr std::string_view kFieldValueConfig = "value_config";
inline constexpr std::string_view kFieldLtvThresholds = "ltv_thresholds";
inline constexpr std::string_view kFieldAdThrottle = "ad_throttle";
inline constexpr std::string_view kFieldAdHelp = "ad_help";
// The SDK version code sent in the strategy request.
inline constexpr std::string_view kSdkVersionCode = "30";
// Game-configuration biz code of the value configuration.
inline constexpr std::string_view kLocalValueConfig = "LocalValueConfig";
// Currency codes of AccountTransaction: type 0, any other type.
inline constexpr std::string_view kCurrencyType0 = "USD";
inline constexpr std::string_view kCurrencyOther = "COIN";

// ---- 6. Reply texts of the backend ---------------------------------------------------------------------------

inline constexpr std::string_view kMsgOk = "ok";
inline constexpr std::string_view kMsgBadSignature = "bad signature";
inline constexpr std::string_view kMsgBadBody = "body does not decrypt or parse";
inline constexpr std::string_view kMsgUnknownPath = "unknown path";
inline constexpr std::string_view kMsgUnauthorized = "unauthorized";
inline constexpr std::string_view kMsgNoAccount = "unknown access token";

} // namespace Tarnwick::Protocol
