// The board's pools: which pool each kind of piece and burst comes from, how a pool lends and takes back, and a
// board played on the pools made from their shipped template.

#include "match3/play/GamePools.h"
#include "match3/play/AwardBoostersFx.h"
#include "match3/play/PlayTestSupport.h"
#include "match3/play/TileEntity.h"

#include "framework/PrefabBinder.h"
#include "framework/ResourceManager.h"
#include "framework/ResourceTestSupport.h"
#include "framework/fx/BezierSpline.h"
#include "platform/engine/Animator.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <set>

namespace game {
namespace {

Piece Make(BlockType t) {
    Piece p;
    p.id = 1;
    p.type = static_cast<int8_t>(t);
    return p;
}
Piece Make(BoosterType t) {
    Piece p;
    p.id = 1;
    p.booster = true;
    p.type = static_cast<int8_t>(t);
    return p;
}

TEST(GamePools, EachKindHasItsPoolAndItsBurst) {
    struct Case {
        Piece piece;
        const char* pool;
        const char* burst;
    };
    const Case cases[] = {
        {Make(BlockType::Block1), "block1Pool", "block1ParticlesPool"},
        {Make(BlockType::Block6), "block6Pool", "block6ParticlesPool"},
        {Make(BlockType::Coin), "coinPool", "block1ParticlesPool"}, // coins and cash burst as colour 1
        {Make(BlockType::Cash), "cashPool", "block1ParticlesPool"},
        {Make(BlockType::Empty), "emptyTilePool", ""},
        {Make(BlockType::Ball), "ballPool", "ballParticlesPool"},
        {Make(BlockType::Stone), "stonePool", "stoneParticlesPool"},
        {Make(BlockType::Collectable), "collectablePool", "collectableParticlesPool"},
        {Make(BlockType::RandomBlock), "", ""},
        {Make(BoosterType::HorizontalBomb), "horizontalBombPool", ""}, // a booster has no burst of its own
        {Make(BoosterType::Dynamite), "dynamitePool", ""},
        {Make(BoosterType::ColorBomb), "color1BombPool", ""},
        {Make(BoosterType::Color6Bomb), "color6BombPool", ""},
    };
    const auto& names = GamePools::PoolNames();
    for (const auto& c : cases) {
        EXPECT_EQ(GamePools::PoolNameOf(c.piece), c.pool) << c.pool;
        EXPECT_EQ(GamePools::ParticlesPoolNameOf(c.piece), c.burst) << c.pool;
        if (*c.pool) {
            EXPECT_NE(std::find(names.begin(), names.end(), c.pool), names.end()) << c.pool;
        }
    }
    // A holder answers each kind with the pool of that name, the first time and every time after, and with none
    // once that pool is gone.
    plat::Engine engine;
    GamePools* pools = GamePools::Create(nullptr, {});
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            EXPECT_EQ(pools->PoolOf(c.piece), *c.pool ? pools->Pool(c.pool) : nullptr) << c.pool;
            EXPECT_EQ(pools->ParticlesOf(c.piece), *c.burst ? pools->Pool(c.burst) : nullptr) << c.pool;
            if (*c.pool) {
                EXPECT_NE(pools->PoolOf(c.piece), nullptr) << c.pool;
            }
        }
    }
    Piece none = Make(BlockType::Ball);
    none.id = 0;
    EXPECT_EQ(pools->PoolOf(none), nullptr);
    EXPECT_EQ(pools->ParticlesOf(none), nullptr);
    plat::DestroyImmediate(pools->Pool("ballPool")->gameObject());
    EXPECT_EQ(pools->PoolOf(Make(BlockType::Ball)), nullptr);
    EXPECT_NE(pools->ParticlesOf(Make(BlockType::Ball)), nullptr);
    ASSERT_EQ(names.size(), 39u);
    EXPECT_EQ(names.front(), "block1Pool");
    EXPECT_EQ(names[21], "icePool");
    EXPECT_EQ(names.back(), "iceParticlesPool");
}

