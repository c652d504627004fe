// Each booster's cells and waves when it fires alone, the combination a group of touching boosters makes and the
// cells of each combination, the partners' merge, the colour conversion, set-aside boosters and chains.

#include "support/match3/TestGame.h"

#include "match3/core/BoosterCycle.h"
#include "match3/core/MoveResolver.h"

#include <gtest/gtest.h>

using namespace game;
using namespace testing_support;

namespace {

// The waves of a resolved booster as the cells their pieces stood on when it resolved.
std::vector<std::vector<int>> WaveCells(const GameCore& core, const BoosterFiring& f) {
    // Each wave gets its own list even when it holds no piece, so an empty wave inside or at the
    // end of a firing stays visible to the comparison. FindCell gives -1 for a piece that has left
    // the board, so call this before anything is destroyed.
    std::vector<std::vector<int>> out;
    for (size_t i = 0; i < f.WaveCount(); ++i) {
        out.emplace_back();
        for (const PieceId id : f.Wave(i)) out.back().push_back(core.GetBoard().FindCell(id));
    }
    return out;
}

// A missing booster is reported with EXPECT, since ASSERT cannot be used in a function that
// returns a value. The test then goes on with a firing that was not resolved, so later failures in
// the same case may only follow from this one.
BoosterFiring ResolveAt(GameCore& core, int cell, bool checkCombination) {
    BoosterFiring f;
    EXPECT_TRUE(Resolve(core, cell, checkCombination, f)) << "no booster on " << cell;
    return f;
}

} // namespace

TEST(LoneBoosters, CellsAndWaves) {
    struct Case {
        const char* name;
        const char* board;
        int cell;
        std::vector<std::vector<int>> waves;
        float waitTime;
    };
    // Cells are numbered row by row from the top left, so on a board three wide cell 4 is the
    // centre, 1 is above it and 7 below. The order inside a wave is compared too: the centre
    // rocket lists 5 before 3 and the vertical one 7 before 1. In these cases a rocket has as many
    // waves as its line has cells, hence the empty third wave from the centre.
    const Case cases[] = {
        {"horizontal rocket spreads outward; the wave past both edges still counts",
         "111\n1h1\n111",
         4,
         {{4}, {5, 3}, {}},
         0.01f},
        {"vertical rocket", "111\n1v1\n111", 4, {{4}, {7, 1}, {}}, 0.01f},
        {"rocket on the edge keeps one wave per column", "h11\n111", 0, {{0}, {1}, {2}}, 0.01f},
        {"holes, collectables and empty cells are passed; the line goes on", "hHK.1", 0, {{0}, {}, {}, {}, {4}}, 0.01f},
        {"dynamite: the square of radius 1, column by column", "111\n1d1\n111", 4, {{0, 3, 6, 1, 4, 7, 2, 5, 8}}, 0.0f},
        {"dynamite in a corner is cut by the board", "d1\n11", 0, {{0, 2, 1, 3}}, 0.0f},
        {"colour bomb: every block of its colour row by row, itself last",
         "1A2\n131\n1o1",
         1,
         {{0, 3, 5, 6, 8, 1}},
         0.0f},
        {"colour 3 bomb takes colour 3 only", "3C\n1S", 1, {{0, 1}}, 0.0f},
    };
    for (const auto& c : cases) {
        auto game = StartGame({c.board});
        const auto f = ResolveAt(*game, c.cell, true);
        EXPECT_EQ(f.combination, Combination::Lone) << c.name;
        EXPECT_EQ(WaveCells(*game, f), c.waves) << c.name;
        EXPECT_FLOAT_EQ(f.waitTime, c.waitTime) << c.name;
        // Resolving marks the booster active but leaves it on its cell; nothing is destroyed yet.
        EXPECT_TRUE(game->GetBoard().At(c.cell).isActive) << c.name;
    }
}

