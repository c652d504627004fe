// What the level shows beyond its pieces, on the level screen with the shipped templates, on the virtual clock:
// falls that ease in and land with a bounce, the combination animations, the colour-bomb lines, the props made
// from their templates with the basket's collected pieces, the goal icons that fly to their counters, the stars of
// the progress bar as they are reached, and the bursts of destroyed pieces playing their particles.

#include "match3/play/BoardObjects.h"
#include "match3/play/CloverBombLine.h"
#include "match3/play/GamePools.h"
#include "match3/play/GoalItem.h"
#include "match3/play/PlayTestSupport.h"
#include "match3/play/TileEntity.h"
#include "match3/play/TileParticles.h"
#include "match3/scene/PropObject.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace game {
namespace {

using playtest::FixedLayout;

// A fixed layout with boosters on some cells ("HorizontalBomb", "ColorBomb", ...).
nlohmann::json WithBoosters(nlohmann::json layout, const std::vector<std::pair<int, const char*>>& boosters) {
    for (const auto& [cell, type] : boosters)
        layout["tiles"][static_cast<size_t>(cell)] = {
            {"$type", "Quillfen.Game.Common.BoosterTile"}, {"blockerType", "None"}, {"type", type}};
    return layout;
}

// Every active object below `root` whose name begins with `prefix`.
std::vector<plat::GameObject*> Named(plat::Transform* root, const std::string& prefix) {
    std::vector<plat::GameObject*> out;
    std::vector<plat::Transform*> stack{root};
    while (!stack.empty()) {
        plat::Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject()->activeInHierarchy() && t->gameObject()->name().rfind(prefix, 0) == 0)
            out.push_back(t->gameObject());
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
    }
    return out;
}

float Distance(plat::Vector3 a, plat::Vector3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

class BoardEffectsTest : public playtest::ScreenPlayTest {
protected:
    bool OpenLayout(const nlohmann::json& layout, const char* goals = "0,40") {
        auto row = datatest::Row(1, 1);
        row["goals"] = goals;
        LoadTable({row}, {layout});
        return Open(1);
    }
    plat::Vector3 At(int cell) { return scene().tilePositions()[static_cast<size_t>(cell)]; }
    void TapOnly(int cell) {
        plat::Input::QueueTap(scene().CellScreenPoint(cell));
        engine->Tick();
    }
};

// The line's aim: theta from the up vector, turned by the side the target lies on.
TEST(BoardEffects, AColourBombLineIsAimedByItsAngleToTheUpVector) {
    struct Case {
        plat::Vector3 to;
        float x;
    };
    const Case cases[] = {
        {{0.0f, 1.0f, 0.0f}, -90.0f},   // straight up: theta 0
        {{1.0f, 0.0f, 0.0f}, -180.0f},  // right: theta 90, the bomb left of it
        {{-1.0f, 0.0f, 0.0f}, 0.0f},    // left: theta 90, the bomb right of it
        {{0.0f, -2.0f, 0.0f}, -270.0f}, // down: theta 180
        {{-1.0f, 1.0f, 0.0f}, -45.0f},  // up and left: theta 45
        {{0.0f, 0.0f, 0.0f}, -90.0f},   // on the bomb itself: no angle
    };
    for (const auto& c : cases) {
        const plat::Vector3 aim = ColorBombLineAim({0.0f, 0.0f, 0.0f}, c.to);
        EXPECT_NEAR(aim.x, c.x, 1e-3) << c.to.x << "," << c.to.y;
        EXPECT_EQ(aim.y, -90.0f);
        EXPECT_EQ(aim.z, -90.0f);
    }
}

// The flying goal icon's scale on the screen canvas.
TEST(BoardEffects, AFlyingGoalIconIsScaledForTheScreenAndTheBoard) {
    struct Case {
        float w, h, ortho;
        bool currency;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 5, false, 1.628f},   // (1920 / 100) / 10 / (1920 / 1628)
        {1920, 1080, 5, false, 0.91575f}, // (1080 / 100) / 10 / (1920 / 1628)
        {1080, 1920, 5, true, 0.421875f}, // (1080 / 100) / 10 / (1920 / 750)
        {1920, 1080, 5, true, 0.91575f},  // (1080 / 100) / 10 / (1920 / 1628)
        {1080, 1920, 0, false, 1.0f},     // no board camera: unscaled
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GameUi::FlightScale(c.w, c.h, c.ortho, c.currency), c.scale, 1e-4) << c.w << "x" << c.h;
}