TEST(GamePools, APoolLendsLastInFirstOutGrowsWhenEmptyAndStacksAReturnOnce) {
    plat::Engine engine{plat::EngineOptions::Headless()};
    auto* pools = GamePools::Create(nullptr, {});
    ObjectPool* pool = pools->Pool("ballPool");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pools->blockPools.size(), 6u);
    EXPECT_EQ(pools->blockPools[2].Get(), pools->Pool("block3Pool"));
    plat::GameObject* a = pool->GetObject();
    plat::GameObject* b = pool->GetObject();
    EXPECT_EQ(pool->madeCount(), 2);
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    ASSERT_NE(a->GetComponent<PooledObject>(), nullptr);
    EXPECT_EQ(a->GetComponent<PooledObject>()->pool.Get(), pool);
    pool->ReturnObject(a);
    pool->ReturnObject(a); // a second return of the same instance does not stack it twice
    pool->ReturnObject(b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->freeCount(), 2);
    EXPECT_EQ(pool->GetObject(), b);
    EXPECT_EQ(pool->GetObject(), a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_NE(pool->GetObject(), a);
    EXPECT_EQ(pool->madeCount(), 3);
    // A reset takes every lent instance back.
    pools->ResetAll();
    EXPECT_EQ(pool->activeCount(), 0);
    EXPECT_EQ(pool->freeCount(), 3);
    plat::Engine::Reset();
}

// A level on the pools made from the shipped template (resource 5), as the level screen has them.
class TemplatePoolsTest : public playtest::ScreenPlayTest {};

TEST_F(TemplatePoolsTest, PiecesComeFromTheirTemplatesAndGoBackToTheirPools) {
    LoadTable({datatest::Row(1, 1)}, {playtest::FixedLayout(1, {"yyGG", "YYGG", "BBOO", "BBOO"})});
    ASSERT_TRUE(Open(1));
    GamePools* pools = session->objects()->pools();
    ASSERT_NE(pools, nullptr);
    EXPECT_EQ(pools->gameObject()->transform()->parent(), nullptr) << "the holder stands on its own";
    // Colour pieces were made when the holder was: the board took them without making more.
    ObjectPool* yellow = pools->Pool("block1Pool");
    ASSERT_NE(yellow, nullptr);
    EXPECT_EQ(yellow->madeCount(), 16);
    EXPECT_EQ(yellow->activeCount(), 4);

    const Board& board = scene().Core().GetBoard();
    plat::GameObject* first = session->objects()->PieceObject(board.At(0).id);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->parent(), yellow->transform());
    auto* renderer = first->GetComponent<plat::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sprite(), nullptr);
    EXPECT_EQ(renderer->sprite()->name, "icon_ptqz_yellow");
    ASSERT_NE(session->objects()->CoverObject(0), nullptr);
    EXPECT_EQ(session->objects()->CoverObject(0)->transform()->parent(), pools->Pool("icePool")->transform());

    // The four yellow pieces leave through their destruction animation and go back at its end; two ice covers
    // break into their bursts, which go back after their time.
    plat::Input::QueueTap(scene().CellScreenPoint(4));
    engine->Tick();
    ASSERT_TRUE(engine->RunUntil([&] { return pools->Pool("iceParticlesPool")->activeCount() == 2; }, 60 * 5));
    EXPECT_TRUE(first->activeSelf()) << "leaving the board";
    EXPECT_EQ(first->GetComponent<plat::Animator>()->GetCurrentStateName(), "Eliminate");
    engine->RunFor(TileEntity::eliminateAniTime + 0.05);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(yellow->freeCount(), 16 - 4 + 4) << "the four are back on the stack";
    ASSERT_TRUE(Settle());
    engine->RunFor(BoardObjects::kBurstSeconds + 0.1);
    EXPECT_EQ(pools->Pool("iceParticlesPool")->activeCount(), 0);
    EXPECT_EQ(pools->Pool("block1ParticlesPool")->activeCount(), 0);
    EXPECT_EQ(session->objects()->CoverObject(0), nullptr);

    // A restart builds the board again from the pools, and a closed level leaves no holder behind.
    const int made = session->objects()->madeCount();
    session->Restart();
    engine->Tick();
    EXPECT_LE(session->objects()->madeCount() - made, 4);
    plat::Ref<plat::GameObject> holder(pools->gameObject());
    session->Close();
    engine->Tick();
    EXPECT_FALSE(holder);
}

} // namespace
} // namespace game

