// The UI dump: the live tree as stable text, for tests and the terminal.

#include "UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeshProUGUI.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDump.h"

namespace {

// Builds a small popup under a root canvas and compares the text dump of the live tree with exact
// strings. Popup gives the first two tests the same tree; one of them then turns the screen and
// the other destroys the popup before dumping again. The expected rectangles are in screen pixels
// counted from the bottom left, with a node's lower left corner first and its size after it. The
// number test works on plain values and needs no tree.
class Dump : public ui_test::UiTest {
protected:
    // A small settings popup: its own canvas at order 100, a title, a close button, a sound toggle, a hidden
    // notice and a filled bar.
    plat::GameObject* Popup(plat::GameObject* root) {
        // Anchors from corner to corner with a zero size delta make the popup as large as the
        // canvas, so the children's expected positions follow from the screen size alone.
        plat::RectTransform* popup = Node("SettingView", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* canvas = popup->gameObject()->AddComponent<plat::Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(100);
        popup->gameObject()->AddComponent<plat::GraphicRaycaster>();
        auto* group = popup->gameObject()->AddComponent<plat::CanvasGroup>();
        group->SetAlpha(0.5f);
        auto* title = Node("Title", popup->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, -40})
                          ->gameObject()
                          ->AddComponent<plat::Text>();
        title->SetText("Settings \"Sound\"");
        title->SetFontSize(48);
        // Anchor and pivot are both the top right corner: on 1080x1920 the right edge is 1080 -
        // 20.5 = 1059.5 and the left 959.5, the top is 1900 and the bottom 1800. The half pixel
        // makes one expected rectangle carry a decimal.
        plat::RectTransform* close =
            Node("Button_Close", popup->gameObject(), {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-20.5f, -20});
        close->gameObject()->AddComponent<plat::Image>()->SetSprite(plat::Sprite::Create("btn_close", 100, 100));
        close->gameObject()->AddComponent<plat::Button>()->SetInteractable(false);
        plat::RectTransform* voice = Box("Toggle_Voice", popup->gameObject(), {160, 80}, {0, 100});
        voice->gameObject()->AddComponent<plat::Toggle>()->SetIsOnWithoutNotify(false);
        plat::RectTransform* notice = Box("Notice", popup->gameObject(), {10, 10});
        notice->gameObject()->AddComponent<plat::TextMeshProUGUI>()->SetText("hidden");
        // An inactive object gives no line in the dump, whereas the Bar below, whose Image alone
        // is disabled, keeps its line and is marked (off).
        notice->gameObject()->SetActive(false);
        auto* bar = Box("Bar", popup->gameObject(), {600, 40}, {0, -200})->gameObject()->AddComponent<plat::Image>();
        bar->SetType(plat::Image::Type::Filled);
        bar->SetFillAmount(0.25f);
        bar->SetEnabled(false);
        return popup->gameObject();
    }
};

TEST_F(Dump, ShowsTheActiveTreeWithKindsTextsOrdersAndScreenRects) {
    plat::GameObject* root = RootCanvas(1080, 1920);
    Popup(root);
    const std::string expected =
        "Canvas [Canvas order=0 | GraphicRaycaster] @0,0 1080x1920\n"
        "  SettingView [Canvas order=100 override | GraphicRaycaster | CanvasGroup alpha=0.5] @0,0 1080x1920\n"
        "    Title [Text \"Settings \\\"Sound\\\"\" size=48] @0,1760 1080x120\n"
        "    Button_Close [Image sprite=btn_close | Button noninteractable] @959.5,1800 100x100\n"
        "    Toggle_Voice [Toggle off] @460,1020 160x80\n"
        "    Bar [Image(off) Filled fill=25%] @240,740 600x40\n";
    EXPECT_EQ(plat::UiDump::DumpAll(), expected);

    // The same tree in landscape: only the rectangles move.
    plat::Screen::SetResolution(1920, 1080);
    // Title hangs 40 below the top edge and is 120 high, so its y is 1920 - 160 = 1760 in portrait
    // and 1080 - 160 = 920 here. With kinds off the bracketed part goes.
    const std::string landscape = plat::UiDump::Dump(root, {.rects = true, .kinds = false});
    EXPECT_EQ(landscape, "Canvas @0,0 1920x1080\n"
                         "  SettingView @0,0 1920x1080\n"
                         "    Title @0,920 1920x120\n"
                         "    Button_Close @1799.5,960 100x100\n"
                         "    Toggle_Voice @880,600 160x80\n"
                         "    Bar @660,320 600x40\n");
}

TEST_F(Dump, IsStableAndLeavesOutRootsWithoutACanvas) {
    plat::GameObject* root = RootCanvas();
    Popup(root);
    plat::GameObject::Create("GamePools"); // a scene object with no UI
    const std::string first = plat::UiDump::DumpAll();
    EXPECT_EQ(plat::UiDump::DumpAll(), first);
    EXPECT_EQ(first.find("GamePools"), std::string::npos);
    EXPECT_EQ(plat::UiDump::Dump(nullptr), "");
    // A popup closed in this frame is gone from the dump at once.
    plat::Destroy(root->transform()->Find("SettingView")->gameObject());
    // No tick runs between the Destroy and this dump, so the text may not depend on a later frame
    // clearing the object away.
    EXPECT_EQ(plat::UiDump::DumpAll(), "Canvas [Canvas order=0 | GraphicRaycaster] @0,0 1080x1920\n");
}

TEST_F(Dump, WritesNumbersWithAtMostOneDecimal) {
    struct Case {
        float value;
        const char* text;
    };
    // -0.01 rounds to zero and must lose its sign; 1919.96 rounds up to 1920 and drops the
    // decimal; -3.25 is an exact tie and goes away from zero, where rounding to even would give
    // -3.2.
    const Case cases[] = {{0.0f, "0"},      {-0.01f, "0"},      {12.0f, "12"}, {12.34f, "12.3"},
                          {-3.25f, "-3.3"}, {1919.96f, "1920"}, {0.05f, "0.1"}};
    for (const auto& c : cases) EXPECT_EQ(plat::UiDump::Number(c.value), c.text) << c.value;
}

} // namespace
