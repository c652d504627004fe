#include "sdk/device/SDK.h"

#include "rewards/ServerMgr.h"
#include "sdk/backend/Events.h"
#include "sdk/backend/GameNet.h"
#include "sdk/backend/ProtocolConstants.h"
#include "sdk/backend/SDKMiniJson.h"
#include "sdk/backend/StrategyNet.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/ports/AdStartPort.h"
#include "sdk/device/ports/AnalyticsPort.h"
#include "sdk/device/ports/AntiCheatPort.h"

#include <memory>

namespace Tarnwick {

bool SDK::initCompleted = false;

namespace {

namespace P = Protocol;

constexpr const char* kNoService = "the SDK services are not running";

PYXNet* Account() {
    PYXNet* account = PYXNet::Instance();
    if (account == nullptr) plat::Log::Error("SDK: the account service is not running");
    return account;
}

// The value service's balances into the SDK record, when its login calls back.
Oriel::OnLoginCompleted CopyBalances(UserInfo* user) {
    return [user](bool, const std::string&, const Oriel::UserInfo& orielUser) {
        user->balanceInfos = orielUser.balanceInfos;
    };
}

void StartValueService(const std::string& text, UserInfo& user) {
    Oriel::ServerMgr::Init(text, user.now.value_or(""), user.country.value_or(""), CopyBalances(&user));
}

std::string ConfigText(const Json& config) {
    return config.is_string() ? config.get<std::string>() : config.dump();
}

size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace

// ---- 1. Start-up ----

void SDK::Complete(UserInfo& user, const OnInitCompleted& onInitCompleted) {
    if (onInitCompleted) pipeline::RunGuarded("start-up completion", [&] { onInitCompleted(user); });
    initCompleted = true;
    Events::OnLoginCompleted();
}

void SDK::Init(OnInitCompleted onInitCompleted) {
    TWBase::Login([onInitCompleted](UserInfo& user) {
        if (TWConfig::Instance().enableLocalValue) {
            InitOriel(user, onInitCompleted);
        } else {
            Complete(user, onInitCompleted);
        }
        if (auto* ads = AdStartSlot::Get()) ads->StartThrottle(TWBase::GetADThrottle());
    });
    if (auto* antiCheat = AntiCheatSlot::Get()) antiCheat->Init();
    if (auto* ads = AdStartSlot::Get()) ads->Init();
}

void SDK::InitOriel(UserInfo& userInfoOri, OnInitCompleted onInitCompleted) {
    const TWConfig& config = TWConfig::Instance();
    Oriel::ServerMgr::Debug = config.debug;
    std::string text;
    if (config.forceLocalValueConfig) {
        text = config.localValueConfig;
    } else if (TWBase::GetLocalValueConfig().value_or("").empty()) {
        // The process-wide record outlives the fetch; any other record is kept alive by the completion.
        std::shared_ptr<UserInfo> holder;
        UserInfo* user = &userInfoOri;
        if (user != TWBase::GetUserInfo()) {
            holder = std::make_shared<UserInfo>(userInfoOri);
            user = holder.get();
        }
        FetchGameConfig(kLocalValueConfig,
                        [user, holder, onInitCompleted](bool success, std::optional<std::vector<GameConfig>> configs) {
                            if (success && configs && !configs->empty()) {
                                for (const auto& entry : *configs)
                                    if (entry.id.value_or("") == kLocalValueConfig)
                                        StartValueService(ConfigText(entry.config), *user);
                            } else {
                                StartValueService(TWConfig::Instance().localValueConfig, *user);
                            }
                            Complete(*user, onInitCompleted);
                        });
        return;
    } else {
        text = *TWBase::GetLocalValueConfig();
    }
    StartValueService(text, userInfoOri);
    Complete(userInfoOri, onInitCompleted);
}

// ---- 2. Value service ----

std::vector<Oriel::BalanceInfo> SDK::FetchBalances() {
    return Oriel::ServerMgr::FetchBalance();
}

Oriel::BalanceInfo SDK::FetchBalance(int type, int id) {
    return Oriel::ServerMgr::GetBalance(type, id);
}

void SDK::ModuleBegin(const std::string& moduleName, const Oriel::OnFetchCompleted& onFetchComplete,
                      const Oriel::ModuleArgs& args) {
    Oriel::ServerMgr::Fetch(moduleName, onFetchComplete, args);
}

void SDK::ModuleCancel(const std::string& moduleName, const std::optional<Oriel::RewardList>& withholdings) {
    Oriel::ServerMgr::CleanWithholding(moduleName, withholdings);
}

void SDK::ModuleSettle(const std::string& moduleName, const Oriel::OnSettleCompleted& onSettleCompleted,
                       const Oriel::ModuleArgs& args) {
    Oriel::ServerMgr::Settle(moduleName, onSettleCompleted, args);
}

void SDK::Increase(int type, int id, double amount, const Oriel::OnSettleCompleted& onSettleCompleted) {
    Oriel::ServerMgr::Increase(type, id, amount, onSettleCompleted);
}

Oriel::CountryExchange SDK::GetCountryExchange() {
    return Oriel::ServerMgr::GetCountryExchange();
}

std::string SDK::GetExtraJson(const std::string& moduleName) {
    return Oriel::ServerMgr::GetExtraJson(moduleName);
}

// ---- 3. Backend services ----

void SDK::HttpPost(const std::string& requestJson, const std::string& api, OnRequestComplete onRequestComplete) {
    if (PYXNet* account = Account()) {
        account->Post(requestJson, api, std::move(onRequestComplete));
    } else if (onRequestComplete) {
        onRequestComplete(false, kNoService, -1, "null");
    }
}

void SDK::HttpGet(const std::string& requestJson, const std::string& api, OnRequestComplete onRequestComplete) {
    if (PYXNet* account = Account()) {
        account->Get(requestJson, api, std::move(onRequestComplete));
    } else if (onRequestComplete) {
        onRequestComplete(false, kNoService, -1, "null");
    }
}

void SDK::FetchGameConfig(const std::string& bizCodes, GameNet::OnConfigFetched completeAction) {
    if (GameNet* game = GameNet::Instance()) {
        game->FetchConfig(bizCodes, std::move(completeAction));
    } else if (completeAction) {
        completeAction(false, std::nullopt);
    }
}

void SDK::FetchStrategy(const std::string& bizCodes, StrategyNet::OnFetched completeAction) {
    if (StrategyNet* strategy = StrategyNet::Instance()) {
        strategy->Fetch(bizCodes, std::move(completeAction));
    } else if (completeAction) {
        completeAction(false, std::nullopt);
    }
}

void SDK::AntiDataSync(int level, std::function<void()> completedAction) {
    if (auto* antiCheat = AntiCheatSlot::Get()) {
        antiCheat->DataSync(level, std::move(completedAction));
    } else {
        plat::Log::Warning("SDK: no anti-fraud component; nothing synced");
        if (completedAction) completedAction();
    }
}

void SDK::AntiResultCheck(std::function<void(std::optional<std::vector<AntiResult>>)> completedAction) {
    if (auto* antiCheat = AntiCheatSlot::Get()) {
        antiCheat->CheckAntiResult(std::move(completedAction));
    } else {
        plat::Log::Warning("SDK: no anti-fraud component; no verdicts");
        if (completedAction) completedAction(std::nullopt);
    }
}

void SDK::FetchAllWithdrawList(PYXNet::OnWithdrawLists completedAction) {
    if (PYXNet* account = Account())
        account->FetchAllWithdrawList(std::move(completedAction));
    else if (completedAction)
        completedAction(false, std::nullopt, std::nullopt, std::nullopt);
}

void SDK::FetchWithdrawRecord(int assetsType, int withdrawType,
                              std::function<void(bool, std::optional<WithdrawRecordData>)> act) {
    if (PYXNet* account = Account())
        account->FetchWithdrawRecord(assetsType, withdrawType, std::move(act));
    else if (act)
        act(false, std::nullopt);
}

void SDK::WithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account, double amount,
                          std::function<void(bool, AccountPayResponse)> act) {
    if (PYXNet* net = Account())
        net->WithdrawRequest(assetsType, paymentType, account, amount, std::move(act));
    else if (act)
        act(false, AccountPayResponse{});
}

void SDK::WithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account, double amount,
                          std::function<void(bool)> act) {
    WithdrawRequest(assetsType, paymentType, account, amount,
                    std::function<void(bool, AccountPayResponse)>([act](bool success, AccountPayResponse) {
                        if (act) act(success);
                    }));
}

