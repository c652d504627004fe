#include "Backend.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "sdk/backend/BIWire.h"
#include "sdk/backend/ProtocolConstants.h"
#include "sdk/backend/RequestRandom.h"
#include "sdk/backend/ResponseRecords.h"
#include "sdk/backend/StringCategory.h"
#include "sdk/backend/UtilsText.h"
#include "sdk/backend/UtilsTime.h"

#include <cmath>
#include <exception>
#include <mutex>
#include <regex>
#include <thread>

namespace tapblast::server {

namespace P = Tarnwick::Protocol;
using Tarnwick::Json;

namespace {

// The backend's own random stream: seeded from the system's random source, drawn from any handler thread.
class LockedSource final : public plat::RandomSource {
public:
    LockedSource() : m_source(NewSeed()) {}
    int Range(int lo, int hi) override {
        std::lock_guard lock(m_mutex);
        return m_source.Range(lo, hi);
    }
    float Range(float lo, float hi) override {
        std::lock_guard lock(m_mutex);
        return m_source.Range(lo, hi);
    }

private:
    static uint64_t NewSeed() {
        uint64_t seed = 0;
        if (!SystemRandomBytes(reinterpret_cast<unsigned char*>(&seed), sizeof seed)) seed = 0x7461707362616b65ull;
        return seed;
    }
    std::mutex m_mutex;
    plat::SeededSource m_source;
};

constexpr int kAssetCash = 1;
constexpr int kAssetCoin = 2;
// Business codes of the envelope (HTTP 200).
constexpr int kCodeNoDevice = 1001;
constexpr int kCodeNoAccount = 1002;
constexpr int kCodeBadValue = 1003;
constexpr int kCodeInsufficient = 1004;
constexpr int kCodeUnknownTask = 1005;
constexpr int kCodeBadInvitation = 1006;
constexpr int kCodeAlreadyBound = 1007;
constexpr int kCodeOverLimit = 1008;   // a credit past the configured maxima or not finite
constexpr int kCodeStatTooLarge = 1009; // a statistics row above the size cap
constexpr int kCodeStatQuota = 1010;    // the device's statistics rows for the day are used up

Json Ok(Json data = nullptr) {
    Json j = Json::object();
    j["code"] = 0;
    j["msg"] = P::kMsgOk;
    j["data"] = std::move(data);
    return j;
}

Json Fail(int code, std::string_view msg) {
    Json j = Json::object();
    j["code"] = code;
    j["msg"] = msg;
    return j;
}

std::string CurrencyOf(int asset) {
    return asset == kAssetCash ? std::string(P::kCurrencyType0) : std::string(P::kCurrencyOther);
}

std::string Text(const Tarnwick::OptString& s) {
    return s.value_or("");
}

std::string FirstNonEmpty(std::initializer_list<const Tarnwick::OptString*> values) {
    for (const auto* v : values)
        if (v->has_value() && !(*v)->empty()) return **v;
    return std::string();
}

std::vector<std::string> SplitCodes(const std::string& codes) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= codes.size()) {
        size_t end = codes.find(',', start);
        if (end == std::string::npos) end = codes.size();
        std::string code = codes.substr(start, end - start);
        while (!code.empty() && code.front() == ' ') code.erase(0, 1);
        while (!code.empty() && code.back() == ' ') code.pop_back();
        if (!code.empty()) out.push_back(std::move(code));
        start = end + 1;
    }
    return out;
}

template <class R> bool Read(const Json& members, R& record) {
    return ReadRecord(members, record);
}

Json ToJson(const auto& record) {
    Json j;
    Tarnwick::record_json::WriteValue(j, record);
    return j;
}

std::string NowText(int64_t now) {
    return Tarnwick::Utils::FormatDateTime(
        plat::DateTime{plat::DateTime::kUnixEpochTicks + now * plat::DateTime::kTicksPerSecond});
}

bool IsLoopback(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "localhost" || address.rfind("127.", 0) == 0;
}

} // namespace

std::unique_ptr<Backend> Backend::Create(const BackendSettings& settings) {
    auto store = BackendStore::Open(settings.dbPath);
    if (!store) return nullptr;
    return std::make_unique<Backend>(settings, std::move(store),
                                     BackendContent::Load(settings.contentPath, settings.valueConfigPath));
}

