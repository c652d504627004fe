/*
 * Runs a real GameScene on a headless engine, on a board written as text, so a test can tap cells,
 * let time pass and read the board back as text. Engine, input, event system and physics are
 * shared static state that the constructor resets, so only one harness can be live at a time. A
 * tap advances a single frame; what follows it needs RunFor or Settle.
 */
#include "SceneHarness.h"

#include "support/match3/BoardText.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

#include <stdexcept>

namespace game::test {

Level MakeTestLevel(const LevelSpec& spec) {
    Level level;
    level.id = 1;
    level.levelType = LevelType::Config;
    testing_support::BoardTiles board = testing_support::ParseTiles(testing_support::kSceneAlphabet, spec.board);
    // A malformed board throws here, before any scene exists.
    if (!board.error.empty()) throw std::invalid_argument(board.error);
    auto tiles = std::make_shared<std::vector<LevelTile>>(std::move(board.tiles));
    // A '/' takes no cell, so ice text lines up with the board's rows: ".*" ices cell 1 only.
    // Marks beyond the last tile are dropped.
    for (size_t i = 0, cell = 0; i < spec.ice.size(); ++i) {
        if (spec.ice[i] == '/') continue;
        if (spec.ice[i] == '*' && cell < tiles->size()) (*tiles)[cell].blockerType = BlockerType::Ice;
        ++cell;
    }
    level.width = board.width;
    level.height = board.height;
    level.tiles = tiles;
    level.limitType = spec.limitType;
    level.limit = spec.limit;
    level.goals = spec.goals;
    testing_support::ShareColourWeights(level, spec.colours);
    level.score1 = 10;
    level.score2 = 50;
    level.score3 = 1000;
    level.awardBoostersWithRemainingMoves = spec.award;
    level.awardedBoosterTypes = spec.awardTypes;
    level.currencyChance = spec.currencyChance;
    return level;
}

GameConfiguration TestConfig() {
    GameConfiguration config;
    config.defaultTileScore = 10;
    config.dynamitePowerRadius = 1;
    config.comboDynamitePowerRadius = 2;
    // With 10 per tile, a pair that breaks one ice scores 2 x 10 + 5 = 25.
    config.tileScoreOverrides.push_back({TileScoreOverride::Kind::BlockerScore, 1, 5});
    return config;
}

SceneHarness::SceneHarness(const LevelSpec& spec, std::vector<int> script, uint64_t seed, bool fastForward) {
    plat::Engine::Reset();
    plat::EngineOptions options = plat::EngineOptions::Headless();
    options.fastForward = fastForward;
    m_engine = std::make_unique<plat::Engine>(options);
    plat::Input::Reset();
    plat::EventSystem::Reset();
    plat::Physics2D::Reset();
    // A non-empty script replaces the seeded source, and the seed is then ignored.
    if (script.empty())
        m_random = std::make_unique<plat::SeededSource>(seed);
    else
        m_random = std::make_unique<plat::ScriptedSource>(std::move(script));

    auto* cam = plat::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    cam->AddComponent<plat::Camera>();

    auto* object = plat::GameObject::Create("GameScene");
    m_scene = object->AddComponent<GameScene>();
    m_scene->Setup(MakeTestLevel(spec), TestConfig(), false, *m_random);
    m_scene->SetPresenter(&presenter);
    m_scene->ports = ScenePorts{&guide, &props, &goals, &endGame};
    m_scene->levelLocation = {0.0f, 0.5f, 0.0f};
    // Presenter and ports must be set before this first frame, which lets the level start
    // reporting to them.
    m_engine->Tick();
}

// The reset runs in the body, while the random source, presenter and ports the scene was given
// still exist; members are destroyed only afterwards.
SceneHarness::~SceneHarness() {
    plat::Input::Reset();
    plat::Engine::Reset();
}

void SceneHarness::Tap(int cell) {
    plat::Input::QueueTap(m_scene->CellScreenPoint(cell));
    m_engine->Tick();
}

void SceneHarness::TapOutside() {
    plat::Input::QueueTap({1.0f, 1.0f});
    m_engine->Tick();
}

// The time cap becomes a whole number of frames, so a scene that never goes idle ends the wait
// instead of hanging the test.
bool SceneHarness::Settle(double maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / m_engine->options().fixedStep);
    return m_engine->RunUntil([this] { return m_scene->IsIdle(); }, frames);
}

std::string SceneHarness::Board() const {
    return testing_support::BoardToText(testing_support::kSceneAlphabet, m_scene->Core().GetBoard());
}

} // namespace game::test
