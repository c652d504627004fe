#pragma once
// A simulated Facebook login SDK: initialisation with its two callbacks, app activation, login with read
// permissions, the logged-in query and the current access token. It answers the way the real one does: a login
// answer comes asynchronously, from a worker thread handed to the main thread through plat::MainThreadQueue, so it
// arrives in a later frame. What a login answers is a setting: success (with a user id), cancelled, or failure.
// The access token of a successful login is kept in the preferences, so it outlives the process as the real
// SDK's does. Main thread only, except for its worker threads.
//
// Sections: 1. Settings  2. The SDK

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plat {

// ---- 1. Settings --------------------------------------------------------------------------------------------

struct FacebookSimSettings {
    enum class Outcome { Success, Cancel, Failure };
    Outcome outcome = Outcome::Success;
    std::string userId = "10000000000001";
    std::string errorText = "facebook login failed";
    int delayMs = 0;
    bool initFails = false; // Init reports the SDK as not initialised

    // From a JSON object: "outcome" ("success", "cancel", "failure"), "userId", "error", "delayMs", "initFails".
    // Unknown members are ignored; a bad member refuses the whole text (named in `error`).
    static std::optional<FacebookSimSettings> FromJson(std::string_view text, std::string* error = nullptr);
};

// ---- 2. The SDK ---------------------------------------------------------------------------------------------

struct FacebookAccessToken {
    std::string userId;
    std::string tokenString;
    std::vector<std::string> permissions;
};

struct FacebookLoginResult {
    bool cancelled = false;
    std::string error; // empty unless the login failed
    std::optional<FacebookAccessToken> accessToken;
};

class FacebookSdk {
public:
    static constexpr const char* kTokenKey = "fb_sim_access_token";

    static FacebookSdk& Shared();
    // Waits for answers under way and forgets the settings and the session (the stored token stays).
    static void ResetShared();

    void Configure(FacebookSimSettings settings) { m_settings = std::move(settings); }
    const FacebookSimSettings& settings() const { return m_settings; }

    // Initialises; `onInitComplete` runs at once, `onHideUnity` is kept (the game is never hidden here).
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity);
    bool IsInitialized() const { return m_initialized; }
    // Records an app activation.
    void ActivateApp() { ++m_activations; }
    int activations() const { return m_activations; }

    // Starts a login; `done` comes on the main thread in a later frame.
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const FacebookLoginResult&)> done);
    // A token is held (from a login of this run or a stored one).
    bool IsLoggedIn() const { return CurrentAccessToken().has_value(); }
    std::optional<FacebookAccessToken> CurrentAccessToken() const;
    void LogOut();
    int loginRequests() const { return m_loginRequests; }

    ~FacebookSdk();

private:
    FacebookSimSettings m_settings;
    bool m_initialized = false;
    int m_activations = 0;
    int m_loginRequests = 0;
    std::function<void(bool)> m_onHideUnity;
    std::mutex m_workersLock;
    std::vector<std::thread> m_workers;
};

} // namespace plat
