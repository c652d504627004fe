// The board's scene objects: every piece and cover on the board has an active object from its pool, at its cell,
// and objects that leave go back to their pool to be lent again.

#include "match3/play/PlayTestSupport.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace game {
namespace {

using playtest::FixedLayout;

class BoardObjectsTest : public playtest::PlayTest {
protected:
    // Every piece on the board has its object, active, of its kind, at its cell; every ice cover too.
    void ExpectObjectsMatchTheBoard(const char* when) {
        const Board& board = scene().Core().GetBoard();
        const BoardObjects& objects = *session->objects();
        int pieces = 0, covers = 0;
        for (int cell = 0; cell < board.CellCount(); ++cell) {
            const Piece& p = board.At(cell);
            if (p) {
                ++pieces;
                const plat::GameObject* object = objects.PieceObject(p.id);
                ASSERT_NE(object, nullptr) << when << " cell " << cell;
                EXPECT_TRUE(object->activeSelf()) << when << " cell " << cell;
                EXPECT_EQ(object->name().substr(0, object->name().find('#')), PieceKindName(p)) << when;
                const plat::Vector3 at = object->transform()->position();
                const plat::Vector3 want = scene().tilePositions()[static_cast<size_t>(cell)];
                EXPECT_NEAR(at.x, want.x, 1e-4) << when << " cell " << cell;
                EXPECT_NEAR(at.y, want.y, 1e-4) << when << " cell " << cell;
            }
            if (board.Blocker(cell) == BlockerType::Ice) {
                ++covers;
                EXPECT_NE(objects.CoverObject(cell), nullptr) << when << " cell " << cell;
            } else {
                EXPECT_EQ(objects.CoverObject(cell), nullptr) << when << " cell " << cell;
            }
        }
        // Bursts have returned once the board has settled for their time.
        engine->RunFor(BoardObjects::kBurstSeconds + 0.1);
        session->presenter()->Bursts(plat::Time::time());
        EXPECT_EQ(objects.ActiveCount(), pieces + covers) << when;
    }
};

TEST_F(BoardObjectsTest, ObjectsFollowTheBoardAndComeBackToTheirPools) {
    auto row = datatest::Row(1, 1);
    row["goals"] = "0,40";
    row["availableColors"] = "0,1";
    LoadTable({row}, {FixedLayout(1, {"yyGG.", "YYGG.", "..#..", "....."})});
    ASSERT_TRUE(Open(1));
    ExpectObjectsMatchTheBoard("at the start");

    for (int step = 0; step < 6; ++step) {
        const int cell = LargestGroup();
        if (cell < 0) break;
        ASSERT_TRUE(Tap(cell));
        ExpectObjectsMatchTheBoard(("after tap " + std::to_string(step)).c_str());
    }
    const int madeBeforeRestart = session->objects()->madeCount();
    session->Restart();
    engine->Tick();
    ExpectObjectsMatchTheBoard("after the restart");
    // A rebuilt board of the same size needs no new piece objects: each kind's pool has returned enough.
    EXPECT_LE(session->objects()->madeCount() - madeBeforeRestart, 8);
}

TEST_F(BoardObjectsTest, APieceIsAnInstanceOfItsKindsTemplate) {
    std::string error;
    auto piece =
        plat::Template::Parse("Match3/Block1", R"({"name": "Block1", "children": [{"name": "shadow"}]})", error);
    ASSERT_TRUE(piece) << error;
    std::vector<std::string> asked;
    plat::GameObject* root = plat::GameObject::Create("root");
    BoardObjects objects(root->transform(), [&](const std::string& name) -> std::shared_ptr<const plat::Template> {
        asked.push_back(name);
        return name == "Match3/Block1" ? piece : nullptr;
    });
    Piece yellow;
    yellow.id = 7;
    yellow.type = static_cast<int8_t>(BlockType::Block1);
    Piece rocket;
    rocket.id = 8;
    rocket.booster = true;
    rocket.type = static_cast<int8_t>(BoosterType::VerticalBomb);
    objects.PiecePlaced(yellow, {}, {1.0f, 2.0f, 0.0f}, 0.0f);
    objects.PiecePlaced(rocket, {}, {0.0f, 0.0f, 0.0f}, 0.0f);
    EXPECT_EQ(asked, (std::vector<std::string>{"Match3/Block1", "Match3/VerticalBomb"}));
    ASSERT_NE(objects.PieceObject(7), nullptr);
    EXPECT_EQ(objects.PieceObject(7)->transform()->childCount(), 1);
    EXPECT_NE(objects.PieceObject(8), nullptr) << "a kind without a template gets a plain object";

    // A returned object is lent again to the next piece of its kind, not to another kind.
    plat::GameObject* first = objects.PieceObject(7);
    objects.PieceDestroyed(yellow);
    EXPECT_FALSE(first->activeSelf());
    Piece another = yellow;
    another.id = 9;
    objects.PiecePlaced(another, {}, {}, 0.0f);
    EXPECT_EQ(objects.PieceObject(9), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(objects.madeCount(), 2);
}

} // namespace
} // namespace game
