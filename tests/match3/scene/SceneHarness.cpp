#include "SceneHarness.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

#include <stdexcept>

namespace game::test {

namespace {

LevelTile TileOf(char ch) {
    LevelTile t;
    auto block = [&](BlockType b) {
        t.kind = TileKind::BlockTile;
        t.type = static_cast<int32_t>(b);
    };
    auto booster = [&](BoosterType b) {
        t.kind = TileKind::BoosterTile;
        t.type = static_cast<int32_t>(b);
    };
    switch (ch) {
    case 'h':
        booster(BoosterType::HorizontalBomb);
        break;
    case 'v':
        booster(BoosterType::VerticalBomb);
        break;
    case 'd':
        booster(BoosterType::Dynamite);
        break;
    case 'c':
        booster(BoosterType::ColorBomb);
        break;
    case '#':
        block(BlockType::Empty);
        break;
    case 'S':
        block(BlockType::Stone);
        break;
    case 'B':
        block(BlockType::Ball);
        break;
    case 'L':
        block(BlockType::Collectable);
        break;
    case '$':
        block(BlockType::Coin);
        break;
    case '%':
        block(BlockType::Cash);
        break;
    case 'r':
        block(BlockType::RandomBlock);
        break;
    default:
        if (ch >= '1' && ch <= '6') {
            block(static_cast<BlockType>(ch - '1'));
            break;
        }
        throw std::invalid_argument(std::string("bad board character ") + ch);
    }
    return t;
}

char CharOf(const Piece& p) {
    if (!p) return ' ';
    if (p.booster) {
        switch (p.Booster()) {
        case BoosterType::HorizontalBomb:
            return 'h';
        case BoosterType::VerticalBomb:
            return 'v';
        case BoosterType::Dynamite:
            return 'd';
        default:
            return 'c';
        }
    }
    switch (p.Block()) {
    case BlockType::Empty:
        return '#';
    case BlockType::Stone:
        return 'S';
    case BlockType::Ball:
        return 'B';
    case BlockType::Collectable:
        return 'L';
    case BlockType::Coin:
        return '$';
    case BlockType::Cash:
        return '%';
    default:
        return static_cast<char>('1' + static_cast<int>(p.Block()));
    }
}

} // namespace

Level MakeTestLevel(const LevelSpec& spec) {
    Level level;
    level.id = 1;
    level.levelType = LevelType::Config;
    auto tiles = std::make_shared<std::vector<LevelTile>>();
    int width = -1;
    int height = 0;
    size_t start = 0;
    while (start <= spec.board.size()) {
        const size_t end = std::min(spec.board.find('/', start), spec.board.size());
        const std::string row = spec.board.substr(start, end - start);
        if (width < 0) width = static_cast<int>(row.size());
        if (static_cast<int>(row.size()) != width) throw std::invalid_argument("ragged board");
        for (char ch : row) tiles->push_back(TileOf(ch));
        ++height;
        start = end + 1;
    }
    for (size_t i = 0, cell = 0; i < spec.ice.size(); ++i) {
        if (spec.ice[i] == '/') continue;
        if (spec.ice[i] == '*' && cell < tiles->size()) (*tiles)[cell].blockerType = BlockerType::Ice;
        ++cell;
    }
    level.width = width;
    level.height = height;
    level.tiles = tiles;
    level.limitType = spec.limitType;
    level.limit = spec.limit;
    level.goals = spec.goals;
    level.availableColors = spec.colours;
    for (const auto c : spec.colours) level.ChessWeight[c] = 100.0f / static_cast<float>(spec.colours.size());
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
    m_engine->Tick();
}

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

bool SceneHarness::Settle(double maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / m_engine->options().fixedStep);
    return m_engine->RunUntil([this] { return m_scene->IsIdle(); }, frames);
}

std::string SceneHarness::Board() const {
    const game::Board& b = m_scene->Core().GetBoard();
    std::string out;
    for (int c = 0; c < b.CellCount(); ++c) {
        if (c > 0 && c % b.Width() == 0) out += '/';
        out += CharOf(b.At(c));
    }
    return out;
}

} // namespace game::test