TEST(LoneBoosters, DynamiteRadiusComesFromTheConfiguration) {
    struct Case {
        int radius;
        std::vector<std::vector<int>> waves;
    };
    // Radius 0 leaves the dynamite's own cell. Radius -1 still gives one wave, with nothing in it.
    // Radius 2 would span 5 by 5 cells, and the board cuts it to its nine.
    const Case cases[] = {{0, {{4}}}, {-1, {{}}}, {2, {{0, 3, 6, 1, 4, 7, 2, 5, 8}}}};
    for (const auto& c : cases) {
        GameConfiguration config = TestConfig();
        config.dynamitePowerRadius = c.radius;
        auto game = StartGame({"111\n1d1\n111"}, {0}, config);
        EXPECT_EQ(WaveCells(*game, ResolveAt(*game, 4, false)), c.waves) << "radius " << c.radius;
    }
    // With a negative radius the dynamite is removed at the finish, without score.
    GameConfiguration config = TestConfig();
    // The dynamite's cell is in no wave here, so no wave can score it. FindCell below takes a
    // piece id, not a cell: the cell itself may already hold a refill.
    config.dynamitePowerRadius = -1;
    auto game = StartGame({"1d"}, {0}, config);
    MoveResolver(*game).Tap(1, game.log);
    EXPECT_EQ(game->GetGameState().score, 0);
    EXPECT_EQ(game->GetBoard().FindCell(2), -1);
}

TEST(Combinations, TheFirstRowThatAppliesWins) {
    struct Case {
        const char* board;
        int tap;
        Combination expected;
    };
    using K = Combination;
    // The group spreads from booster to booster, not only to the tapped one's neighbours: in "ddh"
    // tapped at 2 the rocket touches one dynamite, yet both count and the big blast wins. Likewise
    // "Ahd" converts although it also holds a dynamite next to a rocket. Which booster is tapped
    // does not change the result in the pairs of cases that share a board.
    const Case cases[] = {
        {"hAB", 0, K::ColorBombRings}, // rocket touching a bomb touching a second bomb: rings from any of them
        {"hAB", 2, K::ColorBombRings}, {"Ah", 0, K::ColorConversion}, // one colour bomb and another booster
        {"Ah", 1, K::ColorConversion}, {"Ahd", 0, K::ColorConversion},
        {"ddh", 2, K::BigBlast}, // two dynamites beat dynamite-and-rocket
        {"dh", 0, K::WideCross},       {"hv", 1, K::DoubleCross},
        {"hh", 0, K::DoubleCross},     {"h.\n.v", 0, K::Lone}, // touching at a corner only
        {"h1v", 0, K::Lone},
    };
    for (const auto& c : cases) {
        auto game = StartGame({c.board});
        EXPECT_EQ(ResolveAt(*game, c.tap, true).combination, c.expected) << c.board << " tap " << c.tap;
    }
    auto game = StartGame({"hv"});
    EXPECT_EQ(ResolveAt(*game, 0, false).combination, Combination::Lone) << "without the flag nothing combines";
}

TEST(Combinations, CellsOfEachPattern) {
    struct Case {
        const char* name;
        const char* board;
        int tap;
        std::vector<std::vector<int>> waves;
    };
    // A double cross or rings end at the first wave without a piece, unlike a lone rocket. In the
    // seven-wide board the tap on 10 finds cell 3 at distance 1 and nothing at distance 2, so the
    // blocks on 7 and 13, at distance 3, are never reached. The wide cross lists a cell once even
    // where a row and a column cross: 8 and 12 cells, which with the tapped one leave only the
    // corners 0, 4, 20 and 24 out.
    const Case cases[] = {
        {"double cross: the row and the column, the tapped cell in no wave", "111\n1hv\n111", 4, {{1, 7, 3, 5}}},
        {"double cross stops at the first empty wave", "...v...\n1..h..1\n.......", 10, {{3}}},
        {"wide cross: three rows and three columns",
         "11111\n11111\n11hd1\n11111\n11111",
         12,
         {{6, 16, 8, 7, 17, 11, 13, 18}, {1, 21, 5, 9, 2, 22, 10, 14, 3, 23, 15, 19}}},
        {"big blast: the square of the combined radius, tapped cell included",
         "1111\n1dd1\n1111",
         5,
         {{0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11}}},
        {"rings: by distance, column by column, the tapped cell in none",
         "111\n1AB\n111",
         4,
         {{0, 3, 6, 1, 7, 2, 5, 8}}},
        {"rings stop at the first empty ring", "1.....\n.AB...\n......\n.....1", 7, {{0, 8}}},
        {"colour conversion: every block of the colour, then the tapped cell", "1A\nh1", 1, {{0, 3, 1}}},
    };
    for (const auto& c : cases) {
        auto game = StartGame({c.board});
        EXPECT_EQ(WaveCells(*game, ResolveAt(*game, c.tap, true)), c.waves) << c.name;
    }
}

