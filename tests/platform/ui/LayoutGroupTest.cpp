// Layout groups place their children: grids by corner, axis and constraint; rows and columns with spacing,
// alignment and expansion.

#include "UiTestSupport.h"

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <climits>
#include <vector>

using plat::GridLayoutGroup;
using plat::Rect;
using plat::Vector2;

namespace {

// Checks where layout groups and size fitters put child rectangles under a root canvas. Each test
// builds a container, adds a group to it or to a node inside it, sets the options and reads the
// resulting world rectangles, mostly as offsets from the container's top-left corner. Expected
// numbers follow from padding, cell or child size, spacing and alignment. The table-driven tests
// destroy the whole tree after each case, so the next one starts from its own canvas. The offsets
// are only meaningful while the container stays 600 x 400 and centred, so anything that resizes it
// must come after they are read.
class Layouts : public ui_test::UiTest {
protected:
    // A 600 x 400 container with its top-left corner at screen (240, 1160) and `n` 50 x 50 children.
    plat::GameObject* Container(int n) {
        plat::GameObject* canvas = RootCanvas();
        // The box is centred at screen (540, 960), which gives the corner that Corners()
        // subtracts: 540 - 300 = 240 and 960 + 200 = 1160. Changing this size means changing those
        // constants too.
        plat::RectTransform* box = Box("Box", canvas, {600, 400});
        for (int i = 0; i < n; ++i) Box("C" + std::to_string(i), box->gameObject(), {50, 50});
        return box->gameObject();
    }
    // Top-left corners of the children, relative to the container's top-left corner (y grows downwards).
    static std::vector<Vector2> Corners(plat::GameObject* box) {
        std::vector<Vector2> out;
        for (int i = 0; i < box->transform()->childCount(); ++i) {
            // The cast is unchecked, so everything put under a container must carry a
            // RectTransform, as the nodes made by Box do.
            const auto* rt = static_cast<const plat::RectTransform*>(box->transform()->GetChild(i));
            // Hidden children are left out, so the result can be shorter than childCount() and its
            // indices then no longer match GetChild().
            if (!rt->gameObject()->activeSelf()) continue;
            const Rect r = rt->GetWorldRect();
            // World y grows upwards, so the child's top edge is yMax. A child whose top is at 1140
            // gives 1160 - 1140 = 20.
            out.push_back({r.x - 240.0f, 1160.0f - r.yMax()});
        }
        return out;
    }
};

TEST_F(Layouts, GridsFillFromTheirStartCorner) {
    struct Case {
        const char* what;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        GridLayoutGroup::Constraint constraint;
        int count;
        plat::TextAnchor alignment;
        std::vector<Vector2> corners;
    };
    // With 100 x 110 cells and 10 between them, columns step by 110 and rows by 120 from the
    // padding at (10, 20). Centred, three columns take 320 of the 580 inside the padding, so x
    // starts at 10 + 260 / 2 = 140; two rows take 230 of 360, so y starts at 20 + 130 / 2 = 85.
    // The start corner only changes the order inside the block: from the upper right the first
    // child is at x = 230, while the block itself stays on the left.
    const Case cases[] = {
        {"three columns from the upper left",
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount,
         3,
         plat::TextAnchor::UpperLeft,
         {{10, 20}, {120, 20}, {230, 20}, {10, 140}, {120, 140}}},
        {"three columns from the upper right",
         GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount,
         3,
         plat::TextAnchor::UpperLeft,
         {{230, 20}, {120, 20}, {10, 20}, {230, 140}, {120, 140}}},
        {"two rows filled column by column",
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Vertical,
         GridLayoutGroup::Constraint::FixedRowCount,
         2,
         plat::TextAnchor::UpperLeft,
         {{10, 20}, {10, 140}, {120, 20}, {120, 140}, {230, 20}}},
        {"as many columns as fit (5 of 100 + 10 in 580)",
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::Flexible,
         0,
         plat::TextAnchor::UpperLeft,
         {{10, 20}, {120, 20}, {230, 20}, {340, 20}, {450, 20}}},
        {"three columns centred",
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount,
         3,
         plat::TextAnchor::MiddleCenter,
         {{140, 85}, {250, 85}, {360, 85}, {140, 205}, {250, 205}}},
        {"from the lower left",
         GridLayoutGroup::Corner::LowerLeft,
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount,
         3,
         plat::TextAnchor::UpperLeft,
         {{10, 140}, {120, 140}, {230, 140}, {10, 20}, {120, 20}}},
    };
    for (const auto& c : cases) {
        plat::GameObject* box = Container(5);
        auto* grid = box->AddComponent<GridLayoutGroup>();
        // The order is left, right, top, bottom: the first cell lands at (10, 20), and 600 - 10 -
        // 10 leaves the 580 that the flexible case divides.
        grid->SetPadding({10, 10, 20, 20});
        grid->SetCellSize({100, 110});
        grid->SetSpacing({10, 10});
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        grid->SetConstraint(c.constraint);
        // The flexible case carries a count of 0, meaning that no count is set at all.
        if (c.count > 0) grid->SetConstraintCount(c.count);
        grid->SetChildAlignment(c.alignment);
        // No canvas update is forced between the setters and this read, so the positions have to
        // be current as soon as they are asked for.
        EXPECT_EQ(Corners(box), c.corners) << c.what;
        // Cells take the cell size.
        EXPECT_EQ(plat::RectOf(box->transform()->GetChild(0)->gameObject())->rect().size(), (Vector2{100, 110}));
        // Destroying the root takes the canvas, the container and its children along, so box and
        // grid must not be used after this.
        plat::DestroyImmediate(box->transform()->root()->gameObject());
    }
}

TEST_F(Layouts, GridsFollowNewAndHiddenChildren) {
    plat::GameObject* box = Container(2);
    auto* grid = box->AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    Box("Late", box, {10, 10}); // added after the group: placed at once
    // Nothing sets padding, spacing or cell size here, so the defaults show: no gaps and 100 x 100
    // cells. The third child opens a second row at y = 100, and its own 10 x 10 size plays no
    // part.
    EXPECT_EQ(Corners(box), (std::vector<Vector2>{{0, 0}, {100, 0}, {0, 100}}));
    box->transform()->GetChild(0)->gameObject()->SetActive(false);
    plat::Canvas::ForceUpdateCanvases();
    // The hidden child gives up its cell: the second child moves to (0, 0) and the late one up to
    // (100, 0), instead of leaving a hole.
    EXPECT_EQ(Corners(box), (std::vector<Vector2>{{0, 0}, {100, 0}}));
}

TEST_F(Layouts, RowsAndColumnsPlaceTheirChildrenInOrder) {
    struct Case {
        const char* what;
        bool vertical;
        bool expand;
        bool control;
        plat::TextAnchor alignment;
        std::vector<Vector2> corners;
        Vector2 firstSize;
    };
    // Three 50-wide children with gaps of 10 take 170. Packed in the middle of the 590 inside the
    // padding they start at 5 + 420 / 2 = 215, and y is (400 - 50) / 2 = 175. With expansion each
    // slot gets (590 - 20) / 3 = 190, so slots start 200 apart. The bottom right column has x =
    // 600 - 5 - 50 = 545 and starts at y = 400 - 170 = 230.
    const Case cases[] = {
        {"a row packed to the left",
         false,
         false,
         false,
         plat::TextAnchor::UpperLeft,
         {{5, 0}, {65, 0}, {125, 0}},
         {50, 50}},
        {"a row packed in the middle",
         false,
         false,
         false,
         plat::TextAnchor::MiddleCenter,
         {{215, 175}, {275, 175}, {335, 175}},
         {50, 50}},
        {"a row whose slots share the width",
         false,
         true,
         false,
         plat::TextAnchor::UpperLeft,
         {{5, 0}, {205, 0}, {405, 0}},
         {50, 50}},
        {"a row whose children take the shared width",
         false,
         true,
         true,
         plat::TextAnchor::UpperLeft,
         {{5, 0}, {205, 0}, {405, 0}},
         {190, 50}},
        {"a column packed at the top",
         true,
         false,
         false,
         plat::TextAnchor::UpperLeft,
         {{5, 0}, {5, 60}, {5, 120}},
         {50, 50}},
        {"a column packed at the bottom right",
         true,
         false,
         false,
         plat::TextAnchor::LowerRight,
         {{545, 230}, {545, 290}, {545, 350}},
         {50, 50}},
    };
    for (const auto& c : cases) {
        plat::GameObject* box = Container(3);
        plat::HorizontalOrVerticalLayoutGroup* g = nullptr;
        if (c.vertical) {
            g = box->AddComponent<plat::VerticalLayoutGroup>();
        } else {
            g = box->AddComponent<plat::HorizontalLayoutGroup>();
        }
        g->SetPadding({5, 5, 0, 0});
        g->SetSpacing(10);
        g->SetChildForceExpandWidth(c.expand);
        // Off for rows and columns alike, so the column cases test packing, with children 50 + 10
        // apart, rather than slots that share the height.
        g->SetChildForceExpandHeight(false);
        // Expansion alone only widens the slots, and the children stay 50 wide at the left of
        // them. With control on as well the child itself becomes 190 wide; its height is not
        // controlled and stays 50.
        g->SetChildControlWidth(c.control);
        g->SetChildAlignment(c.alignment);
        EXPECT_EQ(Corners(box), c.corners) << c.what;
        EXPECT_EQ(plat::RectOf(box->transform()->GetChild(0)->gameObject())->rect().size(), c.firstSize) << c.what;
        plat::DestroyImmediate(box->transform()->root()->gameObject());
    }
}

} // namespace