Backend::Backend(const BackendSettings& settings, std::unique_ptr<BackendStore> store, BackendContent content)
    : m_settings(settings), m_store(std::move(store)), m_content(std::move(content)),
      m_decoder(settings.publicHost, settings.appKey, settings.appSecret), m_random(std::make_unique<LockedSource>()) {
    if (!IsLoopback(m_settings.bindAddress)) plat::Log::Warning("Backend: bind address is not a loopback address");
    m_store->SetStatRetention({m_settings.statKeepSeconds, m_settings.maxStatRows});
    m_store->SetAntiCheatRetention({m_settings.antiCheatKeepSeconds, m_settings.maxAntiCheatRows});
    auto add = [this](std::string_view path, Tarnwick::Json (Backend::*method)(Call&), bool needsAccount,
                      bool once = false) {
        m_routes[std::string(path)] =
            Route{[method](Backend& b, Call& c) { return (b.*method)(c); }, needsAccount, once};
    };
    add(P::kPathLogin, &Backend::Login, false);
    add(P::kPathStrategy, &Backend::Strategy, false);
    add(P::kPathGameConfig, &Backend::GameConfig, false);
    add(P::kPathGameBegin, &Backend::GameEvent, true);
    add(P::kPathGameEnd, &Backend::GameEvent, true);
    add(P::kPathStat, &Backend::Stat, false);
    add(P::kPathPushToken, &Backend::PushToken, true);
    add(P::kPathSaveAfId, &Backend::SaveAfId, true);
    add(P::kPathNotificationSubmit, &Backend::NotificationSubmit, true);
    add(P::kPathNotificationCancel, &Backend::NotificationCancel, true);
    // The calls that move a balance run once per request.
    add(P::kPathAccountTransaction, &Backend::AccountTransaction, true, true);
    add(P::kPathWithdrawList, &Backend::WithdrawList, true);
    add(P::kPathWithdraw, &Backend::WithdrawRecordsOrApply, true, true);
    add(P::kPathMicroWithdraw, &Backend::MicroWithdraw, true, true);
    add(P::kPathAntiCheatCollect, &Backend::AntiCheatCollect, false);
    add(P::kPathMsgPull, &Backend::MsgPull, false);
    add(P::kPathInvitation, &Backend::Invitation, true);
    add(P::kPathBindSubCount, &Backend::BindSubCount, true);
    add(P::kPathCreateShort, &Backend::CreateShort, true);
    m_doubledRoute = Route{[](Backend& b, Call& c) { return b.GameDoubled(c); }, true};
    m_shortLinkBase = "http://" + m_settings.publicHost;
}

const Backend::Route* Backend::FindRoute(const std::string& path) const {
    auto it = m_routes.find(path);
    if (it != m_routes.end()) return &it->second;
    // "/game/{code}/doubled": one non-empty segment in place of the code.
    static constexpr std::string_view kHead = "/game/";
    static constexpr std::string_view kTail = "/doubled";
    if (path.size() > kHead.size() + kTail.size() && path.starts_with(kHead) && path.ends_with(kTail)) {
        const std::string_view code(path.data() + kHead.size(), path.size() - kHead.size() - kTail.size());
        if (code.find('/') == std::string_view::npos) return &m_doubledRoute;
    }
    return nullptr;
}

BackendReply Backend::Envelope(int httpStatus, const Json& envelope) const {
    return Sealed(httpStatus, envelope.dump(-1, ' ', false, Json::error_handler_t::replace));
}

BackendReply Backend::Sealed(int httpStatus, const std::string& text) const {
    return BackendReply{httpStatus, m_settings.encryptReplies ? m_decoder.Encrypt(text) : text};
}

BackendReply Backend::Error(int httpStatus, std::string_view msg) const {
    return Envelope(httpStatus, Fail(httpStatus, msg));
}

Backend::~Backend() = default;

