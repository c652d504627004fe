// Orientation adapters: the orientation rule, registration, the change sequence's order, and what each adapter
// writes.

#include "framework/adapt/Adapters.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// One list is shared by the probes of every test in the process, so SetUp has to clear it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records the change sequence's calls.
class ProbeAdapt final : public AdaptBase<int, plat::Transform> {
public:
    std::string tag;
    void OnChange() override {
        // Logged before the base call, because the base's OnChange is what leads to ApplyConfig.
        // Without that call the configuration would not be applied and no Apply entry would
        // follow.
        Calls().push_back(tag + ".OnChange");
        AdaptBase::OnChange();
    }
    void OnLandscape() override { Calls().push_back(tag + ".OnLandscape"); }
    void OnPortrait() override { Calls().push_back(tag + ".OnPortrait"); }

protected:
    // The number tells which configuration was used: probes carry 1 for portrait and 2 for
    // landscape.
    void ApplyConfig(const int& c) override { Calls().push_back(tag + ".Apply" + std::to_string(c)); }
};

class AdaptersTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Engine::Reset();
        plat::Screen::Reset();
        Calls().clear();
        // The watcher has to exist before an adapter wakes, since an adapter that finds none
        // applies nothing. It comes after the resets so that it belongs to the fresh engine.
        watcher = plat::GameObject::Create("Adapt")->AddComponent<AdaptManager>();
    }
    void TearDown() override {
        plat::Engine::Reset();
        plat::Screen::Reset();
    }
    // An adapter made inactive, configured, then woken (as a template copy does).
    template <class A, class F> A* Make(F configure, plat::GameObject* object = nullptr) {
        if (object == nullptr) object = plat::CreateUIObject("Target");
        // Adding a component to an active object would wake it at once, before `configure` had
        // filled in its settings. This also holds for an object passed in by the caller, which is
        // switched off first.
        object->SetActive(false);
        A* adapter = object->AddComponent<A>();
        configure(*adapter);
        // Waking registers the adapter, and the watcher applies the current orientation right
        // away, so the effects can be checked as soon as Make returns.
        object->SetActive(true);
        return adapter;
    }
    ProbeAdapt* Probe(const std::string& tag) {
        return Make<ProbeAdapt>([&](ProbeAdapt& p) {
            p.tag = tag;
            p.PortraitConfig = 1;
            p.LandscapeConfig = 2;
        });
    }

    AdaptManager* watcher = nullptr;
};

} // namespace

TEST_F(AdaptersTest, LandscapeIsStrictlyWiderThanHigh) {
    // The square case fixes the boundary: 1000 is not greater than 1000, so equal sides count as
    // portrait.
    const std::tuple<int, int, bool> cases[] = {{1080, 1920, false}, {1920, 1080, true}, {1000, 1000, false}};
    for (const auto& [w, h, landscape] : cases) {
        plat::Screen::SetResolution(w, h);
        EXPECT_EQ(AdaptManager::IsLandscape(), landscape) << w << "x" << h;
    }
}

TEST_F(AdaptersTest, TurningAppliesEveryAdapterBeforeAnyHearsTheOrientation) {
    Probe("a");
    Probe("b");
    // On registration an adapter goes through its whole sequence alone, so a's entries end before
    // b's begin. The reset screen is portrait, hence Apply1.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.OnChange", "a.Apply1", "a.OnPortrait", "b.OnChange", "b.Apply1",
                                                 "b.OnPortrait"}));
    Calls().clear();
    plat::Screen::SetResolution(1920, 1080);
    plat::Engine::Current().Tick();
    // A turn runs in two passes: both adapters apply their configuration, then both hear the
    // orientation. A handler can thus rely on the other adapters having been applied already.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.OnChange", "a.Apply2", "b.OnChange", "b.Apply2", "a.OnLandscape",
                                                 "b.OnLandscape"}));
    Calls().clear();
    plat::Engine::Current().Tick();
    EXPECT_TRUE(Calls().empty()) << "nothing while the shape stays";
}

TEST_F(AdaptersTest, RegistrationIsOnceAndEndsWithTheAdapter) {
    ProbeAdapt* a = Probe("a");
    // Drops what the probe logged when it woke, so that anything left afterwards comes from the
    // second Register call.
    Calls().clear();
    watcher->Register(a);
    EXPECT_TRUE(Calls().empty()) << "registering twice applies once";
    EXPECT_EQ(watcher->registeredCount(), 1);
    // Destroying the adapter takes it off the watcher's list, so a later turn does not reach a
    // destroyed object.
    plat::DestroyImmediate(a->gameObject());
    EXPECT_EQ(watcher->registeredCount(), 0);
}