TEST_F(BoardEffectsTest, AFallEasesInQuadraticallyAndTheLandingPieceDrops) {
    ASSERT_TRUE(OpenLayout(FixedLayout(1, {"YGBO", "GBOY", "BOYG", "OYGB"})));
    BoardObjects& objects = *session->objects();
    const Piece piece = scene().Core().GetBoard().At(0);
    plat::GameObject* object = objects.PieceObject(piece.id);
    ASSERT_NE(object, nullptr);
    auto* animator = object->GetComponent<plat::Animator>();
    ASSERT_NE(animator, nullptr);
    animator->ResetTrigger("drop");
    const plat::Vector3 from = object->transform()->position();
    const plat::Vector3 to{from.x, from.y - 4.0f, from.z};
    objects.PieceFell(piece, to, 0.4f);
    engine->RunFor(0.2);
    // Half the time covers a quarter of the way (t squared), and no bounce before the landing.
    EXPECT_NEAR(object->transform()->position().y, from.y - 1.0f, 0.02);
    EXPECT_FALSE(animator->GetBool("drop"));
    engine->RunFor(0.25);
    EXPECT_NEAR(object->transform()->position().y, to.y, 1e-4);
    EXPECT_TRUE(animator->GetBool("drop"));
}

TEST_F(BoardEffectsTest, TwoTouchingRocketsShowTheirCombinationAnimationUntilItEnds) {
    ASSERT_TRUE(OpenLayout(WithBoosters(FixedLayout(1, {"YGBOP", "GBOPY", "BO..P", "OPYGB", "PYGBO"}),
                                        {{12, "HorizontalBomb"}, {13, "VerticalBomb"}})));
    const Piece booster = scene().Core().GetBoard().At(12);
    plat::GameObject* boosterObject = session->objects()->PieceObject(booster.id);
    ASSERT_NE(boosterObject, nullptr);
    TapOnly(12);
    EXPECT_TRUE(session->objects()->EffectObjects().empty()) << "the partners merge first";
    engine->RunFor(0.4);
    const auto effects = session->objects()->EffectObjects();
    ASSERT_EQ(effects.size(), 1u);
    plat::GameObject* combo = effects.front();
    EXPECT_EQ(combo->name().rfind("BigBombCombo", 0), 0u) << combo->name();
    EXPECT_EQ(combo->transform()->parent(), boosterObject->transform()->parent());
    EXPECT_NEAR(combo->transform()->position().x, At(12).x, 1e-4);
    EXPECT_NEAR(combo->transform()->position().y, At(12).y, 1e-4);
    ASSERT_NE(combo->GetComponent<TileEntity>(), nullptr);
    EXPECT_EQ(combo->GetComponent<TileEntity>()->GetCurSortingOrder(), 20);
    EXPECT_NE(session->ObjectsText().find("BigBombCombo"), std::string::npos) << session->ObjectsText();
    // Its animation ends with "appear_finish" (0.88 s after it began): it goes.
    engine->RunFor(0.9);
    EXPECT_TRUE(session->objects()->EffectObjects().empty());
    EXPECT_TRUE(Settle());
}

TEST_F(BoardEffectsTest, AColourBombsLinesFlyFromTheirPoolToEveryTargetAndGoBack) {
    ASSERT_TRUE(
        OpenLayout(WithBoosters(FixedLayout(1, {"YGBOP", "GBOPY", "BOGYP", "OPYGB", "PYGBO"}), {{12, "ColorBomb"}})));
    std::vector<plat::Vector3> targets;
    const Board& board = scene().Core().GetBoard();
    for (int c = 0; c < board.CellCount(); ++c)
        if (board.At(c).IsBlock(BlockType::Block1)) targets.push_back(At(c));
    ASSERT_EQ(targets.size(), 5u);
    TapOnly(12);
    engine->RunFor(0.1);
    ObjectPool* pool = session->objects()->pools()->Pool("colorBombLineParticlesPool");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->activeCount(), 5);
    std::multiset<int> speeds, wanted;
    for (const auto& t : targets) wanted.insert(static_cast<int>(std::lround(Distance(At(12), t) / 0.9f * 1000)));
    for (int i = 0; i < pool->transform()->childCount(); ++i) {
        plat::GameObject* line = pool->transform()->GetChild(i)->gameObject();
        if (!line->activeSelf()) continue;
        ASSERT_NE(line->GetComponent<CloverBombLine>(), nullptr);
        auto* particles = line->GetComponent<plat::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        EXPECT_FLOAT_EQ(particles->startLifetime(), 1.0f);
        speeds.insert(static_cast<int>(std::lround(particles->startSpeed() * 1000)));
        EXPECT_NEAR(line->transform()->position().x, At(12).x, 1e-4);
        EXPECT_EQ(line->transform()->localEulerAngles().y, -90.0f);
    }
    EXPECT_EQ(speeds, wanted) << "each line starts at its target's distance over 0.9 s";
    EXPECT_NE(session->ObjectsText().find("ColorBombLineParticles"), std::string::npos);
    // The hits land where the lines end and stay with them; all go back when the effect is over.
    engine->RunFor(1.0);
    EXPECT_EQ(session->objects()->pools()->Pool("colorBombExplodeParticlesPool")->activeCount(), 5);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(pool->activeCount(), 0);
    EXPECT_EQ(session->objects()->pools()->Pool("colorBombExplodeParticlesPool")->activeCount(), 0);
    for (int i = 0; i < pool->transform()->childCount(); ++i) {
        auto* particles = pool->transform()->GetChild(i)->gameObject()->GetComponent<plat::ParticleSystem>();
        EXPECT_EQ(particles->startSpeed(), 0.0f);
    }
}