BackendReply Backend::Handle(const IncomingRequest& request) {
    Tarnwick::ScopedRequestRandom ownRandom(*m_random);
    if (m_settings.replyDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_settings.replyDelayMs));
    const Route* route = FindRoute(request.path);
    if (route == nullptr) return Error(404, P::kMsgUnknownPath);
    if (request.method != P::kMethodPost && request.method != P::kMethodGet) return Error(405, "method not allowed");
    DecodedRequest decoded = m_decoder.Decode(request);
    switch (decoded.status) {
    case DecodeStatus::Unauthorized:
        return Error(401, P::kMsgUnauthorized);
    case DecodeStatus::BadBody:
        return Error(400, P::kMsgBadBody);
    case DecodeStatus::BadSignature:
        return Error(403, P::kMsgBadSignature);
    case DecodeStatus::Ok:
        break;
    }
    try {
        Call call{decoded.members, request.path, std::nullopt,
                  static_cast<int64_t>(std::floor(plat::Clock::Source().WallSeconds())), request};
        if (route->needsAccount) {
            call.account = m_store->FindByToken(request.accessToken);
            if (!call.account) return Envelope(200, Fail(kCodeNoAccount, P::kMsgNoAccount));
        }
        if (route->once && call.account) {
            // A replay or a retry of the same request (same id, same signed text) gets the first answer.
            auto text = m_store->RunOnce(call.account->uk, request.requestId, request.sign, call.now,
                                         m_settings.replayWindowSeconds, [&] {
                                             return route->handler(*this, call).dump(-1, ' ', false,
                                                                                     Json::error_handler_t::replace);
                                         });
            if (!text) return Error(500, "internal error");
            return Sealed(200, *text);
        }
        return Envelope(200, route->handler(*this, call));
    } catch (const std::exception& e) {
        plat::Log::Error(std::string("Backend: handler of ") + request.path + " failed: " + e.what());
    } catch (...) {
        plat::Log::Error("Backend: handler of " + request.path + " failed");
    }
    return Error(500, "internal error");
}

// ---- Account ----

Json Backend::BalancesJson(const std::string& uk, bool loginForm) {
    return BalancesJson(uk, m_store->Balances(uk), loginForm);
}

Json Backend::BalancesJson(const std::string& uk, const std::vector<std::pair<int, double>>& balances,
                           bool loginForm) {
    Json list = Json::array();
    for (const auto& [asset, total] : balances) {
        if (loginForm) {
            Tarnwick::BalanceInfo b;
            b.total = static_cast<float>(total);
            b.currency = CurrencyOf(asset);
            b.zichanleixing = asset;
            list.push_back(ToJson(b));
        } else {
            Tarnwick::Balances b;
            b.id = uk + ":" + std::to_string(asset);
            b.zichanleixing = asset;
            b.currency = CurrencyOf(asset);
            b.total = total;
            list.push_back(ToJson(b));
        }
    }
    return list;
}

Json Backend::Login(Call& call) {
    Tarnwick::LoginRequestBean req;
    if (!Read(call.members, req)) return Fail(kCodeBadValue, "bad login record");
    const std::string deviceKey =
        FirstNonEmpty({&req.bid, &req.google_id, &req.android_id, &req.idfv, &req.idfa, &req.oaid});
    if (deviceKey.empty()) return Fail(kCodeNoDevice, "no device id");
    auto account = m_store->Login(deviceKey, Text(req.country), call.now);
    if (!account) return Fail(500, "account store failed");

    const int64_t registerDays = (call.now - account->createdAt) / 86400 + 1;
    Json extensions = m_content.LoginExtensions();
    extensions[std::string(P::kExtActiveDays)] = account->activeDays;
    extensions[std::string(P::kExtRegisterDays)] = registerDays;
    extensions[std::string(P::kExtCreateTime)] = account->createdAt;

    Tarnwick::PYXLoginResponseBean data;
    data.access_token = account->token;
    data.uk = account->uk;
    data.status = 0;
    data.yaoqinma = account->inviteCode;
    data.zhuceshijian = NowText(account->createdAt);
    data.now = NowText(call.now);
    data.country = account->country;
    data.currency = std::string(P::kCurrencyType0);
    data.shiqu = req.shiqu;
    Json j = ToJson(data);
    j["zhanghuyue"] = BalancesJson(account->uk, account->balances, true);
    j["extensions"] = std::move(extensions);
    return Ok(std::move(j));
}

Json Backend::PushToken(Call& call) {
    Tarnwick::UpdateFirebaseTokenBean req;
    if (!Read(call.members, req) || Text(req.gfbtoken).empty()) return Fail(kCodeBadValue, "no push token");
    m_store->SetPushToken(call.account->uk, *req.gfbtoken);
    return Ok();
}

