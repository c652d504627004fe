#pragma once
// The screens' test bench: the game's own packed content, the root canvas, the panel manager, preferences in
// memory and the audio manager, with every process-wide state forgotten afterwards.

#include "framework/EventDispatcher.h"
#include "framework/PanelManager.h"
#include "framework/PrefabBinder.h"
#include "framework/ResourceTestSupport.h"
#include "framework/adapt/AdaptManager.h"
#include "framework/ports/AnalyticsPort.h"
#include "framework/ports/fakes/FakeAnalytics.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Screen.h"
#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDump.h"
#include "platform/vendor/FacebookSdk.h"
#include "screens/AudioManager.h"
#include "screens/LoadingPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace screens_test {

class ScreenBench : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Log::SetEcho(false);
        plat::Prefs::Install(plat::Prefs::InMemory());
        plat::Screen::SetResolution(1080, 1920);
        assets.Boot();
        auto* root = testing_support::CreateGameCanvas();
        root->AddComponent<game::AdaptManager>();
        game::GameContext::MakeCurrent(&context);
        game::PanelManager::Reset();
        game::PanelManager::instance().Init();
        analytics = std::make_shared<game::FakeAnalytics>();
        game::Analytics::Install(analytics);
    }
    void TearDown() override {
        game::Analytics::Reset();
        game::PanelManager::Reset();
        game::AudioManager::Reset();
        game::LoadingPanel::Reset();
        game::EventDispatcher::Reset();
        game::GameContext::MakeCurrent(nullptr);
        plat::FacebookSdk::ResetShared();
        plat::Application::ResetOpenedUrls();
        plat::EventSystem::Reset();
        plat::Screen::Reset();
        plat::Prefs::Reset();
        plat::Localization::Reset(); // the boot's terms
        plat::Log::Reset();
    }
    // The text of the open panel's tree.
    std::string Dump(const std::string& panelName) {
        plat::Canvas::ForceUpdateCanvases();
        auto* panel = game::PanelManager::instance().GetPanel(panelName);
        return panel ? plat::UiDump::Dump(panel->gameObject()) : std::string();
    }
    bool IsOpen(const std::string& panelName) {
        auto* panel = game::PanelManager::instance().GetPanel(panelName);
        return panel != nullptr && panel->gameObject() != nullptr && !panel->gameObject()->IsDestroyRequested();
    }
    plat::Engine& engine() { return plat::Engine::Current(); }
    // The binder of an open panel's template; nullptr when the panel is not open.
    game::PrefabBinder* BinderOf(const std::string& panel) {
        auto* p = game::PanelManager::instance().GetPanel(panel);
        return p ? p->gameObject()->GetComponent<game::PrefabBinder>() : nullptr;
    }
    // Presses the button bound as `name` in an open panel (a test failure when either is missing).
    void Press(const std::string& panel, const std::string& name) {
        auto* binder = BinderOf(panel);
        ASSERT_NE(binder, nullptr) << panel;
        auto* button = binder->GetObj<plat::Button>(name);
        ASSERT_NE(button, nullptr) << name;
        button->Press();
    }

    testing_support::PackedGameAssets assets{TAPBLAST_SOURCE_DIR "/assets"};
    std::shared_ptr<game::FakeAnalytics> analytics;
    // This test's game data and flags, current while it runs.
    game::GameContext context;
};

} // namespace screens_test
