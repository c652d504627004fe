#pragma once
// The cash screens' test bench: a headless level session (PlayTest) over the game's own packed templates, the
// root "Canvas" at 1080x1920 with its raycaster, the panel manager, fake balances, country, sounds and analytics,
// a recording ad facade, and presses by binder name that go through the UI event system where a finger would.

#include "match3/play/PlayTestSupport.h"

#include "cash/WithdrawMgr.h"
#include "cash/ports/fakes/FakeWithdrawServices.h"
#include "cash/views/CashViewUtil.h"
#include "cash/views/CashViews.h"
#include "cash/views/WithdrawAccountView.h"
#include "framework/DelayCallMgr.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/PanelManager.h"
#include "framework/PrefabBinder.h"
#include "framework/ResourceTestSupport.h"
#include "framework/TimeUtil.h"
#include "framework/ports/AnalyticsPort.h"
#include "framework/ports/fakes/FakeAnalytics.h"
#include "framework/ports/fakes/FakeCountryExchange.h"
#include "framework/ports/fakes/FakeUiSound.h"
#include "framework/ports/fakes/FakeToast.h"
#include "match3/data/VelmothManager.h"
#include "cash/TWCurrencyConfig.h"

#include "platform/engine/Screen.h"
#include "platform/sys/Culture.h"
#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace game::cashview {