Json Backend::SaveAfId(Call& call) {
    Tarnwick::SaveAFIDTokenBean req;
    if (!Read(call.members, req) || Text(req.afId).empty()) return Fail(kCodeBadValue, "no attribution id");
    m_store->SetAfId(call.account->uk, *req.afId);
    return Ok();
}

Json Backend::NotificationSubmit(Call& call) {
    Tarnwick::FirebaseNotificationRequestBean req;
    if (!Read(call.members, req) || Text(req.id).empty() || Text(req.token).empty())
        return Fail(kCodeBadValue, "notification needs an id and a push token");
    if (!std::isfinite(req.delay) || req.delay < 0.0f) return Fail(kCodeBadValue, "bad delay");
    m_store->AddNotification(*req.id, call.account->uk, Text(req.title), Text(req.body), Text(req.data), req.delay,
                             call.now);
    return Ok();
}

Json Backend::NotificationCancel(Call& call) {
    Tarnwick::FirebaseNotificationCancelRequestBean req;
    if (!Read(call.members, req) || Text(req.taskId).empty()) return Fail(kCodeBadValue, "no task id");
    if (!m_store->CancelNotification(*req.taskId, call.account->uk)) return Fail(kCodeUnknownTask, "unknown task");
    return Ok();
}

Json Backend::AccountTransaction(Call& call) {
    Tarnwick::AccountPayRequest req;
    if (!Read(call.members, req) || !std::isfinite(req.total)) return Fail(kCodeBadValue, "bad transaction");
    const int asset = Text(req.currency) == P::kCurrencyType0 ? kAssetCash : kAssetCoin;
    const BalanceLimits limits{m_settings.maxCredit, m_settings.maxBalance};
    const auto change = m_store->ChangeBalance(call.account->uk, asset, req.total, limits);
    switch (change.result) {
    case BackendStore::BalanceResult::Done:
        break;
    case BackendStore::BalanceResult::Insufficient:
        return Fail(kCodeInsufficient, "insufficient balance");
    case BackendStore::BalanceResult::OverLimit:
        return Fail(kCodeOverLimit, "amount over the limit");
    case BackendStore::BalanceResult::Failed:
        return Fail(500, "account store failed");
    }
    Tarnwick::Balances b;
    b.id = call.account->uk + ":" + std::to_string(asset);
    b.zichanleixing = asset;
    b.currency = CurrencyOf(asset);
    b.total = change.total;
    return Ok(ToJson(b));
}

Json Backend::WithdrawList(Call&) {
    Json data = Json::object();
    for (const char* group : {"CASH", "COIN", "INVITE", "NEWEST", "NOTGOLD"}) {
        auto it = m_content.WithdrawLimits().find(group);
        data[group] = it != m_content.WithdrawLimits().end() && it->is_array() ? *it : Json::array();
    }
    return Ok(std::move(data));
}

Json Backend::ApplyWithdrawal(Call& call, int asset, const std::string& method, const std::string& payee,
                              int withdrawType, double total) {
    if (!std::isfinite(total) || total <= 0.0) return Fail(kCodeBadValue, "bad amount");
    if (asset != kAssetCash && asset != kAssetCoin) return Fail(kCodeBadValue, "bad asset type");
    // A payout goes somewhere: a withdrawal names its method and the payee's account.
    if (method.empty() || payee.empty()) return Fail(kCodeBadValue, "no payout method or account");
    // A float-sized slack, as the offered amounts travel as 32-bit floats in the option records.
    if (total < m_content.SmallestWithdrawal() * (1.0 - 1e-6))
        return Fail(kCodeBadValue, "below the smallest withdrawal");
    auto left = m_store->Withdraw(call.account->uk, asset, method, payee, withdrawType, total, call.now);
    if (!left) return Fail(kCodeInsufficient, "insufficient balance");
    Tarnwick::Balances b;
    b.id = call.account->uk + ":" + std::to_string(asset);
    b.zichanleixing = asset;
    b.currency = CurrencyOf(asset);
    b.total = *left;
    Json envelope = Ok(ToJson(b));
    envelope["COMPLEX"] = m_content.MicroWithdraw();
    return envelope;
}

Json Backend::ApplyWithdrawalRequest(Call& call) {
    Tarnwick::WithdrawApplyRequest req;
    if (!Read(call.members, req)) return Fail(kCodeBadValue, "bad withdrawal");
    return ApplyWithdrawal(call, req.zichanleixing, Text(req.zhifufangshi), Text(req.shoukuanzhanghao),
                           req.tixianleixing, req.total);
}

