#pragma once
// What the level-flow soaks share: drawn ad answers (some kept and given late), the open panels and their usable
// buttons, and one level session played from the main view with drawn presses and taps on the virtual clock.

#include "framework/PanelManager.h"
#include "framework/PrefabBinder.h"
#include "match3/ports/GamePorts.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "screens/GameView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace app_test {

// The sessions a soak plays: TAPBLAST_SOAK_SESSIONS when it is set (at least one), else `fallback`.
inline int SoakSessions(int fallback) {
    const char* wanted = std::getenv("TAPBLAST_SOAK_SESSIONS");
    return wanted ? std::max(1, std::atoi(wanted)) : fallback;
}

// Ads with drawn outcomes; some answers are kept and given later, when the popup may have gone.
class RandomAds final : public game::AdManagerPort {
public:
    explicit RandomAds(std::mt19937& rng) : m_rng(rng) {}
    void ShowInterstitial(const std::string&, std::function<void()> onHide) override {
        ++shows;
        if (Draw(3) == 0) {
            held.push_back([onHide] { onHide(); });
        } else {
            onHide();
        }
    }
    void ShowVideo(const std::string&, std::function<void(bool)> onDone) override {
        ++shows;
        const bool rewarded = Draw(3) != 0;
        if (Draw(3) == 0) {
            held.push_back([onDone, rewarded] { onDone(rewarded); });
        } else {
            onDone(rewarded);
        }
    }
    // Gives the kept answers now (each once).
    void AnswerHeld() {
        auto due = std::move(held);
        held.clear();
        for (auto& answer : due) answer();
    }
    int Draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    std::vector<std::function<void()>> held;
    int shows = 0;

private:
    std::mt19937& m_rng;
};

inline game::BasePanel* Open(const char* name) {
    game::BasePanel* panel = game::PanelManager::instance().GetPanel(name);
    return panel && panel->gameObject() && !panel->gameObject()->IsDestroyRequested() ? panel : nullptr;
}

// The shown, interactable buttons of a panel among `names`.
inline std::vector<plat::Button*> Buttons(game::BasePanel* panel, const std::vector<const char*>& names) {
    std::vector<plat::Button*> out;
    auto* binder = panel ? panel->gameObject()->GetComponent<game::PrefabBinder>() : nullptr;
    if (binder == nullptr) return out;
    for (const char* name : names) {
        auto* button = binder->GetObj<plat::Button>(name);
        if (button && button->gameObject()->activeInHierarchy() && button->interactable()) out.push_back(button);
    }
    return out;
}

inline const char* const kLevelPopups[] = {"GameEnterView", "GameBonusLevelEnterView", "GameLoseView", "StarSettlement",
                                    "GameLevelLoadingView", "GetPropView", "BoosterAwardPopup"};


struct SoakCounts {
    int sessions = 0, ended = 0, won = 0, lost = 0, quit = 0, settlements = 0, stuck = 0;
};

// One level session from the main view: presses its play button, then answers whatever the level flow shows with
// drawn presses, taps and ad answers until the main view is back with no popup of the level open; with
// `pressWheel` the spin wheel's buttons are pressed too, else it is left to run by itself. False (with a test
// failure) when it never ends.
inline bool PlayOneSession(plat::Engine& engine, RandomAds& ads, const std::function<int(int)>& draw,
                           SoakCounts& counts, bool pressWheel = false) {
    for (const char* name : {"BoosterUnlockView", "PropUnlockView", "FacebookConnectView", "PraiseGuidanceView",
                             "AdRewardView", "CommonTips"})
        if (Open(name)) game::PanelManager::instance().HidePanel(name);
    engine.RunFor(0.1);
    game::BasePanel* main = Open("MainView");
    EXPECT_NE(main, nullptr) << "session " << counts.sessions;
    if (main == nullptr) return false;
    auto play = Buttons(main, {"playBtn"});
    EXPECT_FALSE(play.empty()) << "session " << counts.sessions;
    if (play.empty()) return false;
    play[0]->Press();
    bool entered = false;
    plat::Ref<game::BasePanel> lastSettlement;
    bool sawWon = false, sawLost = false;
    int steps = 0;
    for (; steps < 400; ++steps) {
        if (draw(4) == 0) ads.AnswerHeld();
        engine.RunFor(0.05 + 0.1 * draw(15));
        if (!entered && Open("GameView")) entered = true;
        if (game::BasePanel* star = Open("StarSettlement")) {
            if (lastSettlement.Get() != star) ++counts.settlements;
            lastSettlement = star;
            auto b = Buttons(star, {"Button_claim", "Button_close"});
            if (!b.empty()) b[static_cast<size_t>(draw(static_cast<int>(b.size())))]->Press();
            continue;
        }
        if (game::BasePanel* lose = Open("GameLoseView")) {
            auto b = Buttons(lose, {"playBtn", "closeBtn"});
            if (!b.empty()) b[static_cast<size_t>(draw(static_cast<int>(b.size())))]->Press();
            continue;
        }
        game::BasePanel* entry = Open("GameEnterView");
        if (entry == nullptr) entry = Open("GameBonusLevelEnterView");
        if (entry) {
            auto b = Buttons(entry, {"Button_PlayNormalState", "Button_PlayAdState", "Button_adplay", "Button_close",
                                     "Button_close"});
            if (!b.empty()) b[static_cast<size_t>(draw(static_cast<int>(b.size())))]->Press();
            continue;
        }
        if (game::BasePanel* wheel = pressWheel ? Open("SpinWheelSettlement") : nullptr) {
            auto b = Buttons(wheel, {"Btn_Spin", "Btn_Spin", "Btn_Close", "Btn_Skip"});
            if (!b.empty() && draw(3) == 0) b[static_cast<size_t>(draw(static_cast<int>(b.size())))]->Press();
            continue;
        }
        if (game::GameView* level = game::GameView::Current(); level && level->ready()) {
            game::GameScene* scene = level->session() ? level->session()->scene() : nullptr;
            if (draw(40) == 0 || scene == nullptr) {
                ++counts.quit;
                auto b = Buttons(level, {"Button_Quit"});
                if (!b.empty()) b[0]->Press();
            } else if (scene->IsIdle()) {
                // A scene whose level has not laid out its board yet has no cell to tap.
                const int cells = scene->Core().GetBoard().CellCount();
                if (cells > 0) plat::Input::QueueTap(scene->CellScreenPoint(draw(cells)));
            }
            sawWon = sawWon || (scene && scene->IsWon());
            sawLost = sawLost || (scene && scene->IsLost());
            continue;
        }
        if (Open("MainView") && !Open("GameLevelLoadingView") && !Open("GameView") && !Open("GameEnterView") &&
            !Open("GameBonusLevelEnterView"))
            break; // back on the main view
    }
    if (steps >= 400) {
        ++counts.stuck;
        ADD_FAILURE() << "session " << counts.sessions << " never ended";
        return false;
    }
    ++counts.ended;
    counts.won += sawWon;
    counts.lost += sawLost;
    for (const char* name : kLevelPopups) EXPECT_EQ(Open(name), nullptr) << name << " left open";
    return true;
}

} // namespace app_test