namespace game {
namespace {

// One awarded move's trail: along the bent curve from the counter to the cell, a fresh line each use, back in its
// pool once its flight time is up.
TEST(AwardBoostersFx, MoveLineFliesTheCurveWithAFreshTrailAndGoesBackToItsPool) {
    plat::Engine engine{plat::EngineOptions::Headless()};
    auto* pools = GamePools::Create(nullptr, {});
    auto* poolObject = plat::GameObject::Create("awardBoosterFxPool", pools->transform());
    auto* pool = poolObject->AddComponent<ObjectPool>();
    plat::GameObject* object = pool->GetObject();
    auto* trail = object->AddComponent<plat::TrailRenderer>();
    auto* fx = object->AddComponent<AwardBoostersFx>();
    fx->trailRenderer = trail;
    fx->verticalOffset = 2.0f;
    fx->segmentNum = 8;
    trail->AddPosition({9.0f, 9.0f, 0.0f}); // a point of an earlier use

    const plat::Vector3 start{0.0f, 5.0f, 0.0f};
    const plat::Vector3 end{2.0f, -1.0f, 0.0f};
    fx->MoveLine(start, end, 1.0f);
    ASSERT_EQ(fx->path().size(), 9u);
    EXPECT_FLOAT_EQ(fx->path().front().x, start.x);
    EXPECT_FLOAT_EQ(fx->path().back().y, end.y);
    // The curve bends away from the straight line by the control point.
    const plat::Vector3 control = Bezier::CalcControlPos(start, end, 2.0f, 0.0f);
    const plat::Vector3 mid = Bezier::GetPoint(start, control, end, 0.5f);
    EXPECT_NEAR(fx->path()[4].x, mid.x, 1e-4);
    EXPECT_NEAR(fx->path()[4].y, mid.y, 1e-4);
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_FLOAT_EQ(trail->GetPosition(0).x, start.x) << "the old line is gone";

    engine.RunFor(0.5);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_GT(trail->positionCount(), 1) << "the trail follows the flight";
    engine.RunFor(0.55);
    EXPECT_FALSE(object->activeSelf()) << "back in its pool after its time";
    EXPECT_FLOAT_EQ(object->transform()->position().x, end.x);
    EXPECT_FLOAT_EQ(object->transform()->position().y, end.y);
    EXPECT_EQ(pool->freeCount(), 1);
    plat::Engine::Reset();
}

TEST_F(TemplatePoolsTest, EveryMoveLeftFliesATrailFromItsPoolToTheCellThatBecomesABooster) {
    auto row = datatest::Row(1, 1);
    row["limit"] = 4;
    row["goals"] = "0,9";
    LoadTable({row}, {playtest::FixedLayout(1, {"YYY", "YYY", "YYY"})});
    ASSERT_TRUE(Open(1));
    ObjectPool* trails = session->objects()->awardFxPool();
    ASSERT_NE(trails, nullptr);
    const int warmed = trails->madeCount();
    plat::Input::QueueTap(scene().CellScreenPoint(4));
    engine->Tick();
    // Three moves are left: three trails fly, each to a cell of the board, and all go back to the pool.
    std::set<const plat::GameObject*> flown;
    std::set<int> landedOn;
    const bool ended = engine->RunUntil(
        [&] {
            for (int i = 0; i < trails->transform()->childCount(); ++i) {
                auto* t = trails->transform()->GetChild(i)->gameObject();
                if (!t->activeSelf()) continue;
                flown.insert(t);
                if (const auto* fx = t->GetComponent<AwardBoostersFx>(); fx && !fx->path().empty())
                    landedOn.insert(session->presenter()->CellAt(fx->path().back()));
            }
            return scene().IsIdle() && spinWheel.calls.size() == 1;
        },
        60 * 60);
    ASSERT_TRUE(ended);
    EXPECT_EQ(flown.size(), 3u);
    EXPECT_EQ(landedOn.size(), 3u);
    EXPECT_EQ(landedOn.count(-1), 0u) << "every trail lands on a cell";
    EXPECT_EQ(trails->activeCount(), 0);
    EXPECT_LE(trails->madeCount(), std::max(warmed, 3));
}

// The booster effects burst from the pools they name, and an unknown name bursts nothing.
TEST_F(TemplatePoolsTest, BoosterEffectsBurstFromThePoolsTheyName) {
    LoadTable({datatest::Row(1, 1)}, {datatest::Layout(1, 5, 5)});
    ASSERT_TRUE(Open(1));
    GamePools* pools = session->objects()->pools();
    const int before = session->objects()->ActiveCount();
    for (const char* pool : {"verticalBombParticlesPool", "dynamiteParticlesPool", "colorBombExplodeParticlesPool"}) {
        session->presenter()->Effect(pool, scene().tilePositions()[3]);
        EXPECT_EQ(pools->Pool(pool)->activeCount(), 1) << pool;
    }
    session->presenter()->Effect("noSuchPool", {});
    EXPECT_EQ(session->objects()->ActiveCount(), before + 3);
    engine->RunFor(BoardObjects::kBurstSeconds + 0.05);
    // A colour bomb's hit stays out with its lines until they are done.
    EXPECT_EQ(session->objects()->ActiveCount(), before + 1);
    session->presenter()->LinesDone();
    EXPECT_EQ(session->objects()->ActiveCount(), before);
}

} // namespace
} // namespace game

