#pragma once
// A level scene on a headless engine for scenario tests: a board drawn as text, a camera, a scripted or seeded
// source of chance, the recording presenter and the recording fakes of every port.
//
// Board text in the scene alphabet of support/match3/BoardText.h, rows separated by '/'. An ice mask of the same
// shape marks iced cells with '*'.

#include "match3/scene/GameScene.h"

#include "platform/engine/Engine.h"
#include "platform/sys/Random.h"

#include <memory>
#include <string>
#include <vector>

namespace game::test {

struct LevelSpec {
    std::string board;
    std::string ice;
    int limit = 20;
    std::vector<Goal> goals{CollectBlockGoal{BlockType::Block6, 99}}; // out of reach: play goes on
    std::vector<ColorBlockType> colours{ColorBlockType::ColorBlock1, ColorBlockType::ColorBlock2,
                                        ColorBlockType::ColorBlock3};
    bool award = false;
    std::vector<BoosterType> awardTypes{BoosterType::Dynamite};
    LimitType limitType = LimitType::Moves;
    int currencyChance = 0;
};

// The level a spec describes; colour weights share 100 evenly.
Level MakeTestLevel(const LevelSpec& spec);
// Scores: every piece 10, ice 5; default thresholds (rockets 5, dynamite 8, colour bombs 10).
GameConfiguration TestConfig();

class SceneHarness {
public:
    // Random draws answer from `script` (cycling), or from a seed when `script` is empty.
    explicit SceneHarness(const LevelSpec& spec, std::vector<int> script = {0}, uint64_t seed = 1,
                          bool fastForward = true);
    ~SceneHarness();

    GameScene& scene() { return *m_scene; }
    GameCore& core() { return m_scene->Core(); }
    plat::Engine& engine() { return *m_engine; }

    // A pointer press at the centre of a cell, landing in the next frame.
    void Tap(int cell);
    // A press at a screen point that hits no cell.
    void TapOutside();
    // Runs until the board is idle (bounded); answers whether it got there.
    bool Settle(double maxSeconds = 120.0);
    // The board as text, in the characters of the set-up board text (' ' for an empty cell).
    std::string Board() const;

    RecordingBoardPresenter presenter;
    RecordingGuideManager guide;
    RecordingPropButtons props;
    RecordingGoalUi goals;
    RecordingEndGame endGame;

private:
    std::unique_ptr<plat::Engine> m_engine;
    std::unique_ptr<plat::RandomSource> m_random;
    GameScene* m_scene = nullptr;
};

} // namespace game::test
