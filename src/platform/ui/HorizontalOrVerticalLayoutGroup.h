#pragma once
// HorizontalLayoutGroup and VerticalLayoutGroup: place the children in one row or one column, `spacing` apart.
// Along the row, free space goes to the children that are flexible (every child when childForceExpand is set);
// a child whose size the group does not control keeps its size and sits in its slot by the child alignment.
// Sizes a group controls come from a LayoutElement, else the child's present size.

#include "platform/ui/LayoutGroup.h"

namespace plat {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return m_spacing; }
    void SetSpacing(float s);
    bool childForceExpandWidth() const { return m_expandW; }
    void SetChildForceExpandWidth(bool on);
    bool childForceExpandHeight() const { return m_expandH; }
    void SetChildForceExpandHeight(bool on);
    bool childControlWidth() const { return m_controlW; }
    void SetChildControlWidth(bool on);
    bool childControlHeight() const { return m_controlH; }
    void SetChildControlHeight(bool on);
    bool reverseArrangement() const { return m_reverse; }
    void SetReverseArrangement(bool on);

    float RequiredSize(int axis, bool preferred) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}
    void SetLayout() override;

private:
    void SetChildrenAlongAxis(int axis, const std::vector<RectTransform*>& children);

    bool m_vertical;
    float m_spacing = 0.0f;
    bool m_expandW = true;
    bool m_expandH = true;
    bool m_controlW = false;
    bool m_controlH = false;
    bool m_reverse = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace plat
