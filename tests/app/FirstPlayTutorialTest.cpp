// The first-play tutorial as a new player meets it: on a fresh data folder, whatever the seed, the guided cell of
// the first board bursts when tapped, and the first level can be won after the guide.

#include "app/GameBoot.h"
#include "app/PlayScript.h"
#include "match3/scene/GameScene.h"
#include "platform/sys/Log.h"
#include "screens/GameView.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FirstPlayTutorialTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { plat::Log::SetEcho(false); }
    void TearDown() override {
        game::ForgetGameState();
        plat::Log::Reset();
    }
};

game::PlayStep Step(game::PlayStep::Kind kind, std::string text = {}, double seconds = 0.0) {
    game::PlayStep step;
    step.kind = kind;
    step.text = std::move(text);
    // A tap lets the board come to rest.
    step.seconds = kind == game::PlayStep::Kind::Tap ? -1.0 : seconds;
    return step;
}

game::GameScene* Scene() {
    game::GameView* view = game::GameView::Current();
    game::LevelSession* session = view ? view->session() : nullptr;
    return session ? session->scene() : nullptr;
}

// The cell a plain player taps: a booster when there is one, else the cell of the largest group; "" for none.
std::string BestCell(const game::GameScene& scene) {
    const auto& board = scene.Core().GetBoard();
    int best = -1;
    size_t bestSize = 0;
    for (int cell = 0; cell < board.CellCount(); ++cell) {
        const auto& piece = board.At(cell);
        if (!piece || board.Blocker(cell) == game::BlockerType::Ice) continue;
        const size_t size = piece.booster ? 1000 : scene.Core().FindGroup(cell).size();
        if (size > bestSize) {
            best = cell;
            bestSize = size;
        }
    }
    if (best < 0) return {};
    return std::string(1, static_cast<char>('a' + board.X(best))) + std::to_string(board.Y(best) + 1);
}

} // namespace

// Seeds 1 to 100 in four runs of 25: each boots a fresh game, follows the guide's fingers, taps the guided cell (which
// must burst its group: one move spent) and the move counter's note, then plays the largest group until the level
// is won.
TEST_P(FirstPlayTutorialTest, TheGuidedCellBurstsAndTheFirstLevelIsWonOnEverySeed) {
    using Kind = game::PlayStep::Kind;
    for (int seed = GetParam() * 25 + 1; seed <= GetParam() * 25 + 25; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        testing_support::TempDir dir;
        game::BootOptions options;
        options.dataDir = dir.Path();
        game::ScriptedGame play(options, static_cast<uint64_t>(seed), std::nullopt);
        std::string result, extra;
        auto run = [&](const game::PlayStep& step) {
            const bool ok = play.Do(step, result, extra);
            EXPECT_TRUE(ok) << step.text << ": " << result;
            return ok;
        };
        ASSERT_TRUE(run(Step(Kind::Boot)));
        // A cash user meets the first-withdrawal guide before the fingers.
        if (play.Do(Step(Kind::Expect, "WithdrawGuideView"), result, extra)) {
            ASSERT_TRUE(run(Step(Kind::Press, "WithdrawGuideView/playBtn")));
        }
        ASSERT_TRUE(run(Step(Kind::Press, "MainView/playBtn")));
        ASSERT_TRUE(run(Step(Kind::Press, "GameEnterView/Button_PlayNormalState")));
        ASSERT_TRUE(run(Step(Kind::Wait, {}, 1.0)));
        ASSERT_TRUE(run(Step(Kind::Expect, "GuideOverlay(Clone)")));
        ASSERT_TRUE(run(Step(Kind::Tap, "a4")));
        EXPECT_NE(result.find("moves 19"), std::string::npos) << "the guided tap burst nothing: " << result;
        ASSERT_TRUE(run(Step(Kind::Press, "GameView/GuideOverlay(Clone)/bg")));
        // A star of the progress bar opens the star settlement over the board; its claim closes it.
        auto claimStars = [&] {
            if (play.Do(Step(Kind::Expect, "StarSettlement(Clone)"), result, extra)) {
                EXPECT_TRUE(run(Step(Kind::Wait, {}, 3.0)));
                EXPECT_TRUE(run(Step(Kind::Press, "StarSettlement/Button_claim")));
                EXPECT_TRUE(run(Step(Kind::Wait, {}, 3.0)));
            }
        };
        bool won = false;
        for (int move = 0; move < 40 && !won; ++move) {
            claimStars();
            game::GameScene* scene = Scene();
            ASSERT_NE(scene, nullptr);
            won = scene->IsWon(); // the guided tap alone may win it
            if (scene->Core().GameFinished()) break;
            const std::string cell = BestCell(*scene);
            ASSERT_FALSE(cell.empty());
            ASSERT_TRUE(run(Step(Kind::Tap, cell)));
            scene = Scene();
            won = scene != nullptr && scene->IsWon();
        }
        EXPECT_TRUE(won) << game::ScreenText();
        ASSERT_TRUE(run(Step(Kind::Wait, {}, 2.0)));
        claimStars();
        EXPECT_TRUE(run(Step(Kind::WaitFor, "Level Complete!"))) << game::ScreenText();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FirstPlayTutorialTest, ::testing::Range(0, 4));
