// The UI toolkit's template readers: authored values reach the controls, and references between nodes are
// resolved to the copy's own nodes.

#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Screen stretches over its parent, so the place of btnOk follows from the parent's size. Paths
// start at the template's root: the Toggle names its own child as "toggle/check". The ScrollRect
// asks for an Image on title, which has only a Text, to test a reference whose node exists but
// whose component does not.
const char* kScreen = R"({
  "name": "Screen",
  "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "Canvas", "sortingOrder": 7, "overrideSorting": true}],
  "children": [
    {"name": "btnOk", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
       "sizeDelta": [300, 120], "anchoredPosition": [0, 40]},
      {"type": "Image", "color": [0, 1, 0, 1]},
      {"type": "Button", "interactable": false}]},
    {"name": "title", "components": [{"type": "RectTransform"},
      {"type": "Text", "text": "Hello", "fontSize": 48, "alignment": 4}]},
    {"name": "toggle", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Toggle", "isOn": false, "graphic": {"path": "toggle/check", "component": "Image"}}],
     "children": [{"name": "check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "scroll", "components": [{"type": "RectTransform"},
      {"type": "ScrollRect", "horizontal": false, "content": {"path": "title", "component": "Image"}}]}
  ]
})";

} // namespace

TEST(UiReaders, AuthoredValuesAndReferencesReachTheControls) {
    // There is no fixture here, so the test clears the engine itself, at the start and at the end.
    // The screen is reset as well because the expected positions below depend on its size.
    plat::Engine::Reset();
    plat::Screen::Reset();
    std::string error;
    auto t = plat::Template::Parse("Screen.prefab", kScreen, error);
    ASSERT_NE(t, nullptr) << error;
    auto* root = plat::CreateUIObject("Canvas");
    root->AddComponent<plat::Canvas>();
    // Started before Instantiate, since that is when references are resolved and the failing one
    // is reported.
    testing_support::LogCapture log;
    plat::GameObject* copy = t->Instantiate(root->transform());

    auto* canvas = copy->GetComponent<plat::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), 7);
    EXPECT_TRUE(canvas->overrideSorting());

    plat::GameObject* ok = copy->transform()->Find("btnOk")->gameObject();
    const plat::Rect okRect = plat::RectOf(ok)->GetWorldRect();
    // The anchor at 0.5 lies at 540, the middle of a screen 1080 wide. The pivot at 0.5 moves the
    // left edge back by half the width of 300: 540 - 150 = 390. Vertically, anchor and pivot are
    // both 0, so only the offset of 40 remains.
    EXPECT_FLOAT_EQ(okRect.x, 540 - 150);
    EXPECT_FLOAT_EQ(okRect.y, 40);
    EXPECT_FLOAT_EQ(okRect.width, 300);
    auto* button = ok->GetComponent<plat::Button>();
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->targetGraphic(), ok->GetComponent<plat::Image>()) << "its own graphic by default";
    EXPECT_EQ(ok->GetComponent<plat::Image>()->color(), plat::Color(0, 1, 0, 1));

    auto* title = copy->transform()->Find("title")->gameObject()->GetComponent<plat::Text>();
    EXPECT_EQ(title->text(), "Hello");
    EXPECT_EQ(title->fontSize(), 48);
    // Alignment is authored as a number, so the order of the TextAnchor values is part of the
    // template format: 4 has to go on meaning MiddleCenter.
    EXPECT_EQ(title->alignment(), plat::TextAnchor::MiddleCenter);

    auto* toggle = copy->transform()->Find("toggle")->gameObject()->GetComponent<plat::Toggle>();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(toggle->graphic(), copy->transform()->Find("toggle/check")->gameObject()->GetComponent<plat::Image>());

    auto* scroll = copy->transform()->Find("scroll")->gameObject()->GetComponent<plat::ScrollRect>();
    EXPECT_FALSE(scroll->horizontal());
    // The result is null, not the title's Text or the node, so code that uses a scroll's content
    // has to expect an empty one.
    EXPECT_EQ(scroll->content(), nullptr) << "the reference names a node without an image";
    EXPECT_TRUE(log.Contains("node 'title' has no Image"));
    plat::Engine::Reset();
}