TEST(Combinations, PartnersMergeAndLeaveTheBoardExceptAStayingColourBomb) {
    struct Case {
        const char* board;
        int tap;
        std::vector<int> partners;
        std::vector<bool> stays;
    };
    // The two lists run in parallel, one flag for each partner. Only the tapped side differs
    // between "hA" and "Ah", and it decides whether the partner stays.
    const Case cases[] = {
        {"hv", 0, {1}, {false}},
        {"hA", 0, {1}, {true}},  // a colour bomb partner of a rocket stays; the effect clears it
        {"Ah", 0, {1}, {false}}, // a rocket partner of a tapped colour bomb leaves
        {"hAB", 1, {0, 2}, {false, false}},
    };
    for (const auto& c : cases) {
        auto game = StartGame({c.board});
        const auto f = ResolveAt(*game, c.tap, true);
        std::vector<int> cells;
        // The cells are looked up before the removal, because afterwards the id of a removed
        // partner no longer leads to a cell.
        for (const PieceId p : f.partners) cells.push_back(game->GetBoard().FindCell(p));
        EXPECT_EQ(cells, c.partners) << c.board;
        EXPECT_EQ(f.partnerStays, c.stays) << c.board;
        // RemovePartner is called for the staying partner as well; it must leave that one alone by
        // itself.
        for (const PieceId p : f.partners) RemovePartner(*game, f, p, game.log);
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(static_cast<bool>(game->GetBoard().At(cells[i])), static_cast<bool>(c.stays[i])) << c.board;
    }
}

TEST(Combinations, TheColourConversionTurnsItsTargetsIntoBoostersThatFireAcross) {
    // A tapped horizontal rocket with a colour-1 bomb: each colour-1 block becomes a rocket (draw 0 horizontal,
    // 1 vertical), each rocket of the tapped one's type is turned across when it fires.
    auto game = StartGame({"1hA\n212\n121"}, {0, 1, 0, 0});
    BoosterFiring f = ResolveAt(*game, 1, true);
    ASSERT_EQ(f.combination, Combination::ColorConversion);
    EXPECT_EQ(f.colorBombPartner, game->GetBoard().At(2).id);
    // The staying bomb has to be cleared as a step of its own, since RemovePartner does not take
    // it.
    ClearColorBombPartner(*game, f, game.log);
    EXPECT_FALSE(game->GetBoard().At(2));
    const auto targets = LineTargets(f);
    ASSERT_EQ(targets.size(), 4u); // cells 0, 4, 6, 8; the firing rocket is no target
    // The targets use up the scripted draws in order: cell 0 draws 0 and becomes horizontal, cell
    // 4 draws 1 and becomes vertical, cells 6 and 8 draw 0. Another order or an extra draw would
    // change the text checked next.
    for (const size_t i : targets) ReplacementTileEntity(*game, f, i, game.log);
    EXPECT_EQ(game.Text(), "hh.\n2v2\nh2h");
    EXPECT_EQ(game->GetGameState().score, 40) << "each replaced block scores at once";
    EXPECT_EQ(game->GetGameState().collectedBlocks[0], 4);
    std::vector<PieceId> used;
    SetAside(*game, f, used);
    // All four new rockets are set aside, though the wave was resolved while plain blocks still
    // stood on their cells.
    EXPECT_EQ(used.size(), 4u);
    // The tapped rocket's own cell is still in the wave; the replaced pieces are gone.
    EXPECT_EQ(DestroyWave(*game, f.Wave(0), used, game.log), 10);
    ChangeBombType(*game, BoosterType::HorizontalBomb, game->GetBoard().At(0).id);
    ChangeBombType(*game, BoosterType::HorizontalBomb, game->GetBoard().At(4).id);
    EXPECT_EQ(game->GetBoard().At(0).direction, 1) << "a horizontal rocket set aside by one fires vertically";
    EXPECT_EQ(game->GetBoard().At(4).direction, 1) << "a vertical rocket keeps its direction";
}