void SDK::MicroWithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account,
                               const std::string& name, double amount,
                               std::function<void(bool, MicroWithdrawResponse)> act,
                               const std::string& disanfangzhanghuleixing, const std::string& gerenshibiehao) {
    if (PYXNet* net = Account())
        net->MicroWithdrawRequest(assetsType, paymentType, account, name, amount, std::move(act), 7,
                                  disanfangzhanghuleixing, gerenshibiehao);
    else if (act)
        act(false, MicroWithdrawResponse{});
}

void SDK::MicroWithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account,
                               const std::string& name, double amount,
                               std::function<void(bool, AccountPayResponse)> act, int withdrawType) {
    if (PYXNet* net = Account())
        net->MicroWithdrawRequest(assetsType, paymentType, account, name, amount, std::move(act), withdrawType);
    else if (act)
        act(false, AccountPayResponse{});
}

void SDK::MicroWithdrawRequest(int assetsType, const std::string& paymentType, const std::string& account,
                               const std::string& name, double amount, std::function<void(bool)> act) {
    MicroWithdrawRequest(assetsType, paymentType, account, name, amount,
                         std::function<void(bool, AccountPayResponse)>([act](bool success, AccountPayResponse) {
                             if (act) act(success);
                         }),
                         6);
}

void SDK::AddNotification(const std::string& uniqueId, float delay, const std::string& title, const std::string& body,
                          const std::string& data, OnNetComplete onNetComplete) {
    if (PYXNet* account = Account())
        account->AddNotification(uniqueId, delay, title, body, data, std::move(onNetComplete));
    else if (onNetComplete)
        onNetComplete(false, kNoService);
}

