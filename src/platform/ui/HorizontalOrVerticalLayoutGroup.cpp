/*
 * Sizes and places children that form one line, both along the line and across it. A layout pass
 * collects the children, reverses the list if asked, then runs one routine for axis 0 and again
 * for axis 1; m_vertical tells that routine whether the axis runs along the line. The size query
 * reads children through the same helper as the layout, so both work from the same minimum and
 * preferred sizes. Setters store their value before calling SetDirty.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace plat {

namespace {

// One child's sizes on one axis. SizesOf keeps preferred at or above min, so blending between the
// two cannot go below the minimum.
struct ChildSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

// An uncontrolled child reports its present size as both minimum and preferred, which leaves
// nothing to shrink. A controlled child is read from its LayoutElement if that is enabled.
ChildSizes SizesOf(const RectTransform* child, int axis, bool control, bool forceExpand) {
    ChildSizes s;
    const Rect r = child->rect();
    const float current = axis == 0 ? r.width : r.height;
    if (!control) {
        s.min = current;
        s.preferred = current;
    } else {
        const auto* le = child->gameObject()->GetComponent<LayoutElement>();
        const bool useLe = le && le->enabled();
        // A negative value means unset; the fallbacks below are then 0 for minimum, the present
        // size for preferred and 0 for flexible.
        const float minV = useLe ? (axis == 0 ? le->minWidth() : le->minHeight()) : -1.0f;
        const float prefV = useLe ? (axis == 0 ? le->preferredWidth() : le->preferredHeight()) : -1.0f;
        const float flexV = useLe ? (axis == 0 ? le->flexibleWidth() : le->flexibleHeight()) : -1.0f;
        s.min = minV >= 0.0f ? minV : 0.0f;
        s.preferred = std::max(s.min, prefV >= 0.0f ? prefV : current);
        s.flexible = flexV >= 0.0f ? flexV : 0.0f;
    }
    // Raises a weight of 0 to 1 but keeps a larger authored one, so a child with weight 3 still
    // gets three shares.
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

} // namespace

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
    m_spacing = s;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool on) {
    m_expandW = on;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool on) {
    m_expandH = on;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool on) {
    m_controlW = on;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool on) {
    m_controlH = on;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool on) {
    m_reverse = on;
    SetDirty();
}

// Sizes add up along the line, while across it the largest child decides. With horizontal padding
// 10, widths 50 and 70 and spacing 5, a row needs 10 + 120 + 5 = 135.
float HorizontalOrVerticalLayoutGroup::RequiredSize(int axis, bool preferred) const {
    const std::vector<RectTransform*> children = LayoutChildren();
    const bool control = axis == 0 ? m_controlW : m_controlH;
    const RectOffset pad = padding();
    float total = static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
    const bool alongMain = m_vertical == (axis == 1);
    float most = 0.0f;
    float sum = 0.0f;
    for (const RectTransform* child : children) {
        const ChildSizes s = SizesOf(child, axis, control, false);
        const float v = preferred ? s.preferred : s.min;
        sum += v;
        most = std::max(most, v);
    }
    if (alongMain) {
        // size() is unsigned, so subtracting 1 for an empty list would wrap to a huge count.
        total += sum + (children.empty() ? 0.0f : m_spacing * static_cast<float>(children.size() - 1));
    } else {
        total += most;
    }
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    std::vector<RectTransform*> children = LayoutChildren();
    if (m_reverse) std::reverse(children.begin(), children.end());
    // Sizes first on both axes, then positions (placing along one axis keeps the other).
    SetChildrenAlongAxis(0, children);
    SetChildrenAlongAxis(1, children);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, const std::vector<RectTransform*>& children) {
    if (children.empty()) return;
    const Rect r = rectTransform()->rect();
    const float size = axis == 0 ? r.width : r.height;
    const bool control = axis == 0 ? m_controlW : m_controlH;
    const bool expand = axis == 0 ? m_expandW : m_expandH;
    const int a = static_cast<int>(childAlignment());
    // The alignment value is a 3 by 3 grid index: 5 gives column 2 and row 1, so 1.0 horizontally
    // and 0.5 vertically.
    const float alignment = axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
    const RectOffset pad = padding();
    const float padding = static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
    const bool alongOtherAxis = m_vertical ^ (axis == 1);

    if (alongOtherAxis) {
        const float inner = size - padding;
        for (RectTransform* child : children) {
            const ChildSizes s = SizesOf(child, axis, control, expand);
            // With size 200, padding 20, minimum 50 and preferred 80, a flexible child gets 180
            // and an inflexible one 80.
            const float required = std::clamp(inner, s.min, s.flexible > 0.0f ? size : s.preferred);
            const float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const float offsetInCell = (required - s.preferred) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    std::vector<ChildSizes> sizes;
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    for (RectTransform* child : children) {
        sizes.push_back(SizesOf(child, axis, control, expand));
        totalMin += sizes.back().min;
        totalPreferred += sizes.back().preferred;
        totalFlexible += sizes.back().flexible;
    }
    const float gaps = m_spacing * static_cast<float>(children.size() - 1);
    totalMin += gaps;
    totalPreferred += gaps;

    float pos = static_cast<float>(axis == 0 ? pad.left : pad.top);
    float flexibleShare = 0.0f;
    const float surplus = size - totalPreferred;
    // Spare room moves the whole block by the alignment if no child is flexible; otherwise it is
    // split by weight. Two children of 100 with weight 1 in 300 get 50 extra each.
    if (surplus > 0.0f) {
        if (totalFlexible == 0.0f) {
            pos = GetStartOffset(axis, totalPreferred - padding);
        } else {
            flexibleShare = surplus / totalFlexible;
        }
    }
    // Below the preferred total, children shrink together towards their minimums: totals 100 and
    // 200 in a size of 150 give 0.5. Equal totals skip the division by zero.
    float minMaxLerp = 0.0f;
    if (totalMin != totalPreferred)
        minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);

    for (size_t i = 0; i < children.size(); ++i) {
        const ChildSizes& s = sizes[i];
        const float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexibleShare;
        if (control) {
            SetChildAlongAxis(children[i], axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - s.preferred) * alignment;
            SetChildAlongAxis(children[i], axis, pos + offsetInCell);
        }
        pos += childSize + m_spacing;
    }
}

} // namespace plat
