// The loading overlay counts its seconds down on game time, runs the show step at 0 and goes 0.3 s later.

#include "AdHarness.h"

#include "ads/ADLoadingView.h"
#include "platform/engine/GameObject.h"

using namespace Tarnwick;
using adtest::AdHarness;

namespace {

class ADLoadingViewTest : public AdHarness {
protected:
    ADLoadingView* View() {
        auto* object = plat::GameObject::Find("LoadingCanvas(Clone)");
        return object ? object->GetComponent<ADLoadingView>() : nullptr;
    }
    std::string Text() {
        auto* v = View();
        return v && v->m_timeText ? v->m_timeText->text() : "<none>";
    }
};

} // namespace

TEST_F(ADLoadingViewTest, CountsDownRunsTheCompletionAtZeroAndRemovesItself) {
    struct Case {
        int duration;
        std::vector<std::string> texts; // at 0.2 s, 1.2 s, ...
    };
    const Case cases[] = {{3, {"3", "2", "1"}}, {1, {"1"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        int completed = 0;
        double completedAt = -1;
        const double start = plat::Time::time();
        ADLoadingView::Show(c.duration, [&] {
            ++completed;
            completedAt = plat::Time::time() - start;
        });
        engine->Tick();
        ASSERT_NE(View(), nullptr);
        RunFor(0.2);
        for (const auto& expected : c.texts) {
            EXPECT_EQ(Text(), expected);
            RunFor(1.0);
        }
        EXPECT_EQ(completed, 1);
        EXPECT_NEAR(completedAt, c.duration, 0.05);
        EXPECT_EQ(Text(), "0");
        RunFor(0.4);
        EXPECT_EQ(View(), nullptr);
    }
    // No completion: the countdown still runs and the overlay goes.
    ADLoadingView::Show(1, nullptr);
    RunFor(1.5);
    EXPECT_EQ(View(), nullptr);
}
