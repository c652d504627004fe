// Sprite renderers, particle bursts and trails: the state the board reads and writes.

#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/TrailRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

TEST(SpriteRenderer, CoversItsSpriteAtItsPlaceAndKeepsItsDrawingOrder) {
    struct Case {
        const char* what;
        plat::Vector3 position;
        plat::Vector3 scale;
        plat::Vector2 pivot;
        bool flipX;
        // The expected rectangle is given by its lower-left corner, then width and height, in
        // world units.
        plat::Rect bounds;
    };
    const Case cases[] = {
        {"centred", {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f}, false, {-0.5f, -0.5f, 1, 1}},
        {"moved and scaled", {2, 3, 0}, {2, 0.5f, 1}, {0.5f, 0.5f}, false, {1, 2.75f, 2, 0.5f}},
        {"pivot at the lower left", {0, 0, 0}, {1, 1, 1}, {0, 0}, false, {0, 0, 1, 1}},
        {"flipped about a lower-left pivot", {0, 0, 0}, {1, 1, 1}, {0, 0}, true, {-1, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        plat::Engine engine;
        plat::GameObject* go = plat::GameObject::Create("BackGround");
        go->transform()->SetPosition(c.position);
        go->transform()->SetLocalScale(c.scale);
        auto* sr = go->AddComponent<plat::SpriteRenderer>();
        // This sprite covers 1 by 1 world units at scale 1, so the expected sizes equal the
        // object's scale.
        auto sprite = plat::Sprite::Create("land_01", 100, 100, 100);
        sprite->pivot = c.pivot;
        sr->SetSprite(sprite);
        sr->SetFlipX(c.flipX);
        const plat::Rect b = sr->bounds();
        // In the second case the size is 2 by 0.5 with the pivot in the middle, so the corner is
        // at 2 - 1 = 1 and 3 - 0.25 = 2.75. In the last case the flip mirrors about the pivot at x
        // = 0, so the sprite covers -1 to 0.
        EXPECT_NEAR(b.x, c.bounds.x, 1e-5f) << c.what;
        EXPECT_NEAR(b.y, c.bounds.y, 1e-5f) << c.what;
        EXPECT_NEAR(b.width, c.bounds.width, 1e-5f) << c.what;
        EXPECT_NEAR(b.height, c.bounds.height, 1e-5f) << c.what;
    }
    plat::Engine engine;
    auto* sr = plat::GameObject::Create("S")->AddComponent<plat::SpriteRenderer>();
    // Without a sprite the name is empty and the bounds are a default rectangle. Such a renderer
    // still counts as visible while its object is active.
    EXPECT_EQ(sr->spriteName(), "");
    EXPECT_EQ(sr->bounds(), plat::Rect{});
    sr->SetSortingLayerName("Game");
    sr->SetSortingOrder(-5);
    EXPECT_EQ(sr->sortingLayerName(), "Game");
    EXPECT_EQ(sr->sortingOrder(), -5);
    EXPECT_TRUE(sr->isVisible());
    sr->gameObject()->SetActive(false);
    EXPECT_FALSE(sr->isVisible());
}

TEST(ParticleSystem, PlaysForItsDurationOnTheEngineClock) {
    plat::Engine engine;
    plat::GameObject* burst = plat::GameObject::Create("Burst");
    // The object is switched off before the system is added, so play-on-awake has nothing to react
    // to until the activation below.
    burst->SetActive(false);
    auto* ps = burst->AddComponent<plat::ParticleSystem>();
    ps->SetDuration(0.5f);
    auto* child = plat::GameObject::Create("Sparks", burst->transform())->AddComponent<plat::ParticleSystem>();
    child->SetDuration(1.0f);
    child->SetPlayOnAwake(false);
    EXPECT_FALSE(ps->isPlaying());

    burst->SetActive(true); // a pooled burst plays when it is taken out
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    ps->Play(); // already playing: not restarted
    EXPECT_EQ(ps->playCount(), 1);
    // Playback ends at 0.5: after 0.25 it is halfway, and the further 0.3 brings the total to
    // 0.55.
    engine.RunFor(0.25);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(ps->time(), 0.25f, 1e-4f);
    engine.RunFor(0.3);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());

    ps->Play(); // with its children
    EXPECT_TRUE(child->isPlaying());
    engine.RunFor(0.2);
    ps->Pause();
    // Engine time passing during a pause is not counted, so the playback time stays at 0.2. Play
    // then resumes from there, and another 0.2 gives 0.4, still short of 0.5.
    engine.RunFor(5.0);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_NEAR(ps->time(), 0.2f, 1e-4f);
    ps->Play();
    engine.RunFor(0.2);
    EXPECT_TRUE(ps->isPlaying());
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(child->isPlaying());

    child->SetLoop(true);
    child->Play(false);
    // Ten seconds is far beyond the child's duration of 1, so only looping can keep it playing.
    engine.RunFor(10.0);
    EXPECT_TRUE(child->isPlaying());
    // The child's own flag is untouched; losing its active parent is enough to stop it.
    burst->SetActive(false); // going back to the pool stops it
    EXPECT_FALSE(child->isPlaying());
}

TEST(TrailRenderer, KeepsItsPointsUntilTheyFade) {
    plat::Engine engine;
    auto* trail = plat::GameObject::Create("Trail")->AddComponent<plat::TrailRenderer>();
    trail->SetTime(0.5f);
    trail->AddPosition({0, 0, 0});
    engine.RunFor(0.3);
    trail->AddPosition({1, 0, 0});
    EXPECT_EQ(trail->positionCount(), 2);
    // The first point is now 0.6 old, past the limit of 0.5, while the second is only 0.3 old and
    // stays. Each point ages from the moment it was added.
    engine.RunFor(0.3);
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_EQ(trail->GetPosition(0), (plat::Vector3{1, 0, 0}));
    trail->SetEmitting(false);
    // With emitting off a new point is ignored, but the points already there stay until they fade
    // or Clear removes them.
    trail->AddPosition({2, 0, 0});
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

} // namespace

// Playing a burst plays the particle systems below it as the tree stands at that moment: after children and
// systems come and go, and in a copy (which plays its own tree, not the original's).
TEST(ParticleSystem, PlayingReachesTheTreeAsItStandsNow) {
    using Systems = std::vector<plat::ParticleSystem*>;
    using Refs = std::vector<plat::Ref<plat::ParticleSystem>>;
    // Adds a system to `object` (a new child of it with `child`), not playing.
    const auto add = [](plat::GameObject& object, const char* child, Refs& made) {
        plat::GameObject* at = child ? plat::GameObject::Create(child, object.transform()) : &object;
        auto* ps = at->AddComponent<plat::ParticleSystem>();
        ps->SetPlayOnAwake(false);
        // Handles are kept because some cases destroy a system: its entry then tests empty and can
        // be skipped.
        made.emplace_back(ps);
        return ps;
    };
    const auto sparks = [](plat::GameObject& burst) { return burst.transform()->Find("sparks")->gameObject(); };
    struct Case {
        const char* name;
        // Each change must edit `expected` along with the tree and keep it in look-up order,
        // parents before children, since it is later compared as a whole list.
        std::function<void(plat::GameObject& burst, Systems& expected, Refs& made)> change;
    };
    const std::vector<Case> cases = {
        {"a child with a system joins", [&](plat::GameObject& burst, Systems& expected, Refs& made) {
             expected.push_back(add(burst, "late", made));
         }},
        {"a grandchild joins under an inactive child", [&](plat::GameObject& burst, Systems& expected, Refs& made) {
             // The inactive child and the new system below it both stay in `expected`: Play has to
             // reach systems on inactive objects too.
             sparks(burst)->SetActive(false);
             expected.push_back(add(*sparks(burst), "ember", made));
         }},
        {"a child goes at once", [&](plat::GameObject& burst, Systems& expected, Refs&) {
             plat::DestroyImmediate(sparks(burst));
             expected.pop_back();
         }},
        {"a child moves elsewhere", [&](plat::GameObject& burst, Systems& expected, Refs&) {
             // The moved system still exists, so its handle stays live and the check below demands
             // that it does not play.
             sparks(burst)->transform()->SetParent(nullptr);
             expected.pop_back();
         }},
        {"a child's system is marked for removal", [&](plat::GameObject& burst, Systems& expected, Refs&) {
             // Destroy only marks the component, and no engine time runs before the next Play. The
             // mark alone must take it out of both playback and look-ups.
             plat::Destroy(sparks(burst)->GetComponent<plat::ParticleSystem>());
             expected.pop_back();
         }},
        {"a second system on the burst itself", [&](plat::GameObject& burst, Systems& expected, Refs& made) {
             // A second system on the same object comes after the first one but before those of
             // the children, hence position 1.
             expected.insert(expected.begin() + 1, add(burst, nullptr, made));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Engine engine;
        plat::GameObject* burst = plat::GameObject::Create("burst");
        Refs made;
        auto* root = add(*burst, nullptr, made);
        Systems expected{root, add(*burst, "sparks", made)};
        // This first Play sees the tree before the change, so a list of systems remembered from it
        // would be out of date by the second Play. Stop makes sure that whatever plays later was
        // started by that second call.
        root->Play();
        root->Stop();
        c.change(*burst, expected, made);
        root->Play();
        // Each system still there plays when it stands in the burst's tree now, and only then.
        for (const auto& ref : made) {
            if (!ref) continue;
            const bool inTree = std::find(expected.begin(), expected.end(), ref.Get()) != expected.end();
            EXPECT_EQ(ref->isPlaying(), inTree) << ref->name();
        }
        EXPECT_EQ(burst->GetComponentsInChildren<plat::ParticleSystem>(true), expected);

        // A copy made now plays its own systems only.
        root->Stop();
        // The original was stopped just before, so if one of its systems is playing after this,
        // the copy's Play reached out of its own tree.
        plat::GameObject* copy = plat::Instantiate(burst);
        copy->GetComponent<plat::ParticleSystem>()->Play();
        for (auto* ps : expected) EXPECT_FALSE(ps->isPlaying());
        const Systems copies = copy->GetComponentsInChildren<plat::ParticleSystem>(true);
        // The count matters for the loop below, which would pass without checking anything if the
        // copy had no systems.
        EXPECT_EQ(copies.size(), expected.size());
        for (auto* ps : copies) EXPECT_TRUE(ps->isPlaying());
    }
}
