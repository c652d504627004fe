/*
 * Keeps a register of live layout groups and supplies the placing steps that concrete groups build
 * on. Every change goes through SetDirty, which despite its name lays out at once: it first fits
 * the object's own size if a ContentSizeFitter asks for that, then calls the subclass's SetLayout.
 * The helpers below give subclasses the children to place, the aligned start offset and the call
 * that puts a child there.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/ui/ComponentKind.h"
#include "platform/ui/ContentSizeFitter.h"

namespace plat {

LayoutGroup::LayoutGroup() {
    LiveList<LayoutGroup>::Add(this);
}

// Leaves the live and in-layout flags at false instead of copying them, so the copy waits for its
// own OnEnable even when the source was live.
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Behaviour(other), m_padding(other.m_padding), m_childAlignment(other.m_childAlignment) {
    LiveList<LayoutGroup>::Add(this);
}

LayoutGroup::~LayoutGroup() {
    LiveList<LayoutGroup>::Remove(this);
}

const std::vector<LayoutGroup*>& AllLayoutGroups() {
    return LiveList<LayoutGroup>::All();
}

void LayoutGroup::SetPadding(RectOffset p) {
    m_padding = p;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    m_childAlignment = a;
    SetDirty();
}

void LayoutGroup::SetDirty() {
    // Placing children moves them, which tells this group again: the flag keeps that from recursing.
    if (m_inLayout || !m_live || !isActiveAndEnabled() || !rectTransform()) return;
    m_inLayout = true;
    if (const auto* fitter = GetComponent<ContentSizeFitter>(); fitter && fitter->isActiveAndEnabled()) {
        RectTransform* rt = rectTransform();
        const ContentSizeFitter::FitMode modes[2] = {fitter->horizontalFit(), fitter->verticalFit()};
        // Width is applied before the height is asked for, so a RequiredSize that reads the
        // rectangle sees the new width. Fitting comes before SetLayout because GetStartOffset
        // measures the fitted rectangle.
        for (int axis = 0; axis < 2; ++axis) {
            if (modes[axis] == ContentSizeFitter::FitMode::Unconstrained) continue;
            const float size = RequiredSize(axis, modes[axis] == ContentSizeFitter::FitMode::PreferredSize);
            rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                          size);
        }
    }
    SetLayout();
    m_inLayout = false;
}

RectTransform* LayoutGroup::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(t->GetChild(i));
        // Tests the child's own active flag, not that of its parents. A disabled LayoutElement
        // excludes nothing.
        if (!child || !child->gameObject()->activeSelf()) continue;
        const auto* le = child->gameObject()->GetComponent<LayoutElement>();
        if (le && le->enabled() && le->ignoreLayout()) continue;
        out.push_back(child);
    }
    return out;
}

// With a width of 200, padding of 10 on both sides and 100 required, the surplus is 80, so centred
// content starts at 10 + 40 = 50. Oversized content makes the surplus negative: 220 required
// starts at 10 - 20 = -10.
float LayoutGroup::GetStartOffset(int axis, float required) const {
    const Rect r = rectTransform()->rect();
    const float withPadding = required + static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    const float available = axis == 0 ? r.width : r.height;
    const float surplus = available - withPadding;
    const int a = static_cast<int>(m_childAlignment);
    // Relies on TextAnchor listing its values row by row, three to a row: the remainder is the
    // column and the quotient the row.
    const float alignment = axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
    return static_cast<float>(axis == 0 ? m_padding.left : m_padding.top) + surplus * alignment;
}

// Along axis 1, `pos` counts downwards from the parent's top edge.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (size < 0.0f) size = axis == 0 ? child->rect().width : child->rect().height;
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

} // namespace plat
