#pragma once
// GameNet: the client of the game service: remote configurations by business code, and the game-event calls
// (begin, end, double) that report a game and answer its advertisement plan and rewards. A component on the SDK
// host object; main thread only. No call retries.

#include "platform/engine/Behaviour.h"
#include "sdk/backend/TWRequestBase.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

class GameNet final : public plat::Behaviour, public TWRequestBase<GameNet> {
public:
    using OnGameRequestComplete =
        std::function<void(bool success, std::string msg, std::optional<ExcitationRewardData> data)>;
    using OnGameDoubleComplete =
        std::function<void(bool success, std::string msg, std::optional<DoubledAwardInfo> data)>;
    using OnConfigFetched = std::function<void(bool success, std::optional<std::vector<GameConfig>> configs)>;

    // Logged when a configuration reply succeeds with an empty list.
    static constexpr std::string_view kEmptyConfigMessage = "GameNet: the configuration reply holds no entry";

    std::string Encrypt(const std::string& input) override;
    std::string Decrypt(const std::string& input) override;
    // The server URL; content type, authorisation, application version and an empty extra header.
    void Init();

    // (true, list) only for code 0 with at least one entry; (false, none) otherwise.
    void FetchConfig(const std::string& bizCodes, OnConfigFetched completeAction);
    void Begin(const std::string& gameCode, OnGameRequestComplete requestComplete, std::optional<StringMap> exts);
    void End(const std::string& gameCode, OnGameRequestComplete requestComplete, std::optional<StringMap> exts);
    void Double(const std::string& gameCode, OnGameDoubleComplete doubleComplete);
    GameRequestBean BuildGameRequest(const std::string& gameCode, std::optional<StringMap> exts) const;

private:
    void SendGameEvent(std::string_view path, const std::string& gameCode, OnGameRequestComplete requestComplete,
                       std::optional<StringMap> exts);
};

} // namespace Tarnwick