TEST(Combinations, AColourBombWithARocketAndADynamiteConvertsIntoDynamites) {
    auto game = StartGame({"1Ah\n2d1"});
    BoosterFiring f = ResolveAt(*game, 1, true);
    ASSERT_EQ(f.combination, Combination::ColorConversion);
    // The bomb touches the rocket on 2 and the dynamite on 4. The dynamite decides what the blocks
    // become, even though the rocket comes first in cell order.
    for (const size_t i : LineTargets(f)) ReplacementTileEntity(*game, f, i, game.log);
    EXPECT_EQ(game->GetBoard().At(0).Booster(), BoosterType::Dynamite);
    EXPECT_EQ(game->GetBoard().At(5).Booster(), BoosterType::Dynamite);
}

TEST(Combinations, RingsDestroyBoostersTheyReachWithoutFiringThem) {
    // The dynamite on 15 is two columns and two rows from the tap on 5, so the second ring reaches
    // it. The same two rings cover all 16 cells.
    auto game = StartGame({"1111\n1AB1\n1111\n111d"});
    MoveResolver moves(*game);
    moves.Tap(5, game.log);
    int fired = 0, destroyedDynamite = 0;
    for (const auto& c : game.log)
        if (c.kind == ChangeKind::Destroyed && c.piece.booster && c.piece.Booster() == BoosterType::Dynamite)
            ++destroyedDynamite;
    EXPECT_EQ(destroyedDynamite, 1);
    // The dynamite never fired: every block of the board scored once and nothing else.
    fired = game->GetGameState().collectedBlocks[0];
    // This variable holds the colour 1 blocks collected: 16 cells less the two colour bombs and
    // the dynamite make 13.
    EXPECT_EQ(fired, 13);
    EXPECT_EQ(game->BoosterActiveCount(), 0);
}

TEST(Chains, ASetAsideBoosterFiresAloneAfterTheFirstAndSpendsNoMove) {
    struct Case {
        const char* name;
        const char* board;
        int tap;
        int score;
        int block2;
    };
    // In the first case the row scores 30 (the rocket and two blocks), then the vertical rocket
    // adds itself and the 2 below it for 50. In the last the dynamite scores 30, and the rocket
    // adds itself and the 2 on cell 5. Cell 3 is empty by then and adds nothing: a refill between
    // the two firings would make it 60.
    const Case cases[] = {
        // The horizontal rocket sets the vertical one aside (not touching, so no combination); it fires after.
        {"a rocket sets aside another", "h1v1\n2222", 0, 50, 1},
        // A horizontal rocket setting aside a horizontal rocket turns it across.
        {"same type fires across", "h1h1\n2222", 0, 50, 1},
        // A dynamite reaching a rocket (touching it only at a corner): the rocket fires along row 1 after it.
        {"dynamite then rocket", "d1.\n1h2\n222", 0, 50, 1},
    };
    for (const auto& c : cases) {
        auto game = StartGame({c.board}, {0});
        MoveResolver moves(*game);
        EXPECT_EQ(moves.Tap(c.tap, game.log), MoveKind::Booster) << c.name;
        EXPECT_EQ(game->GetGameState().score, c.score) << c.name;
        EXPECT_EQ(game->GetGameState().collectedBlocks[1], c.block2) << c.name;
        EXPECT_EQ(game->CurrentLimit(), 29) << c.name << ": one move for the whole chain";
        EXPECT_EQ(game->BoosterActiveCount(), 0) << c.name;
        EXPECT_FALSE(game->CheckCombination()) << c.name << ": a chained booster clears the flag";
    }
}

TEST(Chains, DuringTheAwardPhaseABlastRemovesBoostersLikePlainPieces) {
    auto game = StartGame({"h1v1\n2222"});
    game->BeginAwardPhase();
    BoosterFiring f = ResolveAt(*game, 0, false);
    std::vector<PieceId> used;
    // In this phase nothing is set aside, so the vertical rocket on 2 is destroyed with its wave
    // and scores like a block: four pieces at 10 each. The steps are called directly, without
    // gravity, so the top row stays empty.
    SetAside(*game, f, used);
    EXPECT_TRUE(used.empty());
    int score = 0;
    for (size_t i = 0; i < f.WaveCount(); ++i) score += DestroyWave(*game, f.Wave(i), used, game.log);
    EXPECT_EQ(score, 40);
    EXPECT_EQ(game.Text(), "....\n2222");
}

