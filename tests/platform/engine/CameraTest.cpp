// The orthographic camera: screen, viewport and world points in portrait and landscape.

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using plat::Vector3;

namespace {

struct ScreenGuard {
    ScreenGuard() { plat::Screen::Reset(); }
    ~ScreenGuard() { plat::Screen::Reset(); }
};

void ExpectNear(Vector3 a, Vector3 b, const char* what, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST(Camera, ConvertsBetweenScreenAndWorldPoints) {
    struct Case {
        const char* what;
        int w, h;
        float size;
        Vector3 eye;
        Vector3 screen;
        Vector3 world;
    };
    const Case cases[] = {
        {"portrait centre", 1080, 1920, 8.0f, {0, 0, -10}, {540, 960, 10}, {0, 0, 0}},
        {"portrait lower left", 1080, 1920, 8.0f, {0, 0, -10}, {0, 0, 10}, {-4.5f, -8, 0}},
        {"portrait upper right", 1080, 1920, 8.0f, {0, 0, -10}, {1080, 1920, 10}, {4.5f, 8, 0}},
        {"a moved camera", 1080, 1920, 8.0f, {2, -1, -10}, {810, 960, 10}, {4.25f, -1, 0}},
        {"landscape", 1920, 1080, 5.0f, {0, 0, -10}, {1920, 0, 10}, {8.8889f, -5, 0}},
        {"landscape, a quarter in", 1920, 1080, 5.0f, {0, 0, -10}, {480, 810, 10}, {-4.4444f, 2.5f, 0}},
    };
    for (const auto& c : cases) {
        ScreenGuard guard;
        plat::Engine engine;
        plat::Screen::SetResolution(c.w, c.h);
        plat::GameObject* go = plat::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(c.eye);
        auto* cam = go->AddComponent<plat::Camera>();
        cam->SetOrthographicSize(c.size);
        ASSERT_EQ(plat::Camera::main(), cam);
        EXPECT_NEAR(cam->aspect(), static_cast<float>(c.w) / static_cast<float>(c.h), 1e-6f);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, c.what);
        // The world points are written to four decimals, so the way back is checked to a hundredth of a pixel.
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, c.what, 0.01f);
    }
}

TEST(Camera, FollowsTheScreenUnlessItsAspectIsSet) {
    ScreenGuard guard;
    plat::Engine engine;
    auto* cam = plat::GameObject::Create("Cam")->AddComponent<plat::Camera>();
    EXPECT_EQ(plat::Camera::main(), nullptr); // not tagged "MainCamera"
    plat::Screen::SetResolution(1000, 2000);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    plat::Screen::SetOrientation(plat::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(plat::Screen::width(), 2000);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->SetAspect(1.5f);
    plat::Screen::SetResolution(100, 100);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.5f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    const Vector3 vp = cam->WorldToViewportPoint({5, 5, 3});
    ExpectNear(vp, {1, 1, 3}, "viewport corner");
}

TEST(Screen, SafeAreaIsClippedToTheScreenAndListenersHearChanges) {
    ScreenGuard guard;
    int heard = 0;
    const int id = plat::Screen::AddListener([&] { ++heard; });
    plat::Screen::SetResolution(1080, 1920);
    plat::Screen::SetSafeArea({-10, 80, 2000, 1780});
    EXPECT_EQ(plat::Screen::safeArea(), (plat::Rect{0, 80, 1080, 1780}));
    plat::Screen::SetResolution(0, -5); // nonsense sizes are taken as 1
    EXPECT_EQ(plat::Screen::width(), 1);
    EXPECT_EQ(plat::Screen::height(), 1);
    EXPECT_EQ(heard, 3);
    plat::Screen::RemoveListener(id);
    plat::Screen::SetDpi(300);
    EXPECT_EQ(heard, 3);
}

// A listener that an earlier one removes during the same notice is not called (its owner may be gone by then),
// and a listener that throws is logged without stopping the others or reaching the code that changed the screen.
TEST(Screen, ListenersRemovedOrThrowingDuringANoticeLeaveTheOthersSafe) {
    ScreenGuard guard;
    testing_support::LogCapture log;
    std::vector<std::string> heard;
    auto owner = std::make_unique<std::string>("late");
    int lateId = 0;
    plat::Screen::AddListener([&] {
        heard.push_back("first");
        plat::Screen::RemoveListener(lateId);
        owner.reset(); // what the removed listener reads is gone
    });
    plat::Screen::AddListener([&] {
        heard.push_back("throws");
        throw std::runtime_error("listener fault");
    });
    lateId = plat::Screen::AddListener([&] { heard.push_back(*owner); });
    plat::Screen::AddListener([&] { heard.push_back("last"); });
    EXPECT_NO_THROW(plat::Screen::SetResolution(1920, 1080));
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "throws", "last"}));
    EXPECT_EQ(log.Count("listener fault"), 1);
}

} // namespace
