// Scene objects: hierarchy and placement, look-ups, activity, Refs and deep copies.

#include "EngineTestSupport.h"

#include "platform/engine/Engine.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <unordered_set>
#include <vector>

using engine_test::Journal;
using engine_test::Recorder;

namespace {

// Compares each axis with an absolute tolerance of 1e-4, because turns go through sine and cosine
// and seldom land on round numbers. The checks are non-fatal, so one call can report several wrong
// axes, each with `what`.
void ExpectNear(plat::Vector3 a, plat::Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// A component that points at another part of its template.
class Link : public plat::Behaviour {
public:
    plat::Ref<plat::GameObject> target;
    plat::Ref<plat::GameObject> outside;
    int value = 0;
    // -1 means Awake has not run, 0 that it ran with an empty target, and 1 that it found a live
    // one.
    int awakeSawTarget = -1;
    void Awake() override { awakeSawTarget = target ? 1 : 0; }
    // Only `target` goes through the map. `outside` is left alone here, so the copy keeps whatever
    // handle it was given.
    void RemapReferences(const plat::CloneMap& map) override { target = map.Remap(target); }
};

} // namespace

TEST(Scene, WorldPlacementFollowsTheParents) {
    plat::Engine engine;
    auto* root = plat::GameObject::Create("root");
    root->transform()->SetLocalPosition({10, 0, 0});
    root->transform()->SetLocalScale({2, 2, 1});
    root->transform()->SetLocalEulerAngles({0, 0, 90});
    auto* child = plat::GameObject::Create("child", root->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    // Scale comes first, then the turn, then the offset: (1,0,0) becomes (2,0,0), turns to (0,2,0)
    // and moves to (10,2,0). Any other order gives a different point.
    ExpectNear(child->transform()->position(), {10, 2, 0}, "scaled by 2, turned 90 degrees, offset by 10");
    ExpectNear(child->transform()->lossyScale(), {2, 2, 1}, "lossy scale");
    ExpectNear(child->transform()->eulerAngles(), {0, 0, 90}, "world angles");

    // The same steps run backwards: (10,4,0) minus the parent's offset is (0,4,0), turning back by
    // 90 degrees gives (4,0,0), and dividing by the scale of 2 gives (2,0,0).
    child->transform()->SetPosition({10, 4, 0});
    ExpectNear(child->transform()->localPosition(), {2, 0, 0}, "world position set through the parent");
    ExpectNear(root->transform()->InverseTransformPoint(root->transform()->TransformPoint({3, 4, 5})), {3, 4, 5},
               "a point there and back");
}

TEST(Scene, ReparentingKeepsWorldPlacementOrLocalPlacementAsAsked) {
    plat::Engine engine;
    auto* a = plat::GameObject::Create("a");
    a->transform()->SetLocalPosition({5, 5, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    auto* item = plat::GameObject::Create("item");
    item->transform()->SetLocalPosition({1, 1, 0});
    // With no second argument the world placement is kept and the local one is recomputed: (1 - 5)
    // / 2 = -2 on x and y. The local scale has to become 0.5 for the world scale to stay 1.
    item->transform()->SetParent(a->transform());
    ExpectNear(item->transform()->position(), {1, 1, 0}, "world position kept");
    ExpectNear(item->transform()->lossyScale(), {1, 1, 1}, "world scale kept");
    ExpectNear(item->transform()->localPosition(), {-2, -2, 0}, "local = (world - parent) / parent scale");

    // Passing false does the reverse: the local numbers stay as they are and the world position
    // follows from them. With no parent left, the item now stands at (-2,-2,0) instead of (1,1,0).
    item->transform()->SetParent(nullptr, false);
    ExpectNear(item->transform()->localPosition(), {-2, -2, 0}, "local kept");
    EXPECT_EQ(item->transform()->parent(), nullptr);

    testing_support::LogCapture log;
    // A transform counts as part of its own subtree, so this request is refused with a log message
    // and the parent stays as it was. The capture has to exist before the call to catch that
    // message.
    a->transform()->SetParent(a->transform());
    EXPECT_TRUE(log.Contains("cannot become a child of its own subtree"));
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST(Scene, SiblingOrderAndPathLookups) {
    plat::Engine engine;
    auto* root = plat::GameObject::Create("Canvas");
    auto* x = plat::GameObject::Create("x", root->transform());
    auto* y = plat::GameObject::Create("y", root->transform());
    auto* z = plat::GameObject::Create("z", y->transform());
    EXPECT_EQ(y->transform()->GetSiblingIndex(), 1);
    // Moving `y` to the front pushes `x` from index 0 to 1. The sibling indices stay contiguous.
    y->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), y->transform());
    EXPECT_EQ(x->transform()->GetSiblingIndex(), 1);
    // A transform path starts below the transform it is asked on, so "Canvas" is left out here.
    // The global look-up below takes either a path that starts at the root object's name or a bare
    // name at any depth.
    EXPECT_EQ(root->transform()->Find("y/z"), z->transform());
    EXPECT_EQ(root->transform()->Find("y/missing"), nullptr);
    EXPECT_EQ(plat::GameObject::Find("Canvas/y/z"), z);
    EXPECT_EQ(plat::GameObject::Find("z"), z);
    // Only `y` has its own flag cleared. `z` keeps activeSelf but loses activeInHierarchy, and the
    // global Find goes by the latter.
    y->SetActive(false);
    EXPECT_EQ(plat::GameObject::Find("z"), nullptr) << "Find skips inactive objects";
    EXPECT_EQ(root->transform()->Find("y/z"), z->transform()) << "a transform path includes inactive ones";
    EXPECT_TRUE(z->activeSelf());
    EXPECT_FALSE(z->activeInHierarchy());
}

TEST(Scene, TagsAndComponentLookups) {
    // The journal is declared before the engine, so it is destroyed after it. The recorders hold
    // its address and must not outlive it.
    Journal j;
    plat::Engine engine;
    auto* root = plat::GameObject::Create("root");
    auto* a = plat::GameObject::Create("a", root->transform());
    auto* b = plat::GameObject::Create("b", root->transform());
    a->SetTag("Block");
    b->SetTag("Block");
    auto* ra = a->AddComponent<Recorder>(&j);
    auto* rb = b->AddComponent<Recorder>(&j);
    // Both children carry the tag, and the single look-up gives the first of them.
    EXPECT_EQ(plat::GameObject::FindWithTag("Block"), a);
    EXPECT_EQ(plat::GameObject::FindGameObjectsWithTag("Block").size(), 2u);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), ra);
    // The search upwards starts at the component's own object, so it finds the transform of `a`
    // and not that of `root`.
    EXPECT_EQ(ra->GetComponentInParent<plat::Transform>(), a->transform());
    // With `a` off, the default look-ups pass over it and `rb` becomes the first match. Passing
    // true brings inactive objects back in, and `ra` is first again.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rb);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(plat::FindObjectOfType<Recorder>(), rb);
    EXPECT_EQ(plat::FindObjectOfType<Recorder>(true), ra);
}

TEST(Scene, DeactivatingAParentNotifiesTheWholeSubtreeOnce) {
    Journal j;
    plat::Engine engine;
    auto* root = plat::GameObject::Create("root");
    auto* child = plat::GameObject::Create("child", root->transform());
    auto* off = plat::GameObject::Create("off", root->transform());
    child->AddComponent<Recorder>(&j);
    off->AddComponent<Recorder>(&j);
    // `off` is switched off by itself before the journal is cleared. From here on it is already
    // inactive, so changes to `root` make no difference to it and it must hear nothing.
    off->SetActive(false);
    j.clear();
    root->SetActive(false);
    // Setting the state an object already has is not a change, so no second OnDisable may appear.
    root->SetActive(false);
    EXPECT_EQ(j, (Journal{"child.OnDisable"}));
    j.clear();
    root->SetActive(true);
    EXPECT_EQ(j, (Journal{"child.OnEnable"}));
    // Its parent is active again, so clearing the object's own flag was the last thing keeping it
    // asleep. It hears OnEnable now and not when `root` came back.
    off->SetActive(true);
    EXPECT_EQ(j, (Journal{"child.OnEnable", "off.OnEnable"}));
}

TEST(Scene, RefsAreCheapHandlesThatCompareByTarget) {
    plat::Engine engine;
    auto* go = plat::GameObject::Create("a");
    const plat::Ref<plat::GameObject> one(go);
    const plat::Ref<plat::GameObject> two(go);
    // A handle to a derived type converts to a handle to its base without a cast. The way back
    // needs RefCast, which checks the real type and gives an empty handle on a mismatch.
    const plat::Ref<plat::Object> base = one;
    EXPECT_EQ(one, two);
    EXPECT_EQ(std::hash<plat::Ref<plat::GameObject>>()(one), std::hash<plat::Ref<plat::GameObject>>()(two));
    EXPECT_EQ(base.Get(), go);
    EXPECT_EQ(plat::RefCast<plat::GameObject>(base).Get(), go);
    EXPECT_EQ(plat::RefCast<plat::Transform>(base), nullptr);
    plat::DestroyImmediate(go);
    // Two handles are compared by which object they were made for, while a comparison with nullptr
    // asks whether that object still exists. After the destruction both hold at once: the handles
    // equal each other and also equal nullptr.
    EXPECT_EQ(one, two) << "still the same handle after the target went";
    EXPECT_EQ(one, nullptr);
    EXPECT_FALSE(base);
    // Equal handles must also hash alike once their target is gone, or the set would end up with
    // two entries for one object.
    std::unordered_set<plat::Ref<plat::GameObject>> set{one, two};
    EXPECT_EQ(set.size(), 1u);
}

TEST(Scene, InstantiateCopiesTheTreeAndPointsInnerHandlesAtTheCopies) {
    plat::Engine engine;
    auto* outside = plat::GameObject::Create("outside");
    auto* tmpl = plat::GameObject::Create("Popup");
    tmpl->SetTag("Panel");
    tmpl->transform()->SetLocalPosition({1, 2, 3});
    auto* close = plat::GameObject::Create("close", tmpl->transform());
    auto* hidden = plat::GameObject::Create("hidden", tmpl->transform());
    hidden->SetActive(false);
    auto* link = tmpl->AddComponent<Link>();
    // The target is filled in only after AddComponent returns, so a 1 found in the copy cannot be
    // inherited from an Awake that ran inside that call.
    link->target = close;
    link->outside = outside;
    link->value = 7;
    auto* parent = plat::GameObject::Create("Canvas");

    // Given a component, Instantiate copies the whole object that owns it, children included, and
    // returns the matching component of the copy. The caller reaches the new object through
    // gameObject().
    Link* copyLink = plat::Instantiate(link, parent->transform());
    ASSERT_NE(copyLink, nullptr);
    plat::GameObject* copy = copyLink->gameObject();
    EXPECT_EQ(copy->name(), "Popup(Clone)");
    EXPECT_EQ(copy->tag(), "Panel");
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->localPosition(), (plat::Vector3{1, 2, 3}));
    ASSERT_EQ(copy->transform()->childCount(), 2);
    plat::Transform* copiedClose = copy->transform()->Find("close");
    ASSERT_NE(copiedClose, nullptr);
    EXPECT_NE(copiedClose, close->transform());
    // The copy starts out with the template's handles, and RemapReferences then swaps those to
    // copied objects. Without that step, this handle would still lead to the template's own child.
    EXPECT_EQ(copyLink->target.Get(), copiedClose->gameObject()) << "a handle inside the tree points at the copy";
    EXPECT_EQ(copyLink->outside.Get(), outside) << "a handle outside the tree is kept";
    EXPECT_EQ(copyLink->value, 7);
    EXPECT_EQ(copyLink->awakeSawTarget, 1) << "Awake runs after the handles are remapped";
    // The inactive child is copied too and keeps its own flag. The path look-up can find it
    // because transform paths include inactive objects.
    EXPECT_FALSE(copy->transform()->Find("hidden")->gameObject()->activeSelf());
    EXPECT_EQ(link->target.Get(), close) << "the template is untouched";
}

