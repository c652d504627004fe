#pragma once
// AntiCheat: the signals the strategy service judges a player by: play time over all runs (scaled game time, so a
// paused game does not count), ads shown over all runs, whether the battery level and the gyroscope attitude
// changed during the run, and the device flags. It lives on the scene object "AntiCheat" from the SDK start-up
// on; DataSync sends the record, CheckAntiResult fetches the service's judgement messages.
//
// Time away: every pause (and the quit) stores its moment; at the resume the time since that moment is added to
// the play time when the app comes back from an advertisement's activity, and otherwise recorded as offline time.
// Main thread only.

#include "platform/engine/Behaviour.h"
#include "sdk/backend/ResponseRecords.h"
#include "sdk/backend/RequestRecords.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace Tarnwick {

class AntiCheat final : public plat::Behaviour {
public:
    static constexpr std::string_view kObjectName = "AntiCheat";
    static constexpr std::string_view kPlayTimeKey = "AntiCheat_PLAY_TIME";
    static constexpr std::string_view kAdCountKey = "AntiCheat_AD_COUNT";
    // The moment (local seconds since 1970) of the last pause or quit.
    static constexpr std::string_view kOfflineTimeKey = "AntiCheat_OFFLINE_TIME";
    // The seconds of the last absence that was not an advertisement.
    static constexpr std::string_view kOfflineSecondsKey = "AntiCheat_OFFLINE_SECONDS";
    static constexpr std::string_view kSyncEvent = "AntiDataSync";
    static constexpr std::string_view kJudgeMessageType = "anticheat_judge_result";

    static AntiCheat* Instance();
    static float PlayTime;

    // Makes the component once (kept across scene loads); every call reads the battery and the play time again.
    static void Init();
    void DataSync(int level, std::function<void()> completedAction);
    void CheckAntiResult(std::function<void(std::optional<std::vector<AntiResult>>)> completedAction);

    static int AdCount();
    // The stored moment of the last pause or quit, or nullopt.
    static std::optional<int64_t> OfflineTime();

    // The record DataSync sends (moves the gyroscope baseline).
    UserInfoBean BuildRecord(int level);
    // Step of the gyroscope test: true when the attitude moved since the last sample.
    bool GyroChanged();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    float batteryLevel = -1.0f;
    std::array<float, 3> gyroEulerAngles{0, 0, 0};

    // Forgets the instance and the play time (tests).
    static void ResetStatics();

private:
    void OnAdShow(bool show);
    void StorePauseMoment();
    bool m_gyroEnabled = false;
};

// Installs the anti-fraud port, answered by AntiCheat.
void InstallAntiCheatPort();

} // namespace Tarnwick