Json Backend::WithdrawRecordsOrApply(Call& call) {
    // One path serves both calls: a body with an amount is a withdrawal, one without asks for the records.
    if (call.members.contains("total")) return ApplyWithdrawalRequest(call);
    Tarnwick::GetWithdrawRecordRes req;
    if (!Read(call.members, req)) return Fail(kCodeBadValue, "bad record query");
    Tarnwick::WithdrawRecordData data;
    data.list.emplace();
    double sum = 0.0;
    for (const auto& row : m_store->Withdrawals(call.account->uk, req.zichanleixing, req.tixianleixing)) {
        Tarnwick::WithdrawRecordItemData item;
        item.id = std::to_string(row.id);
        item.zichanleixing = row.asset;
        item.zhifufangshi = row.method;
        item.total = static_cast<float>(row.total);
        item.status = row.status;
        item.tixianshijian = NowText(row.createdAt);
        sum += row.total;
        data.list->push_back(std::move(item));
    }
    data.total = static_cast<float>(sum);
    Json j = ToJson(data);
    j["zhanghuyue"] = BalancesJson(call.account->uk, false);
    return Ok(std::move(j));
}

Json Backend::MicroWithdraw(Call& call) {
    if (call.members.contains("total")) return ApplyWithdrawalRequest(call);
    // The short form names no amount: the first small-withdrawal option's amount, from the cash balance.
    Tarnwick::MicroWithdrawApplyRequest req;
    if (!Read(call.members, req)) return Fail(kCodeBadValue, "bad withdrawal");
    double amount = 0.0;
    const auto& options = m_content.MicroWithdraw();
    if (!options.empty() && options.front().is_object()) {
        Tarnwick::MicroWithdrawInfo first;
        if (ReadRecord(options.front(), first)) amount = first.total;
    }
    return ApplyWithdrawal(call, kAssetCash, Text(req.zhifufangshi), Text(req.shoukuanzhanghao), req.tixianleixing,
                           amount);
}

// ---- Strategy ----

Json Backend::Strategy(Call& call) {
    Tarnwick::StrategyRequestBean req;
    if (!Read(call.members, req)) return Fail(kCodeBadValue, "bad strategy record");
    Json list = Json::array();
    for (const auto& code : SplitCodes(Text(req.biz_codes))) {
        auto it = m_content.Strategies().find(code);
        if (it == m_content.Strategies().end() || !it->is_object()) continue;
        Tarnwick::StrategyData entry;
        Tarnwick::ReadRecord(*it, entry);
        entry.biz = code;
        if (!entry.vid) entry.vid = code + "-1";
        if (!entry.fields) entry.fields.emplace();
        for (auto& field : *entry.fields)
            if (field.fvalue == BackendContent::kValueConfigPlaceholder) field.fvalue = m_content.ValueConfig();
        list.push_back(ToJson(entry));
    }
    return Ok(std::move(list));
}

Json Backend::AntiCheatCollect(Call& call) {
    Tarnwick::DataCollectRequestBean req;
    if (!Read(call.members, req)) return Fail(kCodeBadValue, "bad anti-fraud record");
    Json snapshot = req.user_info ? ToJson(*req.user_info) : Json(nullptr);
    m_store->AddAntiCheatRow(Text(req.uk), snapshot.dump(), call.now);
    return Ok();
}

Json Backend::MsgPull(Call& call) {
    Tarnwick::MsgPullRequestBean req;
    if (!Read(call.members, req)) return Fail(kCodeBadValue, "bad message request");
    Tarnwick::StrategyMsgResponse data;
    data.msg_type = req.msg_type;
    data.data.emplace();
    if (auto account = m_store->FindByUk(Text(req.uk))) {
        Tarnwick::AntiResult verdict;
        verdict.uk = account->uk;
        verdict.status = "0"; // no fraud found
        verdict.extInfo.emplace();
        data.data->push_back(std::move(verdict));
    }
    return Ok(ToJson(data));
}

// ---- Game ----