TEST(Scene, AnInactiveTemplateCopiesAsleep) {
    Journal j;
    plat::Engine engine;
    auto* tmpl = plat::GameObject::Create("t");
    tmpl->SetActive(false);
    // On an inactive object AddComponent runs no hooks, so neither the template nor its copy has
    // written anything by the time the journal is checked.
    tmpl->AddComponent<Recorder>(&j);
    auto* copy = plat::Instantiate(tmpl);
    EXPECT_TRUE(j.empty());
    copy->SetActive(true);
    // Awake is put off until the first activation and comes before OnEnable. The names in the
    // journal show that only the copy woke up, not the template.
    EXPECT_EQ(j, (Journal{"t(Clone).Awake", "t(Clone).OnEnable"}));
}

TEST(Scene, UnloadSceneKeepsOnlyObjectsMarkedToSurvive) {
    plat::Engine engine;
    auto* keep = plat::GameObject::Create("keep");
    auto* child = plat::GameObject::Create("child", keep->transform());
    plat::DontDestroyOnLoad(child); // marks its root
    // A Ref is used because the object is about to be destroyed: the handle then tests false,
    // where a raw pointer would dangle.
    const plat::Ref<plat::GameObject> gone(plat::GameObject::Create("gone"));
    engine.UnloadScene();
    EXPECT_FALSE(gone);
    EXPECT_EQ(plat::GameObject::Find("keep"), keep);
    // The two survivors are `keep` and `child`. Marking the child saved its whole tree, not only
    // the object that was passed in.
    EXPECT_EQ(engine.ObjectCount(), 2u);
}

