// The board's scene objects: every piece and cover on the board has an active object from its pool, at its cell,
// and objects that leave go back to their pool to be lent again.

#include "match3/play/PlayTestSupport.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

#include <map>
#include <vector>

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

// Pieces are found by id however their ids collide in the table of the board's objects: ids that share a slot,
// runs that wrap past the table's end, removals from the middle of a run, and a board that outgrows the table.
TEST_F(BoardObjectsTest, EveryPieceKeepsItsObjectWhateverItsIdAndTheRemovalsAround) {
    plat::GameObject* root = plat::GameObject::Create("root");
    BoardObjects objects(root->transform());
    const auto pieceWith = [](PieceId id) {
        Piece p;
        p.id = id;
        p.type = static_cast<int8_t>(static_cast<int>(BlockType::Block1) + static_cast<int>(id % 5));
        return p;
    };
    struct Case {
        const char* what;
        std::vector<PieceId> placed;
        std::vector<PieceId> destroyed; // in this order, the others checked after each
    };
    // 127, 255, 383 and 511 share the last slot of a fresh table and wrap to its start, where 128 and 1 have theirs.
    const Case cases[] = {
        {"the wrapped run's first", {127, 255, 128, 383, 1, 511}, {255, 383, 511, 127, 128, 1}},
        {"the run's head", {127, 255, 128, 383, 1, 511}, {127, 1, 128, 511, 383, 255}},
        {"the home-slot pieces", {127, 255, 128, 383, 1, 511}, {128, 1, 255, 127, 511, 383}},
        {"one slot shared", {5, 133, 261, 389, 6}, {133, 5, 389, 6, 261}},
    };
    for (const Case& c : cases) {
        std::map<PieceId, plat::GameObject*> placed;
        for (PieceId id : c.placed) {
            objects.PiecePlaced(pieceWith(id), {}, {}, 0.0f);
            placed[id] = objects.PieceObject(id);
            ASSERT_NE(placed[id], nullptr) << c.what << " id " << id;
        }
        for (PieceId gone : c.destroyed) {
            objects.PieceDestroyed(pieceWith(gone), false);
            placed.erase(gone);
            EXPECT_EQ(objects.PieceObject(gone), nullptr) << c.what << " after " << gone;
            for (const auto& [id, object] : placed)
                EXPECT_EQ(objects.PieceObject(id), object) << c.what << " id " << id;
        }
    }
    // A board larger than the fresh table: every piece found, and a second placement keeps its object.
    std::map<PieceId, plat::GameObject*> many;
    for (PieceId id = 1000; id < 1300; id += 3) {
        objects.PiecePlaced(pieceWith(id), {}, {}, 0.0f);
        many[id] = objects.PieceObject(id);
    }
    for (PieceId id = 1000; id < 1300; id += 6) objects.PiecePlaced(pieceWith(id), {}, {}, 0.0f);
    for (const auto& [id, object] : many) {
        EXPECT_EQ(objects.PieceObject(id), object) << id;
        EXPECT_TRUE(object->activeSelf()) << id;
    }
    EXPECT_EQ(objects.PieceObject(1001), nullptr);
    objects.ResetPools();
    for (const auto& [id, object] : many) {
        EXPECT_EQ(objects.PieceObject(id), nullptr) << id;
        EXPECT_FALSE(object->activeSelf()) << id;
    }
}

} // namespace
} // namespace game