TEST(Chains, ABoosterGoneBeforeItFiresFinishesAtOnce) {
    auto game = StartGame({"h1\n11"});
    MoveResolver moves(*game);
    // The id is taken while the rocket is still there. The board is then changed as a copy and
    // loaded back, which leaves the resolver with an id that no longer stands anywhere.
    const PieceId id = game->GetBoard().At(0).id;
    Board gone = game->GetBoard();
    gone.Clear(0);
    game->LoadBoard(std::move(gone));
    moves.DestroyBooster(id, game.log);
    EXPECT_EQ(game->BoosterActiveCount(), 0);
    EXPECT_EQ(game->GetGameState().score, 0);
    EXPECT_EQ(game->CurrentLimit(), 29) << "kept: the move is spent before the booster is looked for";
    // Cell 0 is the top of its column and the block below it is still in place, so the single
    // refill lands there.
    EXPECT_EQ(CellsOf(game.log, ChangeKind::Spawned), (std::vector<int>{0})) << "the gravity pass still runs";
}

TEST(Chains, TheBoosterScoresOnlyWhenOneOfItsWavesTakesIt) {
    struct Case {
        const char* name;
        const char* board;
        int tap;
        int score;
    };
    // In the double cross the tapped rocket is in no wave and its partner has already merged, so
    // nothing scores. In the big blast the partner is gone as well, and the 10 comes from the
    // tapped dynamite alone.
    const Case cases[] = {
        {"lone rocket: its own cell is wave 0", "h1", 0, 20},
        {"double cross: only the finish removes it", "hv\n..", 0, 0},
        {"big blast: its cell is in the square", "dd\n..", 0, 10},
    };
    for (const auto& c : cases) {
        auto game = StartGame({c.board});
        MoveResolver(*game).Tap(c.tap, game.log);
        EXPECT_EQ(game->GetGameState().score, c.score) << c.name;
    }
}

TEST(LoneBoosters, AColourBombClearsIcedTargetsAndAloneOnlyItself) {
    struct Case {
        const char* name;
        const char* board;
        int tap;
        size_t lines;
        int ice;
        int colour1;
        int score;
    };
    // The 40 of the first case is 10 each for the bomb, the two colour 1 blocks and the ice. The
    // block under the ice goes in the same firing as its ice.
    const Case cases[] = {
        {"an iced target loses its ice in the same wave", "1*A\n12", 1, 2, 1, 2, 40},
        {"no block of its colour: no lines, only the bomb goes", "2A\n3o", 1, 0, 0, 0, 10},
    };
    for (const auto& c : cases) {
        auto game = StartGame({c.board});
        BoosterFiring f = ResolveAt(*game, c.tap, true);
        EXPECT_EQ(LineTargets(f).size(), c.lines) << c.name;
        // The tap is played on a second game, because resolving has already marked the bomb of the
        // first one active.
        auto fresh = StartGame({c.board});
        MoveResolver(*fresh).Tap(c.tap, fresh.log);
        EXPECT_EQ(fresh->GetGameState().collectedBlockers[1], c.ice) << c.name;
        EXPECT_EQ(fresh->GetGameState().collectedBlocks[0], c.colour1) << c.name;
        EXPECT_EQ(fresh->GetGameState().score, c.score) << c.name;
    }
}

TEST(BoosterPlacement, ABoosterPlacedOnAnOccupiedCellSendsTheOldPieceBack) {
    auto game = StartGame({"12"});
    const Piece old = game->GetBoard().At(0);
    const Piece dynamite = game->CreateBooster(BoosterType::Dynamite, 0, game.log);
    EXPECT_EQ(game->GetBoard().At(0).id, dynamite.id);
    EXPECT_EQ(game->GetBoard().FindCell(old.id), -1);
    // Exactly two changes are logged, and the removal comes first, so a reader of the log never
    // has two pieces on the cell at once.
    ASSERT_EQ(game.log.size(), 2u);
    EXPECT_EQ(game.log[0].kind, ChangeKind::Removed);
    EXPECT_EQ(game.log[0].piece.id, old.id);
    EXPECT_EQ(game.log[1].kind, ChangeKind::Spawned);
}