namespace game {
namespace {

// A piece's renderers move together to each new base order and keep their layering; a missing one is skipped.
TEST(TileEntity, SortingKeepsTheRenderersLayeringAndTakingAPieceAgainRestoresItsLook) {
    plat::Engine engine{plat::EngineOptions::Headless()};
    auto* piece = plat::GameObject::Create("Block1");
    auto* body = piece->AddComponent<plat::SpriteRenderer>();
    auto* shadow = plat::GameObject::Create("shadow", piece->transform())->AddComponent<plat::SpriteRenderer>();
    body->SetSortingOrder(1);
    shadow->SetSortingOrder(0);
    auto* tile = piece->AddComponent<TileEntity>();
    tile->addSortingOrder = 5;
    tile->spriteRenderer = {body, shadow, nullptr};
    struct Step {
        int order;
        int body, shadow, cur;
    };
    const Step steps[] = {{3, 9, 8, 8}, {0, 6, 5, 5}, {0, 6, 5, 5}, {20, 26, 25, 25}};
    testing_support::LogCapture log;
    for (const auto& s : steps) {
        tile->SetSortingOrder(s.order);
        EXPECT_EQ(body->sortingOrder(), s.body) << s.order;
        EXPECT_EQ(shadow->sortingOrder(), s.shadow) << s.order;
        EXPECT_EQ(tile->GetCurSortingOrder(), s.cur) << s.order;
    }
    // The missing renderer is named once, not at every sort; a copy of the piece names it again.
    EXPECT_EQ(log.Count("请检查预设Block1的图片层次配置为空"), 1);
    auto* copy = plat::Instantiate(tile);
    ASSERT_NE(copy, nullptr);
    copy->SetSortingOrder(1);
    copy->SetSortingOrder(2);
    EXPECT_EQ(log.Count("的图片层次配置为空"), 2);
    EXPECT_EQ(log.Count("的例子特效配置为空"), 0);
    plat::Destroy(copy->gameObject());

    piece->transform()->SetLocalScale({0.2f, 0.2f, 1.0f});
    piece->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    body->SetColor({1.0f, 1.0f, 1.0f, 0.1f});
    piece->SetActive(false);
    piece->SetActive(true);
    EXPECT_FLOAT_EQ(piece->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(piece->transform()->localEulerAngles().z, 0.0f);
    EXPECT_FLOAT_EQ(body->color().a, 1.0f);

    // Without an animator there is no destruction animation: the caller returns the piece itself.
    bool finished = false;
    EXPECT_FALSE(tile->Eliminate([&] { finished = true; }));
    engine.RunFor(TileEntity::kEliminateGuardSeconds + 0.1);
    EXPECT_FALSE(finished);
    plat::Engine::Reset();
}

// A piece shows its sprites on the renderer its object has now: one added after the piece was first asked, none
// once it is marked for removal, and a copy's own, never the original's.
TEST(TileEntity, SpritesGoToTheRendererThePieceHasNow) {
    plat::Engine engine{plat::EngineOptions::Headless()};
    const plat::SpritePtr base = plat::Sprite::Create("base", 10, 10);
    const plat::SpritePtr tips = plat::Sprite::Create("tips", 10, 10);
    const plat::SpritePtr other = plat::Sprite::Create("other", 10, 10);
    auto* piece = plat::GameObject::Create("Block1");
    auto* tile = piece->AddComponent<TileEntity>();
    tile->baseSprite = base;
    tile->ShowTipsSprite(tips); // no renderer yet: nothing to show it on

    auto* renderer = piece->AddComponent<plat::SpriteRenderer>();
    tile->ShowTipsSprite(tips);
    EXPECT_EQ(renderer->sprite(), tips);
    tile->ShowBaseSprite();
    EXPECT_EQ(renderer->sprite(), base);

    auto* copy = plat::Instantiate(tile);
    ASSERT_NE(copy, nullptr);
    auto* copyRenderer = copy->GetComponent<plat::SpriteRenderer>();
    ASSERT_NE(copyRenderer, nullptr);
    ASSERT_NE(copyRenderer, renderer);
    copy->ShowTipsSprite(other);
    EXPECT_EQ(copyRenderer->sprite(), other);
    EXPECT_EQ(renderer->sprite(), base);

    plat::Destroy(renderer);
    tile->ShowTipsSprite(other);
    EXPECT_EQ(renderer->sprite(), base) << "a renderer marked for removal is no longer the piece's";
    plat::Engine::Reset();
}

// A group big enough for a booster shows the booster's sprite on each of its pieces; the others keep theirs.
TEST_F(TemplatePoolsTest, APreviewShowsTheBoostersSpriteOnTheGroupsPieces) {
    LoadTable({datatest::Row(1, 1)}, {playtest::FixedLayout(1, {"YYYYYY", "GBOBGO", "BGBOBG"})});
    ASSERT_TRUE(Open(1));
    engine->RunFor(0.5);
    const auto& previews = session->presenter()->previews;
    ASSERT_EQ(previews.size(), 18u);
    ASSERT_GE(previews[0], 0) << "six in a row leave a booster";
    const std::string tips = previews[0] <= static_cast<int>(BoosterType::VerticalBomb) ? "icon_tsqz_29"
                             : previews[0] == static_cast<int>(BoosterType::Dynamite)   ? "icon_tsqz_36"
                                                                                        : "icon_tsqz_43";
    const Board& board = scene().Core().GetBoard();
    const auto spriteOf = [&](int cell) {
        const auto& sprite =
            session->objects()->PieceObject(board.At(cell).id)->GetComponent<plat::SpriteRenderer>()->sprite();
        return sprite ? sprite->name : std::string("(none)");
    };
    for (int cell = 0; cell < 6; ++cell) EXPECT_EQ(spriteOf(cell), tips) << cell;
    EXPECT_EQ(previews[6], -1);
    EXPECT_EQ(spriteOf(6), "icon_ptqz_green");
}

} // namespace
} // namespace game
