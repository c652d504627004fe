#pragma once
// Shared pieces of the UI tests: a fixture with a fresh engine, screen, event system and pointer, and builders
// for canvases and rectangles.

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "support/UiBoxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ui_test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        engine = std::make_unique<plat::Engine>();
    }
    void TearDown() override {
        engine.reset();
        ResetAll();
    }
    static void ResetAll() {
        plat::Screen::Reset();
        plat::EventSystem::Reset();
        plat::Input::Reset();
        plat::MainThreadQueue::Clear();
    }

    // The scene's root canvas "Canvas" (taking taps) for a screen of `w` x `h` pixels.
    plat::GameObject* RootCanvas(int w = 1080, int h = 1920) { return testing_support::TapCanvas(w, h); }

    // A rectangle under `parent` with the given layout.
    static plat::RectTransform* Node(const std::string& name, plat::GameObject* parent, plat::Vector2 anchorMin,
                                     plat::Vector2 anchorMax, plat::Vector2 pivot, plat::Vector2 sizeDelta,
                                     plat::Vector2 anchoredPosition) {
        plat::GameObject* go = plat::CreateUIObject(name, parent ? parent->transform() : nullptr);
        plat::RectTransform* rt = plat::RectOf(go);
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(anchoredPosition);
        return rt;
    }

    // A centred rectangle of `size` at `pos` from its parent's centre.
    static plat::RectTransform* Box(const std::string& name, plat::GameObject* parent, plat::Vector2 size,
                                    plat::Vector2 pos = {}) {
        return testing_support::Box(name, parent, size, pos);
    }

    std::unique_ptr<plat::Engine> engine;
};

inline ::testing::AssertionResult RectNear(plat::Rect actual, plat::Rect expected, float tolerance = 0.01f) {
    const bool ok = std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
                    std::abs(actual.width - expected.width) <= tolerance &&
                    std::abs(actual.height - expected.height) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rect (" << actual.x << ", " << actual.y << ", " << actual.width << " x "
                                         << actual.height << "), expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.width << " x " << expected.height << ")";
}

} // namespace ui_test
