// The 2D hit test: the first hit area at a world point, by shape, state, tag and depth.

#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics2D.h"

#include <gtest/gtest.h>

#include <string>

using plat::Vector2;

namespace {

plat::GameObject* Piece(const std::string& name, Vector2 at, const char* tag = "Block", float z = 0.0f) {
    plat::GameObject* go = plat::GameObject::Create(name);
    go->SetTag(tag);
    go->transform()->SetPosition({at.x, at.y, z});
    // The box is left at its default size, one unit square, so a piece covers 0.5 to each side of
    // its position.
    go->AddComponent<plat::BoxCollider2D>();
    return go;
}

TEST(HitTest, FindsTheAreaUnderAPoint) {
    struct Case {
        const char* what;
        Vector2 point;
        const char* hit; // "" for none
    };
    plat::Engine engine;
    // The query settings are reached through static calls and not through the engine object, so
    // each test resets them.
    plat::Physics2D::Reset();
    Piece("A", {0, 0});
    // A covers x from -0.5 to 0.5 and B from 0.6 to 1.6. That leaves a gap 0.1 wide, where the
    // point at 0.55 must find nothing.
    Piece("B", {1.1f, 0});
    plat::GameObject* round = plat::GameObject::Create("Round");
    round->transform()->SetPosition({0, 3, 0});
    round->transform()->SetLocalScale({2, 1, 1});
    // The radius grows with the larger scale: 0.5 * 2 = 1. The point 0.9 across is inside, while
    // the one 0.9 across and 0.9 up is about 1.27 away and misses.
    round->AddComponent<plat::CircleCollider2D>()->SetRadius(0.5f);
    plat::GameObject* turned = Piece("Turned", {0, -3});
    // Turned by 45 degrees, the box reaches about 0.707 straight up, so 0.7 hits. The point (0.45,
    // 0.45) from its centre is about 0.64 out along the box's own axis, past its half width of
    // 0.5.
    turned->transform()->SetLocalEulerAngles({0, 0, 45});
    const Case cases[] = {
        {"the centre of A", {0, 0}, "A"},
        {"the edge of A", {0.5f, 0.5f}, "A"},
        {"the gap between A and B", {0.55f, 0}, ""},
        {"inside B", {1.5f, -0.4f}, "B"},
        {"a circle scaled by 2 reaches 1 across", {0.9f, 3}, "Round"},
        {"but not its bounding corner", {0.9f, 3.9f}, ""},
        {"a turned box reaches its diagonal", {0, -3 + 0.7f}, "Turned"},
        {"and misses its old corner", {0.45f, -3 + 0.45f}, ""},
    };
    for (const auto& c : cases) {
        // A direction of zero length makes the ray a plain test of one point.
        const plat::RaycastHit2D hit = plat::Physics2D::Raycast(c.point, {0, 0});
        EXPECT_EQ(hit ? hit.gameObject()->name() : std::string(), c.hit) << c.what;
        if (hit) {
            EXPECT_EQ(hit.point, c.point);
        }
    }
}

TEST(HitTest, SkipsHiddenAndDisabledAreasAndAnswersTheTag) {
    plat::Engine engine;
    plat::Physics2D::Reset();
    plat::GameObject* under = Piece("Under", {0, 0}, "Block", 0.0f);
    plat::GameObject* over = Piece("Over", {0, 0}, "Ice", -1.0f); // nearer to the camera
    // It ties with Over on depth and loses because it was made later. With the tag "Block" Over
    // drops out, and Later wins over Under by its depth.
    plat::GameObject* later = Piece("Later", {0, 0}, "Block", -1.0f);

    plat::RaycastHit2D hit = plat::Physics2D::Raycast({0, 0}, {0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), over); // nearest first; among equals the older object
    EXPECT_EQ(hit.tag(), "Ice");
    EXPECT_EQ(plat::Physics2D::OverlapPointWithTag({0, 0}, "Block")->gameObject(), later);
    EXPECT_EQ(plat::Physics2D::OverlapPointAll({0, 0}).size(), 3u);

    over->SetActive(false);
    // One area goes by its object and the other by its collider alone; either is enough to uncover
    // the piece beneath.
    later->GetComponent<plat::Collider2D>()->SetEnabled(false);
    EXPECT_EQ(plat::Physics2D::OverlapPoint({0, 0})->gameObject(), under);

    under->GetComponent<plat::Collider2D>()->SetIsTrigger(true);
    // Under is the last area left and is now a trigger, so leaving triggers out gives an empty
    // hit, whose tag reads as an empty string.
    plat::Physics2D::SetQueriesHitTriggers(false);
    EXPECT_FALSE(plat::Physics2D::Raycast({0, 0}, {0, 0}));
    EXPECT_EQ(plat::Physics2D::Raycast({0, 0}, {0, 0}).tag(), "");
    plat::Physics2D::Reset();

    // A destroyed area stops counting in the same frame, also when it is its parent that goes.
    plat::GameObject* board = plat::GameObject::Create("Board");
    // The board stands at the origin, so the area stays under the tested point after the move.
    under->transform()->SetParent(board->transform());
    plat::Destroy(board);
    // No tick has run since Destroy: the query itself has to leave out areas whose object or
    // parent is marked.
    EXPECT_EQ(plat::Physics2D::OverlapPoint({0, 0}), nullptr);

    // A box scaled to nothing covers nothing.
    plat::GameObject* flat = Piece("Flat", {5, 5});
    // With a width of 0 a division by the scale has no usable result, so even the box's own centre
    // must give no hit.
    flat->transform()->SetLocalScale({0, 1, 1});
    EXPECT_EQ(plat::Physics2D::OverlapPoint({5, 5}), nullptr);
}

} // namespace