namespace {

TEST_F(Layouts, AFitterSizesAListToItsItems) {
    plat::GameObject* box = Container(0);
    // A list anchored to the container's top, as a scroll view's content is.
    plat::RectTransform* list = Node("List", box, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    // The list's pivot is on its top edge, so a fitted height grows downwards and the top stays
    // where it is.
    auto* column = list->gameObject()->AddComponent<plat::VerticalLayoutGroup>();
    column->SetPadding({0, 0, 10, 10});
    column->SetSpacing(5);
    column->SetChildForceExpandHeight(false);
    auto* fitter = list->gameObject()->AddComponent<plat::ContentSizeFitter>();
    fitter->SetVerticalFit(plat::ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_NEAR(list->rect().height, 20.0f, 1e-4f); // padding only
    for (int i = 0; i < 4; ++i) Box("Row" + std::to_string(i), list->gameObject(), {100, 80});
    // The rows were added after the fitter, so the height has to follow them without a forced
    // update: 20 + 320 + 15 = 355.
    EXPECT_NEAR(list->rect().height, 20 + 4 * 80 + 3 * 5, 1e-4f);
    EXPECT_NEAR(list->rect().width, 600.0f, 1e-4f); // the unfitted axis keeps its anchors
    // The last row sits at the bottom of the grown list.
    const plat::Rect last = plat::RectOf(list->transform()->GetChild(3)->gameObject())->GetWorldRect();
    // The 10 is the bottom padding; a list that had kept its old height would leave this row
    // hanging below it.
    EXPECT_NEAR(last.yMin(), list->GetWorldRect().yMin() + 10, 1e-3f);
    list->transform()->GetChild(0)->gameObject()->SetActive(false);
    plat::Canvas::ForceUpdateCanvases();
    // A hidden row takes its spacing with it: 20 + 240 + 10 = 270.
    EXPECT_NEAR(list->rect().height, 20 + 3 * 80 + 2 * 5, 1e-4f);

    // The grid's height depends on its width, because the width decides how many columns fit and
    // so how many rows are needed.
    auto* grid =
        Node("Grid", box, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0})->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    grid->SetSpacing({10, 10});
    auto* gridFitter = grid->gameObject()->AddComponent<plat::ContentSizeFitter>();
    gridFitter->SetVerticalFit(plat::ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 7; ++i) Box("Cell" + std::to_string(i), grid->gameObject(), {1, 1});
    // Five cells of 100 + 10 fit across 600: seven cells make two rows.
    EXPECT_NEAR(plat::RectOf(grid->gameObject())->rect().height, 210.0f, 1e-4f);
}

} // namespace

namespace {

TEST_F(Layouts, ACopiedGridIsLaidOutForItsNewParent) {
    plat::GameObject* box = Container(3);
    auto* grid = box->AddComponent<GridLayoutGroup>();
    grid->SetChildAlignment(plat::TextAnchor::UpperRight);
    plat::RectTransform* wide = Box("Wide", box->transform()->root()->gameObject(), {1000, 400});
    plat::GameObject* copy = plat::Instantiate(box, wide);
    plat::RectOf(copy)->SetAnchors({0, 0}, {1, 1});
    // The copy brings the original's 600 x 400 size along, and under stretched anchors that would
    // be added to the parent's size. Zero makes the copy exactly as large as its 1000 x 400
    // parent.
    plat::RectOf(copy)->SetSizeDelta({0, 0});
    // Three 100-wide cells pushed to the right edge of the 1000-wide copy.
    const plat::Rect wideRect = wide->GetWorldRect();
    const plat::Rect last = plat::RectOf(copy->transform()->GetChild(2)->gameObject())->GetWorldRect();
    EXPECT_NEAR(last.xMax(), wideRect.xMax(), 1e-3f);
    EXPECT_NEAR(last.yMax(), wideRect.yMax(), 1e-3f);
    // The original keeps its own layout.
    EXPECT_EQ(Corners(box), (std::vector<Vector2>{{300, 0}, {400, 0}, {500, 0}}));
}

} // namespace

namespace {

// Authored counts and sizes at the edge of what an int or a float holds still give one row or one column, and a
// fitted grid's height stays that of its rows.
TEST_F(Layouts, ExtremeGridSettingsStillGiveOneRowOrColumn) {
    struct Case {
        const char* what;
        GridLayoutGroup::Axis axis;
        GridLayoutGroup::Constraint constraint;
        int count;
        Vector2 cell;
        bool oneRow; // else one column
    };
    // INT_MAX leaves no room for adding even one to the count. In the flexible cases the quotient
    // is the problem: 600 / 1e-9 is about 6e11, far above the roughly 2.1e9 an int can hold.
    const Case cases[] = {
        {"a column count far above the children",
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount,
         INT_MAX,
         {50, 50},
         true},
        {"a row count far above the children",
         GridLayoutGroup::Axis::Vertical,
         GridLayoutGroup::Constraint::FixedRowCount,
         INT_MAX,
         {50, 50},
         false},
        {"cells too small to count across",
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::Flexible,
         0,
         {1e-9f, 50},
         true},
        {"cells too small to count down",
         GridLayoutGroup::Axis::Vertical,
         GridLayoutGroup::Constraint::Flexible,
         0,
         {50, 1e-9f},
         false},
    };
    for (const auto& c : cases) {
        plat::GameObject* box = Container(4);
        auto* grid = box->AddComponent<GridLayoutGroup>();
        grid->SetCellSize(c.cell);
        grid->SetStartAxis(c.axis);
        grid->SetConstraint(c.constraint);
        if (c.count > 0) grid->SetConstraintCount(c.count);
        const std::vector<Vector2> corners = Corners(box);
        // Asserted because the loop below compares whatever it is given: with a single corner it
        // would run no checks and pass.
        ASSERT_EQ(corners.size(), 4u) << c.what;
        for (size_t i = 1; i < corners.size(); ++i) {
            // Cells of no visible size share one place along the row; the others stand side by side.
            if (c.oneRow) {
                EXPECT_EQ(corners[i].y, corners[0].y) << c.what << ", child " << i;
                // Near x = 240 neighbouring floats are about 1.5e-5 apart, so steps of 1e-9 vanish
                // and only cells of visible size can be required to advance.
                if (c.cell.x >= 1) {
                    EXPECT_GT(corners[i].x, corners[i - 1].x) << c.what << ", child " << i;
                }
            } else {
                EXPECT_EQ(corners[i].x, corners[0].x) << c.what << ", child " << i;
                if (c.cell.y >= 1) {
                    EXPECT_GT(corners[i].y, corners[i - 1].y) << c.what << ", child " << i;
                }
            }
        }
        // Added only after the corners are read, since fitting changes the container's height and
        // so the top edge they are measured from.
        auto* fitter = box->AddComponent<plat::ContentSizeFitter>();
        fitter->SetVerticalFit(plat::ContentSizeFitter::FitMode::PreferredSize);
        const float rows = c.oneRow ? 1.0f : 4.0f;
        // Rows are counted from the four children and not from the authored count: INT_MAX rows of
        // 50 still give 4 x 50 = 200. In the last case 4 x 1e-9 is zero within the tolerance.
        EXPECT_NEAR(plat::RectOf(box)->rect().height, rows * c.cell.y, 1e-3f) << c.what;
        plat::DestroyImmediate(box->transform()->root()->gameObject());
    }
}

} // namespace