TEST_F(BoardEffectsTest, PropsAreMadeFromTheirTemplatesAndTheBasketCollectsItsPieces) {
    ASSERT_TRUE(OpenLayout(FixedLayout(1, {"YGBOP", "GBOPY", "BOGYP", "OPYGB", "PYGBO"})));
    context.data.AddPropAmount(PropType::Shovel, 1, false);
    context.data.AddPropAmount(PropType::Basket, 1, false);

    scene().OnPropButtonPressed(PropType::Shovel);
    TapOnly(6);
    const auto shovels = Named(scene().transform(), "Shovel");
    ASSERT_EQ(shovels.size(), 1u);
    EXPECT_NE(shovels.front()->GetComponent<Shovel>(), nullptr);
    ASSERT_NE(shovels.front()->GetComponent<plat::SpriteRenderer>(), nullptr);
    EXPECT_NE(shovels.front()->GetComponent<plat::SpriteRenderer>()->sprite(), nullptr) << "the template's sprite";
    EXPECT_NE(session->ObjectsText().find("Shovel"), std::string::npos);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Named(scene().transform(), "Shovel").empty());

    int yellow = 0;
    for (int c = 0; c < scene().Core().GetBoard().CellCount(); ++c)
        if (scene().Core().GetBoard().At(c).IsBlock(BlockType::Block1)) ++yellow;
    const int cell = [&] {
        for (int c = 0; c < scene().Core().GetBoard().CellCount(); ++c)
            if (scene().Core().GetBoard().At(c).IsBlock(BlockType::Block1)) return c;
        return -1;
    }();
    ASSERT_GE(cell, 0);
    scene().OnPropButtonPressed(PropType::Basket);
    TapOnly(cell);
    auto* basket = Named(scene().transform(), "Basket").front()->GetComponent<Basket>();
    ASSERT_NE(basket, nullptr);
    EXPECT_EQ(basket->blockSprites.size(), static_cast<size_t>(kBlockTypeCount));
    engine->RunFor(1.1); // the basket takes its pieces after 1 s
    const auto collected = Named(scene().transform(), "CollectBlock");
    EXPECT_EQ(static_cast<int>(collected.size()), yellow);
    for (auto* c : collected) {
        ASSERT_NE(c->GetComponent<plat::SpriteRenderer>(), nullptr);
        EXPECT_EQ(c->GetComponent<plat::SpriteRenderer>()->sortingOrder(), 51);
    }
    // They shrink to half and fly into the basket over 0.3 + 0.9 s, then go.
    engine->RunFor(0.8);
    for (auto* c : Named(scene().transform(), "CollectBlock")) EXPECT_NEAR(c->transform()->localScale().x, 0.5f, 1e-4);
    engine->RunFor(0.5);
    EXPECT_TRUE(Named(scene().transform(), "CollectBlock").empty());
    ASSERT_TRUE(Settle());
}

TEST_F(BoardEffectsTest, GoalIconsFlyToTheirCounterWhichShowsItsAchievement) {
    ASSERT_TRUE(OpenLayout(FixedLayout(1, {"YYGBO", "GBOPY", "BOGYP", "OPYGB", "PYGBO"}), "0,2"));
    ASSERT_EQ(session->ui()->goalItems().size(), 1u);
    GoalItem* counter = session->ui()->goalItems().front().Get();
    ASSERT_NE(counter, nullptr);
    TapOnly(0);
    engine->RunFor(0.25);
    const auto icons = Named(session->ui()->transform(), "FlyGoalIcon");
    ASSERT_EQ(icons.size(), 2u);
    const float scale =
        GameUi::FlightScale(static_cast<float>(plat::Screen::width()), static_cast<float>(plat::Screen::height()),
                            plat::Camera::main()->orthographicSize(), false);
    for (auto* icon : icons) {
        EXPECT_NEAR(icon->transform()->localScale().x, scale, 1e-4);
        ASSERT_NE(icon->GetComponent<plat::Image>(), nullptr);
        EXPECT_EQ(icon->GetComponent<plat::Image>()->sprite(), counter->icon()->sprite());
    }
    engine->RunFor(1.5);
    EXPECT_TRUE(Named(session->ui()->transform(), "FlyGoalIcon").empty());
    EXPECT_TRUE(session->ui()->goals.front().isCompleted);
    auto* animator = counter->icon()->gameObject()->GetComponent<plat::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->IsInState("Achieved"));
    auto* shine = counter->transform()->Find("shineParticles")->gameObject()->GetComponent<plat::ParticleSystem>();
    EXPECT_EQ(shine->playCount(), 1);
}

