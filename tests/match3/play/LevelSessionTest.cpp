// A level played through the real scene on the virtual clock, put together as the in-level screen does: the win
// and loss steps with their stored keys, levels past the table, the start with boosters, the restart, and the
// display following the game.

#include "match3/data/GameContext.h"
#include "match3/play/PlayTestSupport.h"

namespace game {
namespace {

using datatest::Row;
using playtest::FixedLayout;

const std::vector<std::string> kYellow3 = {"YYY", "YYY", "YYY"};

// A row whose single tap on the yellow board wins (9 of 9) or loses (9 of 20), without the award phase.
nlohmann::json OneMove(int id, int board, int goal, int levelType = 1) {
    auto row = Row(id, board, levelType);
    row["limit"] = 1;
    row["goals"] = "0," + std::to_string(goal);
    row["awardBoostersWithRemainingMoves"] = 0;
    return row;
}

class LevelSessionTest : public playtest::PlayTest {};

TEST_F(LevelSessionTest, AWinStoresTheCounterRunsTheHooksAndOpensTheSettlement) {
    struct Case {
        const char* name;
        int stored; // -99: absent
        int level;
        int nextAfter;
        int randomAfter;
        bool unlocked;
        int selectedAfter;
    };
    const Case cases[] = {
        {"the first level with nothing stored", -99, 1, 2, -1, true, 2},
        {"the newest level", 2, 2, 3, -1, true, 3},
        {"a replayed level", 3, 1, 3, 4, false, 1},
    };
    LoadTable({OneMove(1, 1, 9), OneMove(2, 1, 9)}, {FixedLayout(1, kYellow3)});
    for (const auto& c : cases) {
        prefs().DeleteKey(kNextLevelKey);
        if (c.stored != -99) prefs().SetInt(kNextLevelKey, c.stored);
        prefs().SetInt(kRandomLevelKey, 4);
        hooks.calls.clear();
        spinWheel.calls.clear();
        ASSERT_TRUE(Open(c.level)) << c.name;
        ASSERT_TRUE(Tap(0)) << c.name;
        EXPECT_TRUE(scene().IsWon()) << c.name;
        EXPECT_EQ(prefs().GetInt(kNextLevelKey, -99), c.nextAfter) << c.name;
        EXPECT_EQ(prefs().GetInt(kRandomLevelKey), c.randomAfter) << c.name;
        EXPECT_EQ(manager->unlockedNextLevel, c.unlocked) << c.name;
        EXPECT_EQ(manager->lastSelectedLevel, c.selectedAfter) << c.name;
        EXPECT_EQ(hooks.calls.size(), 4u) << c.name;
        ASSERT_EQ(spinWheel.calls.size(), 1u) << c.name;
        // The settlement gets the collected goals, the stars of the score (9 x 20 = 180: one star) and the level
        // counter as it stands after the win.
        EXPECT_EQ(spinWheel.calls[0].goals, (std::vector<CollectBlockGoal>{{BlockType::Block1, 9}})) << c.name;
        EXPECT_EQ(spinWheel.calls[0].starCount, 1) << c.name;
        EXPECT_EQ(spinWheel.calls[0].curLevel, c.selectedAfter) << c.name;
        EXPECT_TRUE(loseView.calls.empty()) << c.name;
    }
}

TEST_F(LevelSessionTest, ALossStoresNothingRunsNoHookAndOpensTheLossPopup) {
    LoadTable({OneMove(1, 1, 20)}, {FixedLayout(1, kYellow3)});
    ASSERT_TRUE(Open(1));
    ASSERT_TRUE(Tap(4));
    EXPECT_TRUE(scene().IsLost());
    EXPECT_FALSE(prefs().HasKey(kNextLevelKey));
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_TRUE(spinWheel.calls.empty());
    ASSERT_EQ(loseView.calls.size(), 1u);
    EXPECT_EQ(loseView.calls[0].goals, (std::vector<CollectBlockGoal>{{BlockType::Block1, 9}}));
    EXPECT_EQ(manager->lastSelectedLevel, 1);
}

TEST_F(LevelSessionTest, LevelsPastTheTableReplayADrawnLevelUnderTheirOwnNumber) {
    // Level 2 is the only level that may be replayed; a stored draw that names no level is drawn again.
    struct Case {
        const char* name;
        int storedDraw; // -99: absent
    };
    const Case cases[] = {{"nothing drawn yet", -99}, {"a draw that no longer exists", 6}, {"a valid draw", 0}};
    LoadTable({OneMove(1, 1, 9), OneMove(2, 1, 9, 0)}, {FixedLayout(1, kYellow3)});
    for (const auto& c : cases) {
        prefs().SetInt(kNextLevelKey, 5);
        prefs().DeleteKey(kRandomLevelKey);
        if (c.storedDraw != -99) prefs().SetInt(kRandomLevelKey, c.storedDraw);
        ASSERT_TRUE(Open(5)) << c.name;
        EXPECT_EQ(session->level().id, 5) << c.name;
        EXPECT_EQ(prefs().GetInt(kRandomLevelKey, -99), 0) << c.name;
        ASSERT_TRUE(Tap(0)) << c.name;
        EXPECT_EQ(prefs().GetInt(kNextLevelKey), 6) << c.name;
        EXPECT_EQ(prefs().GetInt(kRandomLevelKey), -1) << c.name;
        EXPECT_EQ(manager->lastSelectedLevel, 6) << c.name;
    }
}

TEST_F(LevelSessionTest, StartingWithBoostersPlacesOneRocketOneDynamiteAndOneColourBomb) {
    auto row = Row(1, 1);
    row["availableColors"] = "1,4";
    LoadTable({row}, {datatest::Layout(1, 6, 6)});
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        context.flags.StartGameWithBooster = true;
        ASSERT_TRUE(Open(1, seed));
        EXPECT_FALSE(context.flags.StartGameWithBooster) << seed;
        int rockets = 0, dynamites = 0, bombs = 0;
        const Board& board = scene().Core().GetBoard();
        for (int c = 0; c < board.CellCount(); ++c) {
            const Piece& p = board.At(c);
            if (!p.booster) continue;
            if (IsRocket(p.Booster())) ++rockets;
            if (p.Booster() == BoosterType::Dynamite) ++dynamites;
            if (IsColorBombType(p.Booster())) {
                ++bombs;
                const auto colour = ColorOfBomb(p.Booster());
                EXPECT_TRUE(colour == ColorBlockType::ColorBlock2 || colour == ColorBlockType::ColorBlock5) << seed;
            }
        }
        EXPECT_EQ(rockets, 1) << seed;
        EXPECT_EQ(dynamites, 1) << seed;
        EXPECT_EQ(bombs, 1) << seed;
    }
    // Without the flag the board has no booster.
    ASSERT_TRUE(Open(1, 3));
    for (int c = 0; c < scene().Core().GetBoard().CellCount(); ++c)
        EXPECT_FALSE(scene().Core().GetBoard().At(c).booster);
}

TEST_F(LevelSessionTest, ABoardWithoutColourCellsGetsNoStartBoosters) {
    // Every cell a hole but one, and that one under a stone-free colour piece: only one booster fits.
    LoadTable({Row(1, 1)}, {FixedLayout(1, {"###", "#Y#", "###"})});
    context.flags.StartGameWithBooster = true;
    ASSERT_TRUE(Open(1));
    EXPECT_FALSE(context.flags.StartGameWithBooster);
    int boosters = 0;
    for (int c = 0; c < scene().Core().GetBoard().CellCount(); ++c) boosters += scene().Core().GetBoard().At(c).booster;
    EXPECT_EQ(boosters, 1);
}

// Two games in one process, each with its own game data and flags: what one session reads, spends and leaves
// waiting is its own game's, whichever game is current.
TEST_F(LevelSessionTest, TwoSessionsOfTwoGamesKeepTheirDataAndFlagsApart) {
    auto row = Row(1, 1);
    row["availableColors"] = "1,4";
    LoadTable({row}, {datatest::Layout(1, 6, 6)});
    GameContext other(&modules);
    other.data.Init();
    other.data.InitLevelsConfigOnLine();
    context.data.AddPropAmount(PropType::Rake, 2, false);
    other.data.AddPropAmount(PropType::Rake, 5, false);
    other.flags.StartGameWithBooster = true;

    struct Played {
        plat::SeededSource random{5};
        LevelSession session;
    };
    auto open = [this](GameContext& game, Played& played) {
        LevelSessionOptions o;
        o.levelNumber = 1;
        o.random = &played.random;
        o.ports = ports;
        o.backgroundSprites = false;
        o.game = &game;
        std::string error;
        EXPECT_TRUE(played.session.Open(o, error)) << error;
    };
    Played mine, theirs;
    open(context, mine);
    open(other, theirs);
    engine->Tick();
    ASSERT_TRUE(mine.session.Started());
    ASSERT_TRUE(theirs.session.Started());

    const auto boosters = [](const LevelSession& s) {
        int n = 0;
        const Board& board = s.scene()->Core().GetBoard();
        for (int c = 0; c < board.CellCount(); ++c) n += board.At(c).booster ? 1 : 0;
        return n;
    };
    EXPECT_EQ(boosters(mine.session), 0);
    EXPECT_EQ(boosters(theirs.session), 3);
    EXPECT_FALSE(other.flags.StartGameWithBooster);

    EXPECT_EQ(mine.session.props().Count(PropType::Rake), 2);
    EXPECT_EQ(theirs.session.props().Count(PropType::Rake), 5);
    theirs.session.props().UseProp(PropType::Rake);
    EXPECT_EQ(other.data.GetPropAmount(PropType::Rake), 4);
    EXPECT_EQ(context.data.GetPropAmount(PropType::Rake), 2);

    other.flags.isStarSettlementShowing = true;
    EXPECT_EQ(theirs.session.end()->OnLost(), EndStep::Deferred);
    EXPECT_EQ(mine.session.end()->OnLost(), EndStep::Proceed);
    EXPECT_TRUE(other.flags.isWaitForLoseView);
    EXPECT_FALSE(context.flags.isWaitForLoseView);
}

TEST_F(LevelSessionTest, ARestartRebuildsTheBoardAndTheDisplay) {
    auto row = Row(1, 1);
    row["goals"] = "0,30";
    LoadTable({row}, {FixedLayout(1, {"YYYG", "YYGG", "GGGG"})});
    ASSERT_TRUE(Open(1));
    ASSERT_TRUE(Tap(0));
    ASSERT_NE(scene().Core().GetGameState().score, 0);
    ASSERT_EQ(session->ui()->goals[0].amountText, "25");
    session->Restart();
    engine->Tick();
    EXPECT_EQ(scene().Core().GetGameState().score, 0);
    EXPECT_EQ(scene().Core().CurrentLimit(), 20);
    EXPECT_TRUE(scene().Core().GameStarted());
    EXPECT_EQ(session->ui()->scoreText, "0");
    EXPECT_EQ(session->ui()->limitText, "20");
    EXPECT_EQ(session->ui()->goals[0].amountText, "30");
    EXPECT_EQ(session->ui()->progressBar.fill, 0);
    EXPECT_EQ(session->ui()->progressBar.hasStarSettle, (std::array<bool, 3>{}));
    // The fixed layout comes back as it was.
    EXPECT_TRUE(scene().Core().GetBoard().At(0).IsBlock(BlockType::Block1));
    EXPECT_TRUE(scene().Core().GetBoard().At(3).IsBlock(BlockType::Block2));
}

TEST_F(LevelSessionTest, TheDisplayFollowsTheGameTapByTap) {
    auto row = Row(1, 1);
    row["limit"] = 12;
    row["goals"] = "0,15|2,15";
    row["availableColors"] = "0,1,2";
    row["starTarget"] = "300,600,900";
    LoadTable({row}, {datatest::Layout(1, 6, 6)});
    for (uint64_t seed : {2u, 9u, 31u}) {
        ASSERT_TRUE(Open(1, seed));
        const GameUi& ui = *session->ui();
        EXPECT_EQ(ui.Text_CurLevel, "Lv1");
        EXPECT_EQ(ui.limitTitleText, "Moves");
        for (int step = 0; step < 30 && !scene().Core().GameFinished(); ++step) {
            const int cell = LargestGroup();
            if (cell < 0) break;
            ASSERT_TRUE(Tap(cell)) << seed;
            const GameCore& core = scene().Core();
            EXPECT_EQ(ui.scoreText, std::to_string(core.GetGameState().score)) << seed;
            EXPECT_EQ(ui.limitText, std::to_string(core.CurrentLimit())) << seed;
            EXPECT_EQ(ui.progressBar.fill, core.GetGameState().score * 100 / 900) << seed;
            EXPECT_EQ(ui.progressBar.hasStarSettle[1], core.GetGameState().score >= 600) << seed;
            ASSERT_EQ(ui.goals.size(), 2u);
            for (const GoalUiElement& g : ui.goals) {
                const auto& goal = std::get<CollectBlockGoal>(g.currentGoal);
                const int collected = std::min(core.GetGameState().Blocks(goal.blockType), goal.amount);
                EXPECT_EQ(g.amountShown ? g.amountText : "done",
                          collected >= goal.amount ? "done" : std::to_string(goal.amount - collected))
                    << seed << " step " << step;
                EXPECT_EQ(g.tickShown, collected >= goal.amount) << seed;
            }
        }
    }
}

// The scene lives to the end of the frame in which the session lets it go; a move still in motion then must not
// reach the presenter, display or end of game that the session has already freed (caught under ASan). Each case
// closes the session a different number of frames into a winning move, so the move's steps fall in that frame.
TEST_F(LevelSessionTest, ASessionLetGoMidMoveLeavesItsSceneNothingToCallInto) {
    LoadTable({OneMove(1, 1, 9)}, {FixedLayout(1, kYellow3)});
    for (int frames = 0; frames <= 120; ++frames) {
        ASSERT_TRUE(Open(1)) << frames;
        plat::Input::QueueTap(scene().CellScreenPoint(0));
        for (int i = 0; i <= frames; ++i) engine->Tick();
        session.reset();
        engine->RunFor(2.0);
    }
}

} // namespace
} // namespace game

