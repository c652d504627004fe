// The SDK view stack: direct views stacked by order, queued views one at a time, template caching, and the
// view-count reports.

#include "framework/TWView.h"
#include "ResourceTestSupport.h"
#include "framework/ports/fakes/FakeUIRootEvents.h"
#include "platform/assets/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using game::ViewStatus;

namespace {

class TestView final : public game::TWView<TestView> {
public:
    // One string serves three uses: the name the component is registered under, the name of the
    // view's object, and the last part of its template path, here UIViews/TestView.
    static constexpr const char* kClassName = "TestView";
};
class OtherView final : public game::TWView<OtherView> {
public:
    static constexpr const char* kClassName = "OtherView";
};
class CachedView final : public game::TWView<CachedView> {
public:
    static constexpr const char* kClassName = "CachedView";
};
// Left out of RegisterViews and has no template, so asking for it exercises the "no such template"
// path.
class MissingView final : public game::TWView<MissingView> {
public:
    static constexpr const char* kClassName = "MissingView";
};
// Its template exists but carries no such component.
class EmptyView final : public game::TWView<EmptyView> {
public:
    static constexpr const char* kClassName = "EmptyView";
};

// The reader takes both flags from the template's JSON and falls back to false when a key is
// absent. Whether a view is cached is therefore decided by template data, not by the C++ class.
template <class V> void RegisterView() {
    plat::ComponentRegistry::Register<V>(V::kClassName, [](V& v, const plat::Json& p, plat::TemplateContext&) {
        v.m_cache = p.value("m_cache", false);
        v.m_safeRender = p.value("m_safeRender", false);
    });
}

void RegisterViews() {
    RegisterView<TestView>();
    RegisterView<OtherView>();
    RegisterView<CachedView>();
}

class TWViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::ComponentRegistry::AddInstaller(&RegisterViews);
        events = std::make_shared<game::FakeUIRootEvents>();
        game::UIRootEvents::Install(events);
        auto* obj = plat::CreateUIObject("RewardUIRoot");
        root = obj->AddComponent<game::RewardUIRoot>();
        // A view's canvas order is counted up from this base, so the first open view sits at 1001
        // and the second at 1002.
        root->m_baseSortOrder = 1000;
    }
    void TearDown() override { game::UIRootEvents::Reset(); }
    // A status callback that records into `log` under `tag`.
    game::OnViewStatusChanged Recorder(const std::string& tag) {
        // The tag is copied but `this` is not owned, so the callback must not run after the
        // fixture is gone. The status is stored as its number: opening "a" records "a:0" and
        // closing it records "a:3".
        return [this, tag](ViewStatus s) { statuses.push_back(tag + ":" + std::to_string(static_cast<int>(s))); };
    }
    int Order(game::iView* v) { return v->Context()->GetComponent<plat::Canvas>()->sortingOrder(); }

    testing_support::PackedGameAssets assets;
    std::shared_ptr<game::FakeUIRootEvents> events;
    game::RewardUIRoot* root = nullptr;
    std::vector<std::string> statuses;
};

using Updates = std::vector<std::pair<std::string, int>>;

} // namespace

TEST_F(TWViewTest, DirectViewsStackAboveTheBaseOrder) {
    EXPECT_EQ(game::RewardUIRoot::Instance(), root);
    TestView* a = root->AddView<TestView>(Recorder("a"));
    OtherView* b = root->AddView<OtherView>(Recorder("b"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Order(a), 1001);
    EXPECT_EQ(Order(b), 1002);
    EXPECT_EQ(a->SerialId(), 1u);
    EXPECT_EQ(b->SerialId(), 2u);
    EXPECT_EQ(a->Depth(), 0) << "the order lives on the canvas";
    EXPECT_EQ(a->Context()->name(), "TestView");
    EXPECT_EQ(a->transform()->parent(), root->transform());
    EXPECT_EQ(root->ChildrenCount(), 2);
    // A report carries the root's name and the number of open views after the change: 1, then 2,
    // then 1 again once `a` closes.
    EXPECT_EQ(events->updates, (Updates{{"RewardUIRoot", 1}, {"RewardUIRoot", 2}}));
    EXPECT_EQ(statuses, (std::vector<std::string>{"a:0", "b:0"}));

    // The reference turns false when the object is destroyed. Status and count are checked
    // straight after Close, the object itself only after a Tick has let the frame finish.
    plat::Ref<plat::GameObject> aObj(a->Context());
    a->Close();
    EXPECT_EQ(statuses.back(), "a:3");
    EXPECT_EQ(events->updates.back(), (std::pair<std::string, int>{"RewardUIRoot", 1}));
    plat::Engine::Current().Tick();
    EXPECT_FALSE(aObj);
    EXPECT_GE(plat::Resources::unloadUnusedCalls(), 1);
}

TEST_F(TWViewTest, QueuedViewsShowOneAtATime) {
    std::vector<std::string> shown;
    root->AddQueueView<TestView>([&](game::iView* v) { shown.push_back(v->Context()->name()); }, Recorder("q1"));
    root->AddQueueView<OtherView>([&](game::iView* v) { shown.push_back(v->Context()->name()); }, Recorder("q2"));
    EXPECT_EQ(shown, std::vector<std::string>{"TestView"});
    EXPECT_EQ(root->ChildrenCount(), 1);
    // The view on show keeps its place in the queue until it closes, so the size is 2 although
    // only one view exists. The waiting entry already holds serial 2.
    ASSERT_EQ(root->queue().size(), 2u);
    EXPECT_EQ(root->queue()[1].serialId, 2u);

    // Close takes the head off the queue and shows the next view within the same call; no Tick is
    // needed in between.
    root->GetComponentInChildren<TestView>()->Close();
    EXPECT_EQ(shown, (std::vector<std::string>{"TestView", "OtherView"}));
    auto* other = root->GetComponentInChildren<OtherView>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->SerialId(), 2u);
    // The closed view no longer counts towards the order, so the second view gets 1001 again, not
    // 1002.
    EXPECT_EQ(Order(other), 1001);
    other->Close();
    EXPECT_TRUE(root->queue().empty());
    EXPECT_EQ(events->updates.back().second, 0);
    // The first view's closing status comes before the second view's opening one, so the two are
    // never reported open together.
    EXPECT_EQ(statuses, (std::vector<std::string>{"q1:0", "q1:3", "q2:0", "q2:3"}));
}