TEST_F(BoardEffectsTest, AReachedStarShowsOnTheBarAndPlaysItsActivationOnce) {
    auto row = datatest::Row(1, 1);
    row["goals"] = "0,40";
    row["starTarget"] = "0,1,1000000"; // star 1 from the start, star 2 with the first score, star 3 never
    LoadTable({row}, {FixedLayout(1, {"YYGBO", "GBOPY", "BOGYP", "OPYGB", "PYGBO"})});
    ASSERT_TRUE(Open(1));
    GameUi& ui = *session->ui();
    auto state = [&](int k) {
        plat::GameObject* star = ui.starImage(k);
        auto* animator = star ? star->GetComponent<plat::Animator>() : nullptr;
        return animator ? animator->GetCurrentStateName() : std::string("none");
    };
    ASSERT_NE(ui.starImage(1), nullptr);
    EXPECT_TRUE(ui.starImage(1)->activeSelf()) << "a threshold of 0 is reached before the first tap";
    EXPECT_EQ(state(1), "Activate");
    EXPECT_FALSE(ui.starImage(2)->activeSelf());
    EXPECT_NE(state(2), "Activate");
    ASSERT_TRUE(Tap(0));
    EXPECT_TRUE(ui.starImage(2)->activeSelf());
    EXPECT_EQ(state(2), "Activate");
    EXPECT_FALSE(ui.starImage(3)->activeSelf());
    EXPECT_NE(state(3), "Activate");
    // Once per level: a later score sets no second trigger on a star already reached.
    for (int k = 1; k <= 2; ++k) ui.starImage(k)->GetComponent<plat::Animator>()->ResetTrigger("activate");
    ui.SetScore(500);
    for (int k = 1; k <= 2; ++k) EXPECT_FALSE(ui.starImage(k)->GetComponent<plat::Animator>()->GetBool("activate"));
}

TEST_F(BoardEffectsTest, EveryBurstOfTheGamesPoolsPlaysItsTileParticlesWhenPlaced) {
    ASSERT_TRUE(OpenLayout(FixedLayout(1, {"YYGBO", "GBOPY", "BOGYP", "OPYGB", "PYGBO"})));
    GamePools* pools = session->objects()->pools();
    ASSERT_NE(pools, nullptr);
    // Every particle template of the game's pool holder carries the component, naming the system it plays.
    int particlePools = 0;
    for (const std::string& name : GamePools::PoolNames()) {
        if (name.find("ParticlesPool") == std::string::npos) continue;
        ++particlePools;
        ObjectPool* pool = pools->Pool(name);
        ASSERT_NE(pool, nullptr) << name;
        plat::GameObject* burst = pool->GetObject();
        auto* fragments = burst->GetComponent<TileParticles>();
        ASSERT_NE(fragments, nullptr) << name;
        EXPECT_NE(fragments->fragmentParticles.Get(), nullptr) << name;
        pool->ReturnObject(burst);
    }
    EXPECT_EQ(particlePools, 17);
    // A tapped pair of Block1 pieces: two bursts from the colour's pool, each playing its fragments.
    TapOnly(0);
    ObjectPool* yellow = pools->Pool("block1ParticlesPool");
    ASSERT_EQ(yellow->activeCount(), 2);
    for (int i = 0; i < yellow->transform()->childCount(); ++i) {
        plat::GameObject* burst = yellow->transform()->GetChild(i)->gameObject();
        if (!burst->activeSelf()) continue;
        EXPECT_EQ(burst->GetComponent<TileParticles>()->fragmentParticles->playCount(), 1);
    }
    // The level's objects list them while they play, and no longer once they went back.
    const auto bursts = session->objects()->BurstObjects();
    EXPECT_EQ(std::count_if(bursts.begin(), bursts.end(),
                            [](plat::GameObject* o) { return o->name().rfind("Block1Particles", 0) == 0; }),
              2);
    EXPECT_NE(session->ObjectsText().find("Block1Particles"), std::string::npos) << session->ObjectsText();
    engine->RunFor(BoardObjects::kBurstSeconds + 0.05);
    EXPECT_EQ(yellow->activeCount(), 0);
    EXPECT_EQ(session->ObjectsText().find("Block1Particles"), std::string::npos) << session->ObjectsText();
    ASSERT_TRUE(Settle());
}

} // namespace
} // namespace game
