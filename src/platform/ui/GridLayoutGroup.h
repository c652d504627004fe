#pragma once
// GridLayoutGroup: places the children in a grid of equal cells, filled row by row (or column by column) from a
// start corner; the number of columns or rows is fixed or as many as fit.

#include "platform/ui/LayoutGroup.h"

namespace plat {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 s);
    Vector2 spacing() const { return m_spacing; }
    void SetSpacing(Vector2 s);
    Corner startCorner() const { return m_startCorner; }
    void SetStartCorner(Corner c);
    Axis startAxis() const { return m_startAxis; }
    void SetStartAxis(Axis a);
    Constraint constraint() const { return m_constraint; }
    void SetConstraint(Constraint c);
    int constraintCount() const { return m_constraintCount; }
    // At least 1.
    void SetConstraintCount(int n);

    float RequiredSize(int axis, bool preferred) const override;

protected:
    void SetLayout() override;

private:
    Vector2 m_cellSize{100.0f, 100.0f};
    Vector2 m_spacing;
    Corner m_startCorner = Corner::UpperLeft;
    Axis m_startAxis = Axis::Horizontal;
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;
};

} // namespace plat