void SDK::RemoveNotification(const std::string& uniqueId, OnNetComplete onNetComplete) {
    if (PYXNet* account = Account())
        account->RemoveNotification(uniqueId, std::move(onNetComplete));
    else if (onNetComplete)
        onNetComplete(false, kNoService);
}

// ---- 4. Invitations ----

void SDK::BindInvitationCode(const std::string& code, std::function<void(bool, std::string)> completeAction) {
    const size_t length = CharacterCount(code);
    if (length < 6 || length > 8) {
        plat::Log::Warning("邀请码长度不满足6-8位");
        if (completeAction) completeAction(false, kMsgInviteCodeFormat);
        return;
    }
    Json body = Json::object();
    body["code"] = code;
    HttpPost(SDKMiniJson::Serialize(body), std::string(P::kPathInvitation),
             [code, completeAction](bool success, std::string errMsg, int, std::string) {
                 if (success)
                     if (auto* analytics = AnalyticsSlot::Get())
                         analytics->TrackPairs("share_code_success", {{"result", code}, {"type", "code"}});
                 if (completeAction) completeAction(success, std::move(errMsg));
             });
}

void SDK::FetchBindSubCnt(int type, std::function<void(bool, int)> completeAction) {
    Json body = Json::object();
    body["type"] = std::to_string(type);
    HttpPost(SDKMiniJson::Serialize(body), std::string(P::kPathBindSubCount),
             [completeAction](bool success, std::string, int, std::string data) {
                 const Json j = Json::parse(data, nullptr, false);
                 int count = 0;
                 if (!j.is_discarded() && (j.is_number_integer() || j.is_string()))
                     count = Oriel::KEngineExtensions::ToInt32(j);
                 if (completeAction) completeAction(success, count);
             });
}

void SDK::FetchShort(const std::string& longUrl, std::function<void(std::string)> onCompleteAction) {
    Json body = Json::object();
    body["longUrl"] = longUrl;
    HttpPost(SDKMiniJson::Serialize(body), std::string(P::kPathCreateShort),
             [onCompleteAction](bool success, std::string errMsg, int code, std::string data) {
                 if (!onCompleteAction) return;
                 if (!success || data.empty() || data == "null") {
                     plat::Log::Warning("code = " + std::to_string(code) + " msg = " + errMsg);
                     onCompleteAction("");
                     return;
                 }
                 const size_t open = data.find('"');
                 const size_t close = open == std::string::npos ? std::string::npos : data.find('"', open + 1);
                 if (close == std::string::npos) {
                     plat::Log::Warning("SDK: the short-link reply holds no link");
                     onCompleteAction("");
                     return;
                 }
                 const UserInfo* user = TWBase::GetUserInfo();
                 const std::string inviteCode = user ? user->inviteCode.value_or("") : std::string();
                 onCompleteAction(data.substr(open + 1, close - open - 1) + "?ID=" + inviteCode);
             });
}

// ---- 5. Device ----

void SDK::SendEmail(const std::string& address, const std::string& title, const std::string& content) {
    PhoneInfoWrapper::sendMail(address, title, content, std::nullopt);
}

} // namespace Tarnwick