TEST_F(AdaptersTest, WithoutAWatcherAnAdapterKeepsItsAuthoredState) {
    // From here `watcher` points to a destroyed component, so the test asks Instance() instead.
    plat::DestroyImmediate(watcher->gameObject());
    ASSERT_EQ(AdaptManager::Instance(), nullptr);
    Probe("lonely");
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AdaptersTest, AMissingConfigurationLeavesTheComponentAlone) {
    auto* probe = Make<ProbeAdapt>([](ProbeAdapt& p) {
        p.tag = "p";
        p.LandscapeConfig = 2;
    });
    // The screen is portrait and only the landscape settings exist, so nothing is applied, yet the
    // change and the orientation are still announced.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p.OnChange", "p.OnPortrait"}));
    Calls().clear();
    // Applies the landscape settings directly on a portrait screen; neither OnChange nor
    // OnLandscape is called.
    probe->ApplyLandscapeConfig();
    EXPECT_EQ(Calls(), std::vector<std::string>{"p.Apply2"}) << "previews apply whatever the shape";
}

TEST_F(AdaptersTest, RectTransformAdaptWritesPivotLastAndTouchesActiveOnlyWhenAsked) {
    RectTransformAdaptConfig portrait;
    portrait.anchorMin = {0.5f, 0.0f};
    portrait.anchorMax = {0.5f, 0.0f};
    portrait.sizeDelta = {200, 100};
    portrait.anchoredPosition = {0, 50, 7};
    portrait.pivot = {0.5f, 0.0f};
    // Has no effect while useIsActive is left at its default, so the first target stays active.
    // The second target gets the same settings with the flag on and is switched off.
    portrait.isActive = false;
    auto* root = plat::CreateUIObject("Root");
    root->AddComponent<plat::Canvas>();
    auto* target = plat::CreateUIObject("Target", root->transform());
    Make<RectTransformAdapt>([&](RectTransformAdapt& a) { a.PortraitConfig = portrait; }, target);
    EXPECT_TRUE(target->activeSelf()) << "useIsActive off";
    // The anchor lies at 0.5 of a 1080 wide canvas, x = 540, and the pivot at half the 200 width
    // puts the left edge at 440. With pivot y at 0 the bottom edge is the anchored height itself,
    // 50; a centred pivot would put it at 0.
    const plat::Rect r = plat::RectOf(target)->GetWorldRect();
    // Pivot after the anchored position: the bottom edge sits 50 above the anchor.
    EXPECT_FLOAT_EQ(r.x, 540 - 100);
    EXPECT_FLOAT_EQ(r.y, 50);
    EXPECT_EQ(plat::RectOf(target)->anchoredPosition(), plat::Vector2(0, 50));

    auto* other = plat::CreateUIObject("Other", root->transform());
    portrait.useIsActive = true;
    Make<RectTransformAdapt>([&](RectTransformAdapt& a) { a.PortraitConfig = portrait; }, other);
    EXPECT_FALSE(other->activeSelf());
}

TEST_F(AdaptersTest, TransformAdaptAlwaysSetsActiveAndCanHoldItsValues) {
    TransformAdaptConfig c;
    c.isActive = true;
    c.localPosition = {1, 2, 0};
    // With this on, the settings are written again during the frame, so the move to (9, 9) below
    // is undone by the next Tick.
    c.updateApply = true;
    auto* object = plat::GameObject::Create("T");
    Make<TransformAdapt>([&](TransformAdapt& a) { a.PortraitConfig = c; }, object);
    EXPECT_EQ(object->transform()->localPosition(), plat::Vector3(1, 2, 0));
    object->transform()->SetLocalPosition({9, 9, 0});
    plat::Engine::Current().Tick();
    EXPECT_EQ(object->transform()->localPosition(), plat::Vector3(1, 2, 0)) << "held after the frame's updates";

    auto* hidden = plat::GameObject::Create("H");
    // There is no flag to ask for here: isActive alone decides. Make switches the object on, and
    // applying the settings during that wake switches it off again.
    c.isActive = false;
    c.updateApply = false;
    Make<TransformAdapt>([&](TransformAdapt& a) { a.PortraitConfig = c; }, hidden);
    EXPECT_FALSE(hidden->activeSelf());
}

