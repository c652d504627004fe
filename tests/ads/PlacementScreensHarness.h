#pragma once
// The floating ad icons' and the ad reward panel's world: the placements' harness with the game's packed screens
// on a canvas, the panel manager, a cash user at level 5 in country BR (5 to the base unit), the value service
// logged in with the shipped value configuration, and icons configured to come in waves of two after 30 s.

#include "AdPlacementHarness.h"

#include "ads/AdRewardView.h"
#include "ads/PopAdIcon.h"
#include "framework/PanelManager.h"
#include "framework/ResourceTestSupport.h"
#include "framework/ports/fakes/FakeCountryExchange.h"
#include "match3/data/VelmothManager.h"
#include "rewards/ServerMgr.h"
#include "sdk/device/SDK.h"
#include "sdk/device/TWBase.h"

#include "platform/codec/Codec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <fstream>
#include <sstream>

namespace adtest {

using game::AdRewardView;
using game::PopAdIcon;

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PlacementScreens : public AdPlacementHarness {
protected:
    void SetUp() override {
        assets = std::make_unique<testing_support::PackedGameAssets>(std::string(TAPBLAST_SOURCE_DIR) + "/assets");
        AdPlacementHarness::SetUp();
        assets->Boot();
        plat::Screen::SetResolution(1080, 2400);
        auto* canvas = plat::CreateUIObject("Canvas");
        canvas->AddComponent<plat::Canvas>();
        game::PanelManager::Reset();
        game::PanelManager::instance().Init();
        exchange = std::make_shared<game::FakeCountryExchange>(game::CountryExchange{"BR", 5.0f, "R$"});
        game::CountryExchangeSource::Install(exchange);
        user = std::make_shared<Tarnwick::UserInfo>();
        user->reward(true);
        Tarnwick::TWBase::SetUserInfo(user);
        game::VelmothManager::instance = nullptr;
        manager = plat::GameObject::Create("VelmothManager")->AddComponent<game::VelmothManager>();
        manager->lastSelectedLevel = 5;
        bool loggedIn = false;
        Oriel::ServerMgr::Init(plat::codec::PackText(ReadFile(std::string(TAPBLAST_SOURCE_DIR) + "/assets/value/config.json"))
                                   .value_or(""),
                               "2026-03-10 12:00:00", "BR",
                               [&](bool ok, const std::string&, const Oriel::UserInfo&) { loggedIn = ok; });
        ASSERT_TRUE(loggedIn);
        auto& pop = context.data.starSettlementConfig.popConfig;
        pop.popSwitch = 1;
        pop.beginLevel = 3;
        pop.time = "30,31";
        pop.count = "2";
        pop.rewardWeight = "0.01,0.01";
        pop.adType = 1;
    }
    void TearDown() override {
        game::PopAdIcon::Reset();
        game::PanelManager::Reset();
        game::CountryExchangeSource::Reset();
        Oriel::ServerMgr::Reset();
        Tarnwick::TWBase::SetUserInfo(nullptr);
        game::VelmothManager::instance = nullptr;
        AdPlacementHarness::TearDown();
        plat::Screen::Reset();
        assets.reset();
    }
    // The icons on the canvas that are not on their way out.
    static std::vector<PopAdIcon*> Icons() {
        std::vector<PopAdIcon*> out;
        auto* canvas = plat::GameObject::Find("Canvas");
        if (canvas == nullptr) return out;
        for (int i = 0; i < canvas->transform()->childCount(); ++i) {
            auto* obj = canvas->transform()->GetChild(i)->gameObject();
            if (obj->IsDestroyRequested()) continue;
            if (auto* icon = obj->GetComponent<PopAdIcon>()) out.push_back(icon);
        }
        return out;
    }
    // Runs until a wave of two icons is on the canvas and started (their buttons bound).
    bool WaitForWave() {
        if (!RunUntil([] { return Icons().size() == 2; }, 40)) return false;
        RunFor(0.1);
        return true;
    }
    // A tap on the icon's button.
    static void Tap(PopAdIcon* icon) {
        auto* btn = icon->transform()->Find("btn");
        ASSERT_NE(btn, nullptr);
        btn->gameObject()->GetComponent<plat::Button>()->onClick().Invoke();
    }
    double Cash() { return Tarnwick::SDK::FetchBalance(8, 0).amount; }

    std::unique_ptr<testing_support::PackedGameAssets> assets;
    std::shared_ptr<Tarnwick::UserInfo> user;
    std::shared_ptr<game::FakeCountryExchange> exchange;
    game::VelmothManager* manager = nullptr;
};

} // namespace adtest
