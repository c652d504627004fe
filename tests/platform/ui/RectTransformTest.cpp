// Rectangle layout: anchors, pivots, stretching and offsets, under a root canvas that spans the screen.

#include "UiTestSupport.h"

#include "platform/ui/CanvasScaler.h"

#include <cmath>

using plat::Rect;
using plat::Vector2;
using ui_test::RectNear;

namespace {

// Checks how anchors, pivot, size delta and anchored position turn into a world rectangle, and
// that this result follows changes of screen, parent and scale. Tests build nodes under a root
// canvas, change one input and compare the rectangle with numbers worked out by hand. Rectangles
// are x, y, width and height, with y growing upwards from the bottom of the screen. Authored
// values are checked beside the rectangles, because a new layout must not rewrite them.
class RectLayout : public ui_test::UiTest {};

struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, pos;
    Rect portrait;  // at 1080 x 1920
    Rect landscape; // at 1920 x 1080
};

// Size is the parent's size times the anchor span, plus the size delta. The pivot sits at the same
// fraction between the anchors, plus the position. For the last case in portrait the anchors span
// y 960 to 1920, so the height is 960 - 100 = 860; the pivot is at 960 + 0.75 * 960 - 20 = 1660,
// and the bottom edge at 1660 - 0.75 * 860 = 1015.
const LayoutCase kLayouts[] = {
    {"centred box",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {400, 200},
     {0, 0},
     {340, 860, 400, 200},
     {760, 440, 400, 200}},
    {"centred box moved",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {400, 200},
     {100, -300},
     {440, 560, 400, 200},
     {860, 140, 400, 200}},
    {"full stretch with a margin",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-40, -40},
     {0, 0},
     {20, 20, 1040, 1880},
     {20, 20, 1880, 1040}},
    {"top-left corner, pivot top-left",
     {0, 1},
     {0, 1},
     {0, 1},
     {200, 100},
     {10, -10},
     {10, 1810, 200, 100},
     {10, 970, 200, 100}},
    {"bottom bar stretched across",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 150},
     {0, 30},
     {0, 30, 1080, 150},
     {0, 30, 1920, 150}},
    {"right edge, pivot right",
     {1, 0.5f},
     {1, 0.5f},
     {1, 0.5f},
     {300, 300},
     {-50, 100},
     {730, 910, 300, 300},
     {1570, 490, 300, 300}},
    {"top half, shifted pivot",
     {0, 0.5f},
     {1, 1},
     {0.25f, 0.75f},
     {0, -100},
     {0, -20},
     {0, 1015, 1080, 860},
     {0, 595, 1920, 440}},
};

// Writes all five layout values, so nothing of the 1 x 1 box the node started as is left in the
// result.
void Apply(plat::RectTransform* rt, const LayoutCase& c) {
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.pos);
}

TEST_F(RectLayout, AnchorsPivotsAndStretchGiveTheScreenRectInPortraitAndLandscape) {
    for (const auto& c : kLayouts) {
        // The previous case left the screen at 1920 x 1080, so each pass has to begin by asking
        // for portrait again.
        plat::GameObject* canvas = RootCanvas(1080, 1920);
        plat::RectTransform* rt = Box(c.what, canvas, {1, 1});
        Apply(rt, c);
        EXPECT_TRUE(RectNear(rt->GetWorldRect(), c.portrait)) << c.what << " (portrait)";
        // Turning the screen re-lays the whole tree out; the authored values stay.
        plat::Screen::SetResolution(1920, 1080);
        EXPECT_TRUE(RectNear(rt->GetWorldRect(), c.landscape)) << c.what << " (landscape)";
        EXPECT_EQ(rt->anchoredPosition(), c.pos) << c.what;
        EXPECT_EQ(rt->sizeDelta(), c.sizeDelta) << c.what;
        plat::DestroyImmediate(canvas);
    }
}