TEST_F(AdaptersTest, AnimatorAdaptSetsParametersByTypeAndSkipsWhatItCannotRead) {
    auto controller = std::make_shared<plat::AnimatorController>();
    controller->AddState("Idle").AddState("Wide");
    controller->AddParameter("count", plat::AnimatorParameterType::Int)
        .AddParameter("speed", plat::AnimatorParameterType::Float)
        .AddParameter("on", plat::AnimatorParameterType::Bool)
        .AddParameter("go", plat::AnimatorParameterType::Trigger)
        .AddParameter("later", plat::AnimatorParameterType::Int);
    auto* object = plat::GameObject::Create("A");
    object->SetActive(false);
    auto* animator = object->AddComponent<plat::Animator>();
    animator->SetController(controller);
    object->SetActive(true);
    // Capture must start before Make, because the entries are read and any complaints logged while
    // the adapter wakes.
    testing_support::LogCapture log;
    Make<AnimatorAdapt>(
        [](AnimatorAdapt& a) {
            // An entry reads type|name|value, with the type accepted in any of the letter cases
            // used here and no value needed for a trigger. "vector" is no known type and "x1" is
            // no integer, so both are logged and skipped, and the last entry still sets "later" to
            // 7. "Wide" names the state to play.
            a.PortraitConfig = AnimatorAdaptConfig{{"int|count|3", "Float|speed|1.5", "BOOL|on|True", "Trigger|go",
                                                    "vector|pos|1", "int|later|x1", "int|later|7"},
                                                   "Wide"};
        },
        object);
    EXPECT_EQ(animator->GetInteger("count"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.5f);
    EXPECT_TRUE(animator->GetBool("on"));
    EXPECT_EQ(animator->GetInteger("later"), 7) << "the entries after a bad one still apply";
    EXPECT_EQ(animator->GetCurrentStateName(), "Wide");
    EXPECT_TRUE(log.Contains("不支持的类型：vector"));
    EXPECT_TRUE(log.Contains("int|later|x1"));
}

TEST_F(AdaptersTest, ComponentAdaptersWriteAndCopyTheirSettings) {
    auto* object = plat::CreateUIObject("Grid");
    auto* grid = object->AddComponent<plat::GridLayoutGroup>();
    auto* scroll = object->AddComponent<plat::ScrollRect>();
    auto* camera = object->AddComponent<plat::Camera>();
    auto* canvas = object->AddComponent<plat::Canvas>();
    auto* scaler = object->AddComponent<plat::CanvasScaler>();
    (void)canvas;
    GridLayoutGroupAdaptConfig g;
    g.cellSize = {64, 32};
    g.constraint = plat::GridLayoutGroup::Constraint::FixedRowCount;
    g.constraintCount = 3;
    g.padding = plat::RectOffset{1, 2, 3, 4};
    Make<GridLayoutGroupAdapt>([&](GridLayoutGroupAdapt& a) { a.PortraitConfig = g; }, object);
    // The first value is vertical and the second horizontal, as the checks below show.
    Make<ScrollRectAdapt>([](ScrollRectAdapt& a) { a.PortraitConfig = ScrollRectConfig{true, false}; }, object);
    Make<CameraAdapt>([](CameraAdapt& a) { a.PortraitConfig = CameraAdaptConfig{9.5f}; }, object);
    // These settings end up on the CanvasScaler beside the canvas, as its reference resolution and
    // width-or-height match.
    Make<CanvasAdapt>([](CanvasAdapt& a) { a.PortraitConfig = CanvasAdaptConfig{{1080, 1920}, 1.0f}; }, object);
    EXPECT_EQ(grid->cellSize(), plat::Vector2(64, 32));
    EXPECT_EQ(grid->constraintCount(), 3);
    EXPECT_EQ(grid->padding(), (plat::RectOffset{1, 2, 3, 4}));
    EXPECT_FALSE(scroll->horizontal());
    EXPECT_TRUE(scroll->vertical());
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 9.5f);
    EXPECT_EQ(scaler->referenceResolution(), plat::Vector2(1080, 1920));
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 1.0f);

    auto* copier = object->GetComponent<GridLayoutGroupAdapt>();
    grid->SetCellSize({10, 10});
    // Reset copies the component's present settings into both configurations: it creates the
    // landscape one, which was not set, and replaces the portrait cell size of 64 by 32 with 10 by
    // 10.
    copier->Reset();
    ASSERT_TRUE(copier->LandscapeConfig.has_value());
    EXPECT_EQ(copier->LandscapeConfig->cellSize, plat::Vector2(10, 10));
    EXPECT_EQ(copier->PortraitConfig->cellSize, plat::Vector2(10, 10));
}

TEST_F(AdaptersTest, CallbackAdaptHandsItsTextToItsEvent) {
    std::vector<std::string> heard;
    auto* object = plat::GameObject::Create("C");
    object->SetActive(false);
    auto* adapt = object->AddComponent<CallbackAdapt>();
    adapt->PortraitConfig = CallbackAdaptConfig{"tall"};
    adapt->LandscapeConfig = CallbackAdaptConfig{"wide"};
    // The listener must be added before the object is activated, because waking on a portrait
    // screen already sends "tall". The later turn sends "wide", and neither text arrives twice.
    adapt->changeCallback.AddListener([&](const std::string& s) { heard.push_back(s); });
    object->SetActive(true);
    plat::Screen::SetResolution(1920, 1080);
    plat::Engine::Current().Tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"tall", "wide"}));
}
