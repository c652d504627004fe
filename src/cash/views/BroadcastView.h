#pragma once
// The cash-out ticker of a cash user's main view. BroadcastData holds the settings of module "withdrawTips" and
// writes the announcements; BroadcastView runs them in bursts on the main view's "broadcast" object. The
// announcements are made up on the device from the module's tables (a masked id, an amount, a time a few
// minutes ago, a payout service): they are not real cash-outs. Main thread only.

#include "cash/WithdrawTips.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/sys/Random.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Animator;
class Text;
class Transform;
} // namespace plat

namespace game {

class BroadcastData {
public:
    // The module's defaults, used when the fetch fails or brings no extra JSON.
    static const char* DefaultText();

    float withdrawShowTime = 3.0f;
    int beginLevel = 5;
    float timeIntervalMax = 20.0f, timeIntervalMin = 10.0f;
    int showBroadcastCountMax = 5, showBroadcastCountMin = 3;
    float waitTimeMax = 5.0f, waitTimeMin = 3.0f;
    std::vector<WithdrawNum> withdrawNum;
    std::vector<WithdrawNextDayNum> withdrawNextDayNum;

    // Reads the module's extra JSON; a text that is no object, or a key of the wrong shape, keeps the default of
    // that key (logged).
    static BroadcastData Read(const std::string& text);

    bool ShowBroadcast() const;
    float GetWaitTime() const;
    float GetBroadcastInterval() const;
    int GetShowBroadcastCount() const;
    // An amount in the player's currency (base units x the exchange rate).
    double GetCash() const;
    std::string GetBroadcastText() const;

private:
    static plat::RandomSource& Random();
};

class BroadcastView final : public plat::Behaviour {
public:
    static constexpr const char* kModule = "withdrawTips";
    static constexpr int kResId = 171;
    // The module text once loaded, shared by every ticker of the process (empty until then).
    static inline std::string cfgStr;
    // How the module is fetched: the extra JSON of a successful fetch, or nullopt. The value service's fetch
    // unless a test sets its own.
    static inline std::function<std::optional<std::string>()> fetchModule;

    // Shows `transform`'s object exactly for a cash user and, for one, runs the ticker on it.
    static BroadcastView* CreateView(plat::Transform* transform, bool isCashUser);
    // Forgets the loaded text and the fetch (tests).
    static void Reset();

    BroadcastData data;
    plat::Ref<plat::Animator> ani;
    plat::Ref<plat::Text> text1;
    plat::Ref<plat::Text> text2;
    plat::Ref<plat::GameObject> root;

    void Init();
    void AniEvent(const std::string& msg);
    // What the ticker has shown, in order (tests and the terminal read the texts from the lines themselves).
    int shown = 0;

private:
    static void LoadCfg();
    void InitUI();
    plat::Routine UpdateWithdrawTips();
    plat::RoutineHandle m_routine;
};

} // namespace game