TEST_F(RectLayout, ChildrenFollowTheirParentsRectangle) {
    plat::GameObject* canvas = RootCanvas(1080, 1920);
    plat::RectTransform* panel = Box("Panel", canvas, {600, 400});
    // A child that fills its parent minus 10 on each side, and one pinned to the parent's top-right corner.
    plat::RectTransform* fill = Node("Fill", panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
    plat::RectTransform* pin = Node("Pin", panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {50, 50}, {0, 0});
    // The panel covers x 240 to 840 and y 760 to 1160. The fill starts 10 inside that, and the
    // pin's corner is at (840, 1160), so it starts at (790, 1110).
    EXPECT_TRUE(RectNear(fill->GetWorldRect(), {250, 770, 580, 380}));
    EXPECT_TRUE(RectNear(pin->GetWorldRect(), {790, 1110, 50, 50}));

    // The panel grows evenly about its centre, to x 140 to 940 and y 660 to 1260, so its top-right
    // corner and the pin move by 100 each way.
    panel->SetSizeDelta({800, 600});
    EXPECT_TRUE(RectNear(fill->GetWorldRect(), {150, 670, 780, 580}));
    EXPECT_TRUE(RectNear(pin->GetWorldRect(), {890, 1210, 50, 50}));

    // Moving the parent moves the children; scaling it scales them about its pivot.
    panel->SetAnchoredPosition({100, 0});
    EXPECT_TRUE(RectNear(pin->GetWorldRect(), {990, 1210, 50, 50}));
    panel->SetLocalScale({0.5f, 0.5f, 1});
    // The panel's pivot is at (640, 960), and at half scale it spans 400 x 300 from (440, 810).
    // The fill's margin of 10 is halved too, which gives 445 and 815.
    EXPECT_TRUE(RectNear(fill->GetWorldRect(), {445, 815, 390, 290}));
}

TEST_F(RectLayout, OffsetsAndAnchoredPositionAreTwoViewsOfOneLayout) {
    plat::GameObject* canvas = RootCanvas(1080, 1920);
    plat::RectTransform* rt = Node("Bar", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {0, 0});
    // Insets from the left and right edges.
    rt->SetOffsetMin({30, 20});
    rt->SetOffsetMax({-70, 220});
    // The left edge is at 30 and the right at 1080 - 70 = 1010, so the width is 980. The size
    // delta is the difference of the offsets: -70 - 30 = -100 and 220 - 20 = 200.
    EXPECT_TRUE(RectNear(rt->GetWorldRect(), {30, 20, 980, 200}));
    EXPECT_EQ(rt->offsetMin(), (Vector2{30, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-70, 220}));
    EXPECT_EQ(rt->sizeDelta(), (Vector2{-100, 200}));

    // The anchors still span the full 1080, so a width of 500 has to be reached through a size
    // delta of 500 - 1080 = -580.
    rt->SetSizeWithCurrentAnchors(plat::RectTransform::Axis::Horizontal, 500);
    EXPECT_NEAR(rt->rect().width, 500.0f, 0.01f);
    rt->SetInsetAndSizeFromParentEdge(plat::RectTransform::Edge::Top, 40, 120);
    // The x is taken from the rectangle itself, so only the rest is tested: y = 1760, the height
    // of 120 and the width of 500 left over from the step before.
    EXPECT_TRUE(RectNear(rt->GetWorldRect(), {rt->GetWorldRect().x, 1920 - 40 - 120, 500, 120}));
}

TEST_F(RectLayout, TheLocalPositionAndTheAnchoredPositionStayInLine) {
    plat::GameObject* canvas = RootCanvas(1080, 1920);
    plat::RectTransform* a = Node("A", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {200, 300});
    // The canvas's origin is the screen centre, so the bottom-left anchor lies at (-540, -960).
    EXPECT_EQ(a->localPosition(), (plat::Vector3{-340, -660, 0}));
    // The depth of 5 has no place in the two-dimensional layout: only x and y reach the anchored
    // position.
    a->SetLocalPosition({0, 0, 5});
    EXPECT_EQ(a->anchoredPosition(), (Vector2{540, 960}));
    EXPECT_TRUE(RectNear(a->GetWorldRect(), {490, 910, 100, 100}));

    // Moving under another parent keeps the world place by default, the layout when asked.
    plat::RectTransform* other = Node("Other", canvas, {1, 1}, {1, 1}, {1, 1}, {300, 300}, {0, 0});
    // To stay in place the anchored position has to change: the new bottom-left anchor is at (780,
    // 1620), so the centre at (540, 960) becomes (-240, -660).
    a->SetParent(other, true);
    EXPECT_TRUE(RectNear(a->GetWorldRect(), {490, 910, 100, 100}));
    a->SetAnchoredPosition({0, 0});
    a->SetParent(canvas->transform(), false);
    EXPECT_EQ(a->anchoredPosition(), (Vector2{0, 0}));
    // The position of zero is kept, which puts the centred pivot on the screen's bottom-left
    // corner and half of the box outside the screen.
    EXPECT_TRUE(RectNear(a->GetWorldRect(), {-50, -50, 100, 100}));
}

TEST_F(RectLayout, AScalerWithAReferenceResolutionScalesTheCanvas) {
    struct Case {
        int w, h;
        float match;
        float scale;
        Rect box; // a centred 400 x 200 box
    };
    // Match 0 takes the width ratio and match 1 the height ratio. At 2160 x 1920 these are 2160 /
    // 1080 = 2 and 1920 / 1920 = 1, so the two settings give different boxes on the same screen.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f, {340, 860, 400, 200}},
        {540, 960, 0.0f, 0.5f, {170, 430, 200, 100}},
        {2160, 1920, 0.0f, 2.0f, {680, 760, 800, 400}}, // matched on width
        {2160, 1920, 1.0f, 1.0f, {880, 860, 400, 200}}, // matched on height
    };
    for (const auto& c : cases) {
        plat::GameObject* canvas = RootCanvas(c.w, c.h);
        auto* scaler = canvas->AddComponent<plat::CanvasScaler>();
        scaler->SetUiScaleMode(plat::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1920});
        scaler->SetMatchWidthOrHeight(c.match);
        plat::RectTransform* box = Box("Box", canvas, {400, 200});
        EXPECT_NEAR(canvas->GetComponent<plat::Canvas>()->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_TRUE(RectNear(box->GetWorldRect(), c.box)) << c.w << "x" << c.h << " match " << c.match;
        // The canvas spans the screen in its own units.
        const Rect r = plat::RectOf(canvas)->rect();
        // At scale 2 the 2160 x 1920 canvas measures 1080 x 960 in its own units.
        EXPECT_NEAR(r.width * c.scale, static_cast<float>(c.w), 0.01f);
        EXPECT_NEAR(r.height * c.scale, static_cast<float>(c.h), 0.01f);
        plat::DestroyImmediate(canvas);
    }
}