TEST(Scene, ADerivedTransformReplacesThePlainOne) {
    plat::Engine engine;
    struct Rect : plat::Transform {
        float width = 0;
    };
    auto* parent = plat::GameObject::Create("parent");
    auto* go = plat::GameObject::Create("go", parent->transform());
    auto* child = plat::GameObject::Create("child", go->transform());
    go->transform()->SetLocalPosition({4, 0, 0});
    // An object has one transform, so adding a derived one takes the place of the plain one. It
    // takes over the parent, the place among the siblings, the children and the local position,
    // and links in both directions must lead to the new component.
    auto* rect = go->AddComponent<Rect>();
    EXPECT_EQ(go->transform(), rect);
    EXPECT_EQ(rect->parent(), parent->transform());
    EXPECT_EQ(parent->transform()->GetChild(0), rect);
    EXPECT_EQ(child->transform()->parent(), rect);
    EXPECT_EQ(rect->localPosition(), (plat::Vector3{4, 0, 0}));
    rect->width = 3;
    auto* copy = plat::Instantiate(go);
    // The cast shows that the copy has the derived type and not a plain Transform. The width of 3
    // shows that fields added by the derived type are copied as well.
    auto* copiedRect = dynamic_cast<Rect*>(copy->transform());
    ASSERT_NE(copiedRect, nullptr);
    EXPECT_EQ(copiedRect->width, 3);
}

