#pragma once
// Shared set-up of the play tests: in-memory preferences, a headless engine, a fresh GameData fed a level table
// of fixed layouts, a level manager, and a session helper that taps cells and waits for the board.

#include "match3/data/DataTestSupport.h"
#include "match3/play/LevelSession.h"
#include "match3/play/PropGuide.h"

#include "framework/EventNameDef.h"
#include "framework/PrefabBinder.h"
#include "framework/ResourceManager.h"
#include "framework/ResourceTestSupport.h"
#include "match3/data/GameContext.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game::playtest {

// A layout from rows of letters: Y G B O P R colour pieces (Block1..Block6), . a random piece, # a hole, and a
// lower-case colour letter for that piece under ice.
inline nlohmann::json FixedLayout(int id, const std::vector<std::string>& rows) {
    nlohmann::json tiles = nlohmann::json::array();
    const std::string letters = "YGBOPR";
    for (const auto& row : rows) {
        for (char ch : row) {
            const bool ice = std::islower(static_cast<unsigned char>(ch)) != 0;
            const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            std::string type = "RandomBlock";
            if (ch == '#') type = "Empty";
            const auto at = letters.find(up);
            if (at != std::string::npos) type = "Block" + std::to_string(at + 1);
            tiles.push_back(
                {{"$type", "Quillfen.Game.Common.BlockTile"}, {"blockerType", ice ? "Ice" : "None"}, {"type", type}});
        }
    }
    return {{"id", id},
            {"width", static_cast<int>(rows.front().size())},
            {"height", static_cast<int>(rows.size())},
            {"tiles", tiles}};
}

class PlayTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        engine = std::make_unique<plat::Engine>(plat::EngineOptions::Headless());
        plat::Input::Reset();
    }
    void TearDown() override {
        session.reset();
        engine.reset();
        plat::Input::Reset();
        plat::Engine::Reset();
        DataTest::TearDown();
    }

    // Loads a table of `rows` on `layouts` and makes the level manager (which reads the table).
    void LoadTable(const std::vector<nlohmann::json>& rows, const std::vector<nlohmann::json>& layouts) {
        std::vector<std::string> texts;
        for (const auto& l : layouts) texts.push_back(l.dump());
        modules.modules["level"] = datatest::LevelModule(rows, texts);
        // The game's own tuning (tile scores, booster sizes).
        modules.modules["gameCommon"] = testing_support::ReadFixture("play/modules/gameCommon.json");
        context.data.Init();
        auto* object = plat::GameObject::Create("VelmothManager");
        manager = object->AddComponent<VelmothManager>();
    }

    // Opens level `number` (the manager's selected level) and runs the frame in which the scene starts.
    bool Open(int number, uint64_t seed = 5) {
        manager->lastSelectedLevel = number;
        random = std::make_unique<plat::SeededSource>(seed);
        session = std::make_unique<LevelSession>();
        LevelSessionOptions o;
        o.levelNumber = number;
        o.random = random.get();
        o.ports = ports;
        o.backgroundSprites = false;
        o.panels = panels;
        o.screen = screen;
        std::string error;
        if (!session->Open(o, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        engine->Tick();
        return session->Started();
    }

    GameScene& scene() { return *session->scene(); }

    // Taps a cell and waits until the board and the display have settled (bounded).
    bool Tap(int cell) {
        plat::Input::QueueTap(scene().CellScreenPoint(cell));
        engine->Tick();
        return Settle();
    }
    bool Settle() {
        return engine->RunUntil([this] { return scene().IsIdle() && session->ui()->flights.empty(); }, 60 * 600);
    }
    // The largest group's cell, or -1 when no group is left.
    int LargestGroup() {
        int best = -1;
        size_t size = 1;
        for (int c = 0; c < scene().Core().GetBoard().CellCount(); ++c) {
            const size_t n = scene().Core().FindGroup(c).size();
            if (n > size) {
                size = n;
                best = c;
            }
        }
        return best;
    }

    std::unique_ptr<plat::Engine> engine;
    std::unique_ptr<plat::SeededSource> random;
    std::unique_ptr<LevelSession> session;
    bool panels = false; // the level's panels open from their templates (the test packs and boots the assets)
    const PrefabBinder* screen = nullptr; // the level screen's controls, when the test made the screen
    VelmothManager* manager = nullptr;
    RecordingWithdrawHooks hooks;
    RecordingAdManager ads;
    RecordingSpinWheelSettlement spinWheel;
    RecordingGameLoseView loseView;
    LevelEndPorts ports{&hooks, &ads, &spinWheel, &loseView};
};

// Play tests with the prop guide's flags and overlay as recording fakes, and no guide under way.
class GuidedPlayTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        PropGuideFlags::Install(std::shared_ptr<PropGuideFlagsPort>(&flags, [](PropGuideFlagsPort*) {}));
        GuideTipsUISlot::Install(std::shared_ptr<GuideTipsUIPort>(&tips, [](GuideTipsUIPort*) {}));
        PropGuide::Reset();
    }
    void TearDown() override {
        PropGuide::Reset();
        PropGuideFlags::Reset();
        GuideTipsUISlot::Reset();
        PlayTest::TearDown();
    }
    RecordingPropGuideFlags flags;
    RecordingGuideTipsUI tips;
};

// Guided play tests on the level screen's own template (resource 2) under a root canvas, with the shipped
// assets packed and booted: the session gets the screen's controls.
class ScreenPlayTest : public GuidedPlayTest {
protected:
    void SetUp() override {
        assets = std::make_unique<testing_support::PackedGameAssets>(TAPBLAST_SOURCE_DIR "/assets");
        GuidedPlayTest::SetUp();
        assets->Boot();
        auto* root = plat::CreateUIObject("Canvas");
        root->AddComponent<plat::Canvas>();
        view = ResourceManager::instance().InstantiateGameObject(2, root->transform());
        ASSERT_NE(view, nullptr);
        screen = view->GetComponent<PrefabBinder>();
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        GuidedPlayTest::TearDown();
        assets.reset();
    }
    std::unique_ptr<testing_support::PackedGameAssets> assets;
    plat::GameObject* view = nullptr;
};

} // namespace game::playtest