TEST_F(RectLayout, ACanvasTemplatePlacedUnderTheRootCanvasGetsItsOwnLayoutBack) {
    plat::GameObject* root = RootCanvas(1080, 1920);
    // A template root with its own canvas, anchored to the top half; made without a parent it spans the screen.
    plat::RectTransform* tpl = Node("Popup", nullptr, {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    tpl->gameObject()->AddComponent<plat::Canvas>();
    Box("Body", tpl->gameObject(), {200, 100});
    // As a root canvas the node takes the whole screen, whatever its anchors say; the authored
    // anchors must survive this for the steps below.
    EXPECT_TRUE(RectNear(tpl->GetWorldRect(), {0, 0, 1080, 1920}));

    plat::GameObject* copy = plat::Instantiate(tpl->gameObject());
    // Passing false keeps the authored layout instead of the full-screen place the copy had while
    // it stood alone.
    copy->transform()->SetParent(root->transform(), false);
    EXPECT_EQ(plat::RectOf(copy)->anchorMin(), (Vector2{0, 0.5f}));
    EXPECT_TRUE(RectNear(plat::RectOf(copy)->GetWorldRect(), {0, 960, 1080, 960}));
    const plat::Transform* body = copy->transform()->Find("Body");
    ASSERT_NE(body, nullptr);
    // The body is centred in the popup's new rectangle: the centre (540, 1440) less half of 200 x
    // 100 gives (440, 1390).
    EXPECT_TRUE(RectNear(static_cast<const plat::RectTransform*>(body)->GetWorldRect(), {440, 1390, 200, 100}));
    EXPECT_FALSE(copy->GetComponent<plat::Canvas>()->isRootCanvas());
}

TEST_F(RectLayout, ACopyUnderALargerParentStretchesToIt) {
    plat::GameObject* canvas = RootCanvas(1080, 1920);
    plat::RectTransform* small = Box("Small", canvas, {200, 200});
    plat::RectTransform* large = Box("Large", canvas, {800, 600});
    plat::RectTransform* fill = Node("Fill", small->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {0, 0});
    plat::GameObject* copy = plat::Instantiate(fill->gameObject(), large);
    // The copy keeps the margins and not the size: 800 x 600 less 10 each way, starting 5 inside
    // the large box's corner at (140, 660).
    EXPECT_TRUE(RectNear(plat::RectOf(copy)->GetWorldRect(), {145, 665, 790, 590}));
    EXPECT_TRUE(RectNear(fill->GetWorldRect(), {445, 865, 190, 190}));
}

} // namespace