Json Backend::GameConfig(Call& call) {
    Tarnwick::GameConfigRequestBean req;
    if (!Read(call.members, req)) return Fail(kCodeBadValue, "bad configuration request");
    Json list = Json::array();
    for (const auto& code : SplitCodes(Text(req.biz_codes))) {
        Tarnwick::GameConfig entry;
        entry.id = code;
        if (code == P::kLocalValueConfig) {
            if (m_content.ValueConfig().empty()) continue;
            entry.config = m_content.ValueConfig();
        } else {
            auto it = m_content.GameConfigs().find(code);
            if (it == m_content.GameConfigs().end()) continue;
            entry.config = *it;
        }
        list.push_back(ToJson(entry));
    }
    Json data = Json::object();
    data["list"] = std::move(list);
    return Ok(std::move(data));
}

Json Backend::GameEvent(Call& call) {
    Tarnwick::GameRequestBean req;
    if (!Read(call.members, req) || Text(req.game).empty()) return Fail(kCodeBadValue, "no game code");
    Tarnwick::ExcitationRewardData data;
    data.vid = Text(req.game) + "-1";
    Tarnwick::Adv adv;
    adv.ads = Tarnwick::AdsAll{Tarnwick::AdConfig{1, 1, 1}, Tarnwick::AdConfig{1, 1, 0}, Tarnwick::AdConfig{0, 0, 0}};
    adv.level = 1;
    adv.ttl = 300;
    adv.doubled = 2.0f;
    adv.begin_countdown = "0";
    adv.play_countdown = "0";
    adv.extensions_json = Tarnwick::ExtensionsJson{std::string("none"), std::string()};
    adv.rewards.emplace();
    data.adv = std::move(adv);
    Json j = ToJson(data);
    j["adv"]["balances"] = BalancesJson(call.account->uk, false);
    j["adv"]["zhanghuyue"] = j["adv"]["balances"];
    return Ok(std::move(j));
}

Json Backend::GameDoubled(Call& call) {
    Json data = Json::object();
    data["rewards"] = Json::array();
    data["balances"] = BalancesJson(call.account->uk, false);
    return Ok(std::move(data));
}

// ---- Statistics ----

Json Backend::Stat(Call& call) {
    Tarnwick::Send_BI_Data req;
    if (!Read(call.members, req) || Text(req.db).empty() || Text(req.tb).empty())
        return Fail(kCodeBadValue, "a batch needs db and tb");
    const size_t rowBytes = Text(req.logs).size() + req.db->size() + req.tb->size();
    if (rowBytes > m_settings.maxStatRowBytes) return Fail(kCodeStatTooLarge, "statistics row too large");
    // The device is the account of the token when there is one, else the sender.
    const auto account = m_store->FindByToken(call.request.accessToken);
    const std::string quotaKey = account ? account->uk : "peer:" + call.request.peer;
    if (!m_store->TakeStatQuota(quotaKey, call.now, m_settings.maxStatRowsPerDay))
        return Fail(kCodeStatQuota, "statistics quota for the day used up");
    // One stored row per BI row, keyed by its request id, so a batch sent again after a lost reply is stored once.
    std::vector<std::pair<std::optional<std::string>, std::string>> rows;
    for (auto& row : Tarnwick::BIWire::SplitRows(Text(req.logs))) {
        auto rowId = Tarnwick::BIWire::RowId(*req.tb, row);
        rows.emplace_back(std::move(rowId), std::move(row));
    }
    if (!m_store->AddStatRows(*req.db, *req.tb, req.version, rows, call.now))
        return Fail(500, "statistics store failed");
    return Ok();
}

// ---- Invitations ----

Json Backend::Invitation(Call& call) {
    auto it = call.members.find("code");
    if (it == call.members.end() || !it->is_string()) return Fail(kCodeBadInvitation, "invalid invitation code");
    switch (m_store->BindInviter(call.account->uk, it->get<std::string>())) {
    case BackendStore::BindResult::Bound:
        return Ok();
    case BackendStore::BindResult::AlreadyBound:
        return Fail(kCodeAlreadyBound, "already bound");
    default:
        return Fail(kCodeBadInvitation, "invalid invitation code");
    }
}

Json Backend::BindSubCount(Call& call) {
    return Ok(m_store->CountInvitees(call.account->uk));
}

Json Backend::CreateShort(Call& call) {
    auto it = call.members.find("longUrl");
    if (it == call.members.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return Fail(kCodeBadValue, "no long URL");
    const std::string id = Tarnwick::Utils::MD5String(it->get<std::string>()).substr(0, 10);
    return Ok(m_shortLinkBase + "/s/" + id);
}

} // namespace tapblast::server
