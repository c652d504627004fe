#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace plat {

namespace {

// Rows (or columns) that `n` cells need at `per` to a line; no sum that can wrap, whatever count was authored.
int LinesFor(int n, int per) {
    return n / per + (n % per != 0 ? 1 : 0);
}

// How many cells of `cell` plus `gap` fit in `space`: at least 1, and INT_MAX when they take no room or more fit
// than an int counts (a float quotient beyond INT_MAX has no int value).
int CellsThatFit(float space, float cell, float gap) {
    if (cell + gap <= 0.0f) return INT_MAX;
    const double fit = std::floor((static_cast<double>(space) + gap + 0.001) / (static_cast<double>(cell) + gap));
    if (!(fit < static_cast<double>(INT_MAX))) return INT_MAX;
    return std::max(1, static_cast<int>(fit));
}

} // namespace

void GridLayoutGroup::SetCellSize(Vector2 s) {
    m_cellSize = s;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 s) {
    m_spacing = s;
    SetDirty();
}
void GridLayoutGroup::SetStartCorner(Corner c) {
    m_startCorner = c;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis a) {
    m_startAxis = a;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint c) {
    m_constraint = c;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int n) {
    m_constraintCount = std::max(1, n);
    SetDirty();
}

void GridLayoutGroup::SetLayout() {
    const std::vector<RectTransform*> children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const Rect r = rectTransform()->rect();
    const RectOffset pad = padding();

    int cellsX = 1;
    int cellsY = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        cellsX = m_constraintCount;
        cellsY = LinesFor(n, cellsX);
    } else if (m_constraint == Constraint::FixedRowCount) {
        cellsY = m_constraintCount;
        cellsX = LinesFor(n, cellsY);
    } else {
        cellsX = CellsThatFit(r.width - static_cast<float>(pad.horizontal()), m_cellSize.x, m_spacing.x);
        cellsY = CellsThatFit(r.height - static_cast<float>(pad.vertical()), m_cellSize.y, m_spacing.y);
    }

    // As many as fit can be unbounded (cells of no size); more than n never matter.
    cellsX = std::min(cellsX, n);
    cellsY = std::min(cellsY, n);
    const int cornerX = static_cast<int>(m_startCorner) % 2;
    const int cornerY = static_cast<int>(m_startCorner) / 2;
    int perMain = 1;
    int actualX = 1;
    int actualY = 1;
    if (m_startAxis == Axis::Horizontal) {
        perMain = cellsX;
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, LinesFor(n, perMain));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, LinesFor(n, perMain));
    }
    const float requiredX = static_cast<float>(actualX) * m_cellSize.x + static_cast<float>(actualX - 1) * m_spacing.x;
    const float requiredY = static_cast<float>(actualY) * m_cellSize.y + static_cast<float>(actualY - 1) * m_spacing.y;
    const float startX = GetStartOffset(0, requiredX);
    const float startY = GetStartOffset(1, requiredY);

    for (int i = 0; i < n; ++i) {
        int x = m_startAxis == Axis::Horizontal ? i % perMain : i / perMain;
        int y = m_startAxis == Axis::Horizontal ? i / perMain : i % perMain;
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0, startX + (m_cellSize.x + m_spacing.x) * x, m_cellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1, startY + (m_cellSize.y + m_spacing.y) * y, m_cellSize.y);
    }
}

float GridLayoutGroup::RequiredSize(int axis, bool preferred) const {
    (void)preferred; // cells have one size: the least and the preferred size agree
    const int n = static_cast<int>(LayoutChildren().size());
    const RectOffset pad = padding();
    const float cell = axis == 0 ? m_cellSize.x : m_cellSize.y;
    const float gap = axis == 0 ? m_spacing.x : m_spacing.y;
    int count = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        count = axis == 0 ? std::min(n, m_constraintCount) : LinesFor(n, m_constraintCount);
    } else if (m_constraint == Constraint::FixedRowCount) {
        count = axis == 1 ? std::min(n, m_constraintCount) : LinesFor(n, m_constraintCount);
    } else {
        // As many as fit across: one row or column along the other axis per that many cells.
        const Rect r = rectTransform()->rect();
        int across = CellsThatFit(r.width - static_cast<float>(pad.horizontal()), m_cellSize.x, m_spacing.x);
        across = std::max(1, std::min(across, n));
        count = axis == 0 ? across : LinesFor(n, across);
    }
    count = std::max(count, 0);
    const float padding = static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
    return padding + cell * static_cast<float>(count) + gap * static_cast<float>(std::max(0, count - 1));
}

} // namespace plat