// Compares a screen's dump with its checked-in fixture under tests/fixtures/; with TAPBLAST_UPDATE_FIXTURES set
// in the environment the fixture is written instead.
inline void ExpectMatchesFixture(const std::string& dump, const std::string& relative) {
    const std::string path = testing_support::FixturePath(relative);
    if (std::getenv("TAPBLAST_UPDATE_FIXTURES") != nullptr) {
        std::ofstream(path, std::ios::binary) << dump;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << "no fixture " << path;
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(dump, expected) << "the dump differs from " << relative;
}

class CashViewBench : public playtest::PlayTest {
protected:
    void SetUp() override {
        plat::Log::SetEcho(std::getenv("CASH_ECHO") != nullptr);
        // Packing resets the engine, so it comes before the level bench makes its own.
        assets = std::make_unique<testing_support::PackedGameAssets>(TAPBLAST_SOURCE_DIR "/assets");
        PlayTest::SetUp();
        plat::Screen::SetResolution(1080, 1920);
        assets->Boot();
        testing_support::CreateGameCanvas();
        PanelManager::Reset();
        PanelManager::instance().Init();
        services = std::make_shared<FakeWithdrawServices>();
        WithdrawServices::Install(services);
        exchange = std::make_shared<FakeCountryExchange>(CountryExchange{"US", 1.0f, "$"});
        CountryExchangeSource::Install(exchange);
        sound = std::make_shared<FakeUiSound>();
        UiSound::Install(sound);
        analytics = std::make_shared<FakeAnalytics>();
        Analytics::Install(analytics);
        toast = std::make_shared<FakeToast>();
        Toast::Install(toast);
        ads.placements.clear();
        ads.pendingVideo.clear();
        ads.pendingHide.clear();
        ads.videoRewarded = true;
        ads.holdVideo = ads.holdHide = false;
        AdManagerSlot::Install(std::shared_ptr<AdManagerPort>(&ads, [](AdManagerPort*) {}));
        plat::Localization::Reset();
        plat::Culture::SetCurrent("en-US");
        WithdrawMgr::Reset();
        plat::Random::Shared().Seed(17);
        WithdrawAccountChoseView::withDrawType = WithDrawTypes::CashApp; // the chooser's way lives for the process
        CashViews::Install();
        quits = 0;
        EventDispatcher::instance().Register(EventNameDef::QUIT_GAME, MyEventHandler(&CashViewBench::OnQuit));
    }
    void TearDown() override {
        CashViews::Reset();
        WithdrawMgr::Reset();
        AdManagerSlot::Reset();
        Toast::Reset();
        Analytics::Reset();
        UiSound::Reset();
        CountryExchangeSource::Reset();
        WithdrawServices::Reset();
        TWCurrencyConfig::Reset();
        PanelManager::Reset();
        EventDispatcher::Reset();
        plat::EventSystem::Reset();
        PlayTest::TearDown();
        assets.reset();
        plat::Screen::Reset();
        plat::Culture::ResetCurrent();
        plat::Localization::Reset();
        plat::Log::Reset();
    }
    static void OnQuit(const EventObjects&) { ++quits; }
    // The server's clock at `now` (seconds since 1970) and a fresh level object whose last selected level is
    // `lastSelectedLevel`, as the main view finds them after a level.
    static VelmothManager* StartLevelAt(double now, int lastSelectedLevel) {
        TimeUtil::SetServerTime(now);
        VelmothManager::instance = nullptr;
        auto* level = plat::GameObject::Create("VelmothManager")->AddComponent<VelmothManager>();
        level->lastSelectedLevel = lastSelectedLevel;
        return level;
    }

    BasePanel* Panel(const std::string& name) {
        BasePanel* panel = PanelManager::instance().GetPanel(name);
        if (panel == nullptr || panel->gameObject() == nullptr || panel->gameObject()->IsDestroyRequested())
            return nullptr;
        return panel;
    }
    PrefabBinder* Binder(const std::string& panelName) {
        BasePanel* panel = Panel(panelName);
        return panel ? panel->gameObject()->GetComponent<PrefabBinder>() : nullptr;
    }
    // Presses the bound control `name` of an open panel where a finger would; false when it is not on screen,
    // covered or not interactable (nothing is pressed then).
    bool Press(const std::string& panelName, const std::string& name) {
        PrefabBinder* binder = Binder(panelName);
        if (binder == nullptr) return false;
        return PressObject(BoundObject(*binder, name));
    }
    bool PressObject(plat::GameObject* target) {
        plat::Canvas::ForceUpdateCanvases();
        if (target == nullptr || !target->activeInHierarchy()) return false;
        if (auto* selectable = target->GetComponent<plat::Selectable>(); selectable && !selectable->IsInteractable())
            return false;
        auto* rect = target->GetComponent<plat::RectTransform>();
        if (rect == nullptr) return false;
        const plat::Rect r = rect->GetWorldRect();
        const plat::Vector2 centre{r.x + r.width / 2.0f, r.y + r.height / 2.0f};
        plat::GameObject* hit = plat::EventSystem::current().RaycastTop(centre);
        bool under = false;
        for (plat::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == target) under = true;
        if (!under) return false;
        plat::EventSystem::current().Tap(centre);
        return true;
    }
    bool Interactable(const std::string& panelName, const std::string& name) {
        PrefabBinder* binder = Binder(panelName);
        plat::GameObject* obj = binder ? BoundObject(*binder, name) : nullptr;
        auto* selectable = obj ? obj->GetComponent<plat::Selectable>() : nullptr;
        return selectable != nullptr && obj->activeInHierarchy() && selectable->IsInteractable();
    }
    bool Shown(const std::string& panelName, const std::string& name) {
        PrefabBinder* binder = Binder(panelName);
        plat::GameObject* obj = binder ? BoundObject(*binder, name) : nullptr;
        return obj != nullptr && obj->activeInHierarchy();
    }
    std::string Text(const std::string& panelName, const std::string& name) {
        PrefabBinder* binder = Binder(panelName);
        auto* t = binder ? dynamic_cast<plat::Text*>(binder->GetObj(name)) : nullptr;
        return t ? t->text() : std::string("<none>");
    }
    std::string Dump(const std::string& panelName) {
        plat::Canvas::ForceUpdateCanvases();
        BasePanel* panel = Panel(panelName);
        return panel ? plat::UiDump::Dump(panel->gameObject()) : std::string();
    }
    // Runs game time until `done` (bounded by `seconds` of game time).
    bool RunUntil(const std::function<bool()>& done, double seconds = 60.0) {
        return engine->RunUntil(done, static_cast<int>(seconds * 60.0));
    }
    std::string Events() const {
        std::string out;
        for (const auto& e : analytics->events) out += (out.empty() ? "" : " ") + e.name;
        return out;
    }

    std::unique_ptr<testing_support::PackedGameAssets> assets;
    std::shared_ptr<FakeWithdrawServices> services;
    std::shared_ptr<FakeCountryExchange> exchange;
    std::shared_ptr<FakeUiSound> sound;
    std::shared_ptr<FakeAnalytics> analytics;
    std::shared_ptr<FakeToast> toast;
    static inline int quits = 0;
};

} // namespace game::cashview
