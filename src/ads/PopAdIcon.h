#pragma once
// PopAdIcon: waves of floating cash icons on the main screen for cash users. After a drawn pause a drawn number
// of icons is made under "Canvas"; each drifts and turns at the canvas edges, and a tap plays an ad (an
// interstitial or a rewarded video, as the "star" module's "popConfig" says) and then pays the amount the icon
// showed at the tap. When the last icon of a wave has been collected and its reward has flown, the next wave is
// scheduled. The class is both the wave controller (static) and the component of one icon. Main thread only.
//
// Only an ad that was shown pays: a failed interstitial and a video that failed or closed without its reward pay
// nothing and leave the icon to be tapped again. While an icon's ad is on screen further taps on it are ignored.
// An icon destroyed before it was collected is no longer counted in its wave (the last one ends the wave); a
// reward that arrives after that pays the amount copied at the tap, once.

#include "match3/data/AdNameDef.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <any>
#include <vector>

namespace plat {
class Text;
class Transform;
} // namespace plat

namespace game {

class PopAdIcon final : public plat::Behaviour {
public:
    static constexpr int kResourceId = 64;
    static constexpr const char* DelayCallTag = "AdPopCreate";
    static constexpr const char* kInsPlacement = AdNameDef::ins_ad_popad;
    static constexpr const char* kVideoPlacement = AdNameDef::video_ad_popad;
    static constexpr float kSpeed = 40.0f;

    // ---- The waves (class-wide) ----
    // Starts the cycle and listens for "PASS_LEVEL" (the game loader, once per launch).
    static void Init();
    // Starts the cycle when the player is a cash user, the icons are on and the level has reached their begin.
    static void StartPopIcon();
    // Schedules the next wave once no icon of the current one is left and the conditions still hold.
    static void CheckNextCreatePopIcon();
    static void StopPopIcon();
    static void CreateIcons();
    static void CreateIcon();
    static void PassLevel(const std::vector<std::any>& objs);
    // Back to the state before Init (tests).
    static void Reset();

    static inline plat::Ref<plat::Transform> parent;
    static inline int createIcon = 0; // icons of the wave not yet collected
    static inline bool isStart = false;

    // ---- One icon ----
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RandomPos();
    void InitUI();
    void SetReward();
    void OnBtn();
    // An ad of this icon is on screen (its taps are ignored).
    bool Waiting() const { return m_waiting; }

    plat::Ref<plat::Text> rewardText;
    float posX = 0.0f, posY = 0.0f;
    float moveX = kSpeed, moveY = kSpeed;
    float rewardCount = 10.0f; // player's currency
    plat::Vector2 parentSize;

private:
    static bool Conditions();
    static void Pay(plat::Ref<PopAdIcon> icon, float amount);

    bool m_waiting = false;
    bool m_collected = false; // paid and taken off its wave's count
};

} // namespace game