namespace game {
namespace {

class DeferredEndTest : public playtest::PlayTest {};

// A level that ends while the star settlement shows leaves only its waiting flag; the settlement's closing
// dispatches the waiting step on the bus, where the session has registered the scene's handlers.
TEST_F(DeferredEndTest, TheSettlementClosingResumesTheStepTheLevelLeftWaiting) {
    struct Case {
        const char* name;
        int limit;
        int goal;
        int award;
        const char* event;
        bool won;
        bool atOnce; // the popup opens within the dispatch, with no delay
    };
    const Case cases[] = {
        {"won with moves left and the award", 4, 9, 1, EventNameDef::AWARDBOOSTERS, true, false},
        {"won without the award", 4, 9, 0, EventNameDef::SPINSETTLEMENT, true, true},
        {"lost", 1, 20, 0, EventNameDef::LOSEVIEW, false, false},
    };
    std::vector<nlohmann::json> rows;
    for (const auto& c : cases) {
        auto row = datatest::Row(static_cast<int>(rows.size()) + 1, 1);
        row["limit"] = c.limit;
        row["goals"] = "0," + std::to_string(c.goal);
        row["awardBoostersWithRemainingMoves"] = c.award;
        rows.push_back(row);
    }
    LoadTable(rows, {FixedLayout(1, kYellow3)});
    int number = 0;
    for (const auto& c : cases) {
        ++number;
        spinWheel.calls.clear();
        loseView.calls.clear();
        context.flags = LevelFlowFlags{};
        context.flags.isStarSettlementShowing = true;
        ASSERT_TRUE(Open(number)) << c.name;
        ASSERT_TRUE(Tap(4)) << c.name;
        ASSERT_EQ(scene().IsWon(), c.won) << c.name;
        // Nothing opened while the settlement showed, however long it shows.
        engine->RunFor(10.0);
        EXPECT_TRUE(spinWheel.calls.empty() && loseView.calls.empty()) << c.name;
        if (c.award) {
            EXPECT_GT(scene().Core().CurrentLimit(), 0) << c.name << ": the moves wait for the award";
        }

        context.flags.isStarSettlementShowing = false;
        const char* dispatched = context.flags.DispatchWaitingStep();
        ASSERT_NE(dispatched, nullptr) << c.name;
        EXPECT_STREQ(dispatched, c.event) << c.name;
        EXPECT_EQ(spinWheel.calls.size(), c.won && c.atOnce ? 1u : 0u) << c.name;
        if (!c.won) {
            engine->RunFor(0.7);
            EXPECT_TRUE(loseView.calls.empty()) << c.name << ": the loss popup keeps its delay";
        }
        ASSERT_TRUE(Settle()) << c.name;
        EXPECT_EQ(spinWheel.calls.size(), c.won ? 1u : 0u) << c.name;
        EXPECT_EQ(loseView.calls.size(), c.won ? 0u : 1u) << c.name;
        if (c.award) {
            EXPECT_EQ(scene().Core().CurrentLimit(), 0) << c.name << ": every move left became a booster";
        }
        // No flag is left for the next settlement.
        EXPECT_EQ(context.flags.DispatchWaitingStep(), nullptr) << c.name;
    }
}

TEST_F(DeferredEndTest, AStepThatDoesNotFitTheLevelOrAClosedLevelOpensNothing) {
    auto row = datatest::Row(1, 1);
    row["limit"] = 4;
    LoadTable({row}, {FixedLayout(1, kYellow3)});
    ASSERT_TRUE(Open(1));
    // A flag left over from another level: this level is still running.
    testing_support::LogCapture log;
    for (const char* event : {EventNameDef::AWARDBOOSTERS, EventNameDef::SPINSETTLEMENT, EventNameDef::LOSEVIEW})
        EventDispatcher::instance().DispatchEvent(event);
    engine->RunFor(5.0);
    EXPECT_TRUE(spinWheel.calls.empty());
    EXPECT_TRUE(loseView.calls.empty());
    EXPECT_EQ(scene().Core().CurrentLimit(), 4);
    EXPECT_FALSE(scene().Core().GameFinished());
    int ignored = 0;
    for (const auto& e : log.Entries())
        ignored += e.type == plat::LogType::Warning && e.condition.find("ignored") != std::string::npos;
    EXPECT_EQ(ignored, 3);
    // A closed level leaves no handler behind.
    session->Close();
    for (const char* event : {EventNameDef::AWARDBOOSTERS, EventNameDef::SPINSETTLEMENT, EventNameDef::LOSEVIEW})
        EXPECT_EQ(EventDispatcher::instance().HandlerCount(event), 0u) << event;
}

} // namespace
} // namespace game