TEST_F(TWViewTest, ADirectViewClosedBesideAQueueLeavesTheQueueAlone) {
    root->AddQueueView<TestView>({}, {});
    root->AddQueueView<OtherView>({}, {});
    // This view has the same class as the queued one on show; only its serial, 3 against 1, tells
    // them apart. Matching by class on close would wrongly move the queue on.
    TestView* direct = root->AddView<TestView>({});
    EXPECT_EQ(direct->SerialId(), 3u) << "serials are shared by direct and queued views";
    direct->Close();
    EXPECT_EQ(root->queue().size(), 2u);
    EXPECT_EQ(root->ChildrenCount(), 1);
}

TEST_F(TWViewTest, OnlyCachedTemplatesAreKeptAfterTheirViewCloses) {
    root->AddView<TestView>({})->Close();
    EXPECT_FALSE(root->IsRemembered("UIViews/TestView"));
    root->AddView<CachedView>({})->Close();
    EXPECT_TRUE(root->IsRemembered("UIViews/CachedView"));
    EXPECT_EQ(root->Load("UIViews/CachedView"), plat::Resources::Load<plat::Template>("UIViews/CachedView"));
}

TEST_F(TWViewTest, AQueuedViewThatCannotBeMadeIsReportedAndDropped) {
    testing_support::LogCapture log;
    std::vector<std::string> shown;
    auto record = [&](game::iView* v) { shown.push_back(v->Context()->name()); };
    root->AddQueueView<MissingView>(record, {});
    root->AddQueueView<EmptyView>(record, {});
    // With nothing on show, a view that fails is dropped as soon as it is queued, so the queue is
    // empty again.
    EXPECT_TRUE(root->queue().empty());
    root->AddQueueView<TestView>(record, {});
    // Queued behind a view that is on show, this one fails only when its turn comes. Closing
    // TestView then passes over it and shows OtherView in the same call.
    root->AddQueueView<MissingView>(record, {});
    root->AddQueueView<OtherView>(record, {});
    EXPECT_EQ(shown, std::vector<std::string>{"TestView"});
    root->GetComponentInChildren<TestView>()->Close();
    EXPECT_EQ(shown, (std::vector<std::string>{"TestView", "OtherView"})) << "the views behind it still show";
    EXPECT_TRUE(log.Contains("TWRoot cannot show UIViews/MissingView: no such template"));
    EXPECT_TRUE(log.Contains("TWRoot cannot show UIViews/EmptyView: the template has no such view"));
    EXPECT_EQ(root->AddView<MissingView>({}), nullptr);
}

TEST_F(TWViewTest, ClosingTwiceRemovesOnce) {
    TestView* a = root->AddView<TestView>({});
    root->AddView<OtherView>({});
    a->Close();
    // Comparing the number of reports shows that the second Close stays silent; the child count
    // shows that it does not take OtherView away instead.
    const size_t reports = events->updates.size();
    a->Close();
    EXPECT_EQ(events->updates.size(), reports);
    EXPECT_EQ(root->ChildrenCount(), 1);
}

TEST_F(TWViewTest, DelayedActionsRunOnTheViewsClock) {
    TestView* a = root->AddView<TestView>({});
    int runs = 0;
    a->InvokeDelay(0.5f, [&] { ++runs; });
    // An empty action is accepted, and passing its due time must not try to call it.
    a->InvokeDelay(0.5f, {});
    plat::Engine::Current().RunFor(0.45);
    EXPECT_EQ(runs, 0);
    // The clock now stands at 0.45 + 0.1 = 0.55 s, just past the 0.5 s delay.
    plat::Engine::Current().RunFor(0.1);
    EXPECT_EQ(runs, 1);
    a->InvokeDelay(0.5f, [&] { ++runs; });
    a->Close();
    plat::Engine::Current().RunFor(1.0);
    EXPECT_EQ(runs, 1) << "a closed view's delayed calls die with it";
}
