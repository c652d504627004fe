#pragma once
// Backend: the operator's services as one request handler: account, game, strategy, statistics, withdrawal,
// push and invitation calls. It takes a decoded-to-be request and answers an HTTP status and body: the encrypted
// envelope {"code", "msg", "data"} for every outcome, with an HTTP error status for a bad Auth header (401), a body
// that does not decrypt or parse (400), a bad signature (403), an unknown path (404) or method (405). A handler
// failure answers 500; nothing a client sends can crash it. Safe to call from several threads at once.

#include "BackendContent.h"
#include "BackendSettings.h"
#include "BackendStore.h"
#include "RequestDecoder.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace plat {
class RandomSource;
}

namespace tapblast::server {

struct BackendReply {
    int status = 200;
    std::string body;
};

class Backend {
public:
    // Opens the store and reads the content the settings name; nullptr when the store cannot be opened.
    static std::unique_ptr<Backend> Create(const BackendSettings& settings);
    Backend(const BackendSettings& settings, std::unique_ptr<BackendStore> store, BackendContent content);
    ~Backend();

    BackendReply Handle(const IncomingRequest& request);

    BackendStore& Store() { return *m_store; }
    const RequestDecoder& Decoder() const { return m_decoder; }
    // Base of the short links the invitation call makes (the server's own address once it listens).
    void SetShortLinkBase(std::string base) { m_shortLinkBase = std::move(base); }

private:
    struct Call {
        const Tarnwick::Json& members;
        const std::string& path;
        std::optional<Account> account; // from the access token, when the call needs one
        int64_t now = 0;
        const IncomingRequest& request;
    };
    using Handler = std::function<Tarnwick::Json(Backend&, Call&)>;
    struct Route {
        Handler handler;
        bool needsAccount = false;
        bool once = false; // moves a balance: runs once per request id
    };

    const Route* FindRoute(const std::string& path) const;
    BackendReply Envelope(int httpStatus, const Tarnwick::Json& envelope) const;
    BackendReply Error(int httpStatus, std::string_view msg) const;
    BackendReply Sealed(int httpStatus, const std::string& text) const;

    Tarnwick::Json Login(Call& call);
    Tarnwick::Json Strategy(Call& call);
    Tarnwick::Json GameConfig(Call& call);
    Tarnwick::Json GameEvent(Call& call);
    Tarnwick::Json GameDoubled(Call& call);
    Tarnwick::Json Stat(Call& call);
    Tarnwick::Json PushToken(Call& call);
    Tarnwick::Json SaveAfId(Call& call);
    Tarnwick::Json NotificationSubmit(Call& call);
    Tarnwick::Json NotificationCancel(Call& call);
    Tarnwick::Json AccountTransaction(Call& call);
    Tarnwick::Json WithdrawList(Call& call);
    Tarnwick::Json WithdrawRecordsOrApply(Call& call);
    Tarnwick::Json MicroWithdraw(Call& call);
    Tarnwick::Json AntiCheatCollect(Call& call);
    Tarnwick::Json MsgPull(Call& call);
    Tarnwick::Json Invitation(Call& call);
    Tarnwick::Json BindSubCount(Call& call);
    Tarnwick::Json CreateShort(Call& call);

    Tarnwick::Json BalancesJson(const std::string& uk, bool loginForm);
    Tarnwick::Json BalancesJson(const std::string& uk, const std::vector<std::pair<int, double>>& balances,
                                bool loginForm);
    Tarnwick::Json ApplyWithdrawal(Call& call, int asset, const std::string& method, const std::string& payee,
                                   int withdrawType, double total);
    // A withdrawal read from a body that names its amount (both withdrawal paths take this form).
    Tarnwick::Json ApplyWithdrawalRequest(Call& call);

    BackendSettings m_settings;
    std::unique_ptr<BackendStore> m_store;
    BackendContent m_content;
    RequestDecoder m_decoder;
    // The records the handlers decode draw from this, never from the game's shared random service.
    std::unique_ptr<plat::RandomSource> m_random;
    std::unordered_map<std::string, Route> m_routes;
    Route m_doubledRoute;
    std::string m_shortLinkBase;
};

} // namespace tapblast::server