TEST(Scene, MovingUnderAnInactiveParentPutsTheObjectToSleep) {
    Journal j;
    plat::Engine engine;
    auto* shelf = plat::GameObject::Create("shelf");
    shelf->SetActive(false);
    auto* item = plat::GameObject::Create("item");
    item->AddComponent<Recorder>(&j);
    j.clear();
    // Moving changes no flag on the item itself; its effective state follows from its new
    // ancestors. It hears OnDisable here and OnEnable when it goes back to the top level, one hook
    // for each move.
    item->transform()->SetParent(shelf->transform());
    EXPECT_FALSE(item->activeInHierarchy());
    item->transform()->SetParent(nullptr);
    EXPECT_TRUE(item->activeInHierarchy());
    EXPECT_EQ(j, (Journal{"item.OnDisable", "item.OnEnable"}));
}

TEST(Scene, HooksThatTurnOtherObjectsOnAndOffAreHeardInOrder) {
    // Each hook flips another object while the change that called it is still being carried out.
    struct Flipper : Recorder {
        using Recorder::Recorder;
        plat::GameObject* onDisable = nullptr;
        plat::GameObject* onEnable = nullptr;
        void OnDisable() override {
            // The entry is written before the other object is flipped, so the journal shows the
            // cause ahead of its effects.
            Recorder::OnDisable();
            if (onDisable) onDisable->SetActive(!onDisable->activeSelf());
        }
        void OnEnable() override {
            Recorder::OnEnable();
            if (onEnable) onEnable->SetActive(!onEnable->activeSelf());
        }
    };
    Journal j;
    plat::Engine engine;
    auto* root = plat::GameObject::Create("root");
    auto* a = plat::GameObject::Create("a", root->transform());
    auto* b = plat::GameObject::Create("b", root->transform());
    auto* other = plat::GameObject::Create("other");
    auto* third = plat::GameObject::Create("third", other->transform());
    auto* fa = a->AddComponent<Flipper>(&j);
    b->AddComponent<Recorder>(&j);
    auto* fo = other->AddComponent<Flipper>(&j);
    third->AddComponent<Recorder>(&j);
    // The hook targets are still null here, so switching `other` off flips nothing else. They are
    // set up afterwards.
    other->SetActive(false);
    fa->onDisable = other; // turns `other` (and `third`) on in the middle of `root` going off
    fo->onEnable = b;      // and `other` turns `b` off, which `root` has already done: `b` hears it once
    j.clear();
    root->SetActive(false);
    // The nested change is finished before the outer one goes on: `third` hears OnEnable before
    // `b` hears its OnDisable. `b` is flipped while its turn in the outer change is still pending,
    // and that must not give it a second OnDisable.
    EXPECT_EQ(j, (Journal{"a.OnDisable", "other.OnEnable", "third.OnEnable", "b.OnDisable"}));
    EXPECT_TRUE(other->activeInHierarchy());
    EXPECT_TRUE(third->activeInHierarchy());
    EXPECT_FALSE(b->activeSelf());
    // Both hooks are cleared so that the way back runs only the new flip. `b` keeps its own flag
    // off from the first half, which is why it has no OnEnable when `root` returns.
    fa->onDisable = nullptr;
    fo->onEnable = nullptr;
    fa->onEnable = other; // turns `other` off while `root` comes back
    j.clear();
    root->SetActive(true);
    EXPECT_EQ(j, (Journal{"a.OnEnable", "other.OnDisable", "third.OnDisable"}));
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_FALSE(third->activeInHierarchy());
}

// A hook that destroys behaviours still waiting for their turn in the same change: they are passed over, the rest
// hear their hooks in order, and the destroyed ones hear their last hooks from their own destruction.
TEST(Scene, BehavioursDestroyedByAnotherHookOfTheSameChangeArePassedOver) {
    struct Killer : Recorder {
        using Recorder::Recorder;
        std::function<void()> onDisable, onEnable;
        void OnDisable() override {
            Recorder::OnDisable();
            if (onDisable) onDisable();
        }
        void OnEnable() override {
            Recorder::OnEnable();
            if (onEnable) onEnable();
        }
    };
    // One row of the table: `arm` installs the killing hook on a freshly built tree, and
    // `expected` is the full journal of the change that follows.
    struct Case {
        const char* name;
        bool turningOff; // the change: the root off, or back on
        std::function<void(plat::GameObject& root, Killer& killer)> arm;
        Journal expected;
    };
    const auto find = [](plat::GameObject* root, const char* path) {
        return root->transform()->Find(path)->gameObject();
    };
    const std::vector<Case> cases = {
        {"a later sibling's behaviour, while turning off", true,
         [&](plat::GameObject& root, Killer& k) {
             // The hook runs after `arm` has returned, so it holds the root's address by value.
             // `find` can be captured by reference because it lives as long as the test body. Only
             // the component of `b` goes here, so `deep` still gets its hook from the walk.
             k.onDisable = [&find, r = &root] { plat::DestroyImmediate(find(r, "b")->GetComponent<Recorder>()); };
         },
         {"a.OnDisable", "b.OnDisable", "b.OnDestroy", "deep.OnDisable", "c.OnDisable"}},
        {"a later sibling object, while turning off", true,
         [&](plat::GameObject& root, Killer& k) {
             // Destroying the whole object takes `deep` along. Every OnDisable in the destroyed
             // tree comes before the first OnDestroy, and the walk then carries on with `c`.
             k.onDisable = [&find, r = &root] { plat::DestroyImmediate(find(r, "b")); };
         },
         {"a.OnDisable", "b.OnDisable", "deep.OnDisable", "b.OnDestroy", "deep.OnDestroy", "c.OnDisable"}},
        {"an object further down, while turning on", false,
         [&](plat::GameObject& root, Killer& k) {
             // `deep` has not had its OnEnable yet, so its destruction gives it OnDestroy alone,
             // with no OnDisable to match.
             k.onEnable = [&find, r = &root] { plat::DestroyImmediate(find(r, "b/deep")); };
         },
         {"a.OnEnable", "deep.OnDestroy", "b.OnEnable", "c.OnEnable"}},
        {"its own object with the rest of the tree, while turning on", false,
         [](plat::GameObject& root, Killer& k) { k.onEnable = [r = &root] { plat::DestroyImmediate(r); }; },
         {"a.OnEnable", "a.OnDisable", "a.OnDestroy", "b.OnDestroy", "deep.OnDestroy", "c.OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        plat::Engine engine;
        auto* root = plat::GameObject::Create("root");
        auto* killer = plat::GameObject::Create("a", root->transform())->AddComponent<Killer>(&j);
        auto* b = plat::GameObject::Create("b", root->transform());
        b->AddComponent<Recorder>(&j);
        plat::GameObject::Create("deep", b->transform())->AddComponent<Recorder>(&j);
        plat::GameObject::Create("c", root->transform())->AddComponent<Recorder>(&j);
        // A change that turns the root on needs it off first. This happens before the hook is
        // armed, and the entries it writes are cleared below.
        if (!c.turningOff) root->SetActive(false);
        c.arm(*root, *killer);
        j.clear();
        root->SetActive(!c.turningOff);
        // Only the journal is read after the change, because the last case destroys the root and
        // the killer during the call. In that case `a` is the only one that was enabled, so it is
        // the only one with an OnDisable.
        EXPECT_EQ(j, c.expected);
    }
}

// Placement through a chain that mixes plain levels (offset only) with scaled and turned ones gives, to the bit,
// what the level-by-level formula gives: scale, then turn about z, then offset, from the object up to the root.
TEST(Scene, PlacementThroughMixedChainsFollowsTheFormulaExactly) {
    struct Level {
        plat::Vector3 position, scale, euler;
    };
    const Level plain{{3.25f, -1.5f, 0.0f}, {1, 1, 1}, {0, 0, 0}};
    const Level turned{{-0.7f, 2.1f, 0.3f}, {1.5f, 0.75f, 1}, {0, 0, 33.0f}};
    const Level scaled{{0.1f, 0.2f, 0.0f}, {2, 2, 0.5f}, {10, 20, 0}}; // x and y angles are data only
    // Cosine of -90 degrees is not exactly zero in float, so this level leaves a rounding residue
    // that both sides must share.
    const Level flipped{{0, 0, 0}, {-1, 1, 1}, {0, 0, -90.0f}};
    // Each chain is listed from the root to the innermost level.
    const std::vector<std::vector<Level>> chains = {
        {plain, plain, plain}, {plain, turned, plain}, {turned, plain, scaled}, {flipped, plain, turned, plain},
        {scaled, scaled}, {plain}, {turned}};
    const auto rotate = [](plat::Vector3 v, float degrees) {
        if (degrees == 0.0f) return v;
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        // Both results are computed from the old x and y. Updating one axis in place first would
        // spoil the other.
        return plat::Vector3{v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r), v.z};
    };
    // A zero scale has no inverse, so that axis is taken as 0 instead of infinity or NaN.
    const auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    for (size_t n = 0; n < chains.size(); ++n) {
        SCOPED_TRACE("chain " + std::to_string(n));
        plat::Engine engine;
        plat::Transform* t = nullptr;
        for (const Level& level : chains[n]) {
            // `t` is null on the first pass, which makes a root. After that each new object
            // becomes a child of the previous one, and `t` ends at the innermost level.
            t = plat::GameObject::Create("level", t)->transform();
            t->SetLocalPosition(level.position);
            t->SetLocalScale(level.scale);
            t->SetLocalEulerAngles(level.euler);
        }
        const plat::Vector3 local{0.6f, -2.4f, 1.2f};
        // For the chain of two scaled levels, x goes 0.6 * 2 + 0.1 = 1.3 and then 1.3 * 2 + 0.1 =
        // 2.7. Their x and y angles have no effect on the result.
        plat::Vector3 world = local; // from the innermost level outwards
        for (auto it = chains[n].rbegin(); it != chains[n].rend(); ++it)
            world = rotate(plat::Vector3::Scale(world, it->scale), it->euler.z) + it->position;
        const plat::Vector3 there = t->TransformPoint(local);
        // No tolerance is allowed, so the engine has to round in the same places as the formula. A
        // rearranged but mathematically equal calculation can fail here.
        EXPECT_EQ(there.x, world.x);
        EXPECT_EQ(there.y, world.y);
        EXPECT_EQ(there.z, world.z);
        // The inverse undoes each level in the opposite order: offset, turn, scale. The result is
        // compared with `back` and not with `local`, since rounding may keep the round trip from
        // returning to the exact starting point.
        plat::Vector3 back = world; // from the root inwards
        for (const Level& level : chains[n]) {
            const plat::Vector3 p = rotate(back - level.position, -level.euler.z);
            back = {div(p.x, level.scale.x), div(p.y, level.scale.y), div(p.z, level.scale.z)};
        }
        const plat::Vector3 inverse = t->InverseTransformPoint(world);
        EXPECT_EQ(inverse.x, back.x);
        EXPECT_EQ(inverse.y, back.y);
        EXPECT_EQ(inverse.z, back.z);
    }
}
