#pragma once
// LayoutGroup: the base of components that place their object's children: every active child with a
// RectTransform that no LayoutElement excludes, in sibling order. Children are anchored to the parent's upper
// left corner and placed at once whenever the group, its rectangle or its list of children changes (and again
// by Canvas::ForceUpdateCanvases, which also catches children that were shown or hidden).

#include "platform/engine/Behaviour.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"

#include <vector>

namespace plat {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class LayoutGroup : public Behaviour {
public:
    LayoutGroup();
    // A copy lays out nothing until it wakes (so a copied tree is laid out once, not once per copied child).
    LayoutGroup(const LayoutGroup& other);
    ~LayoutGroup() override;

    RectOffset padding() const { return m_padding; }
    void SetPadding(RectOffset p);
    TextAnchor childAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor a);

    // Places the children now (nothing while the group is not enabled on an active object); a ContentSizeFitter on
    // the same object first sizes the object to them.
    void SetDirty();

    void OnEnable() override {
        m_live = true;
        SetDirty();
    }
    void OnDisable() override { m_live = false; }

    // The size the children need along `axis` (0: width, 1: height), padding included: the least they can take
    // (`preferred` false) or what they ask for.
    virtual float RequiredSize(int axis, bool preferred) const = 0;

protected:
    virtual void SetLayout() = 0;
    RectTransform* rectTransform() const;
    std::vector<RectTransform*> LayoutChildren() const;
    // The offset from the start edge (left for axis 0, top for axis 1) at which content of `required` size
    // (padding not included) starts, by the child alignment.
    float GetStartOffset(int axis, float required) const;
    // Places `child` at `pos` from the start edge along `axis` with `size` (a negative size keeps the size).
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1.0f);

private:
    RectOffset m_padding;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    bool m_inLayout = false;
    bool m_live = false; // between OnEnable and OnDisable
};

// LayoutElement: a child's sizes for the layout groups (values below 0 are unset), or its exclusion.
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout() const { return m_ignore; }
    void SetIgnoreLayout(bool on) { m_ignore = on; }
    float minWidth() const { return m_minW; }
    void SetMinWidth(float v) { m_minW = v; }
    float minHeight() const { return m_minH; }
    void SetMinHeight(float v) { m_minH = v; }
    float preferredWidth() const { return m_prefW; }
    void SetPreferredWidth(float v) { m_prefW = v; }
    float preferredHeight() const { return m_prefH; }
    void SetPreferredHeight(float v) { m_prefH = v; }
    float flexibleWidth() const { return m_flexW; }
    void SetFlexibleWidth(float v) { m_flexW = v; }
    float flexibleHeight() const { return m_flexH; }
    void SetFlexibleHeight(float v) { m_flexH = v; }

private:
    bool m_ignore = false;
    float m_minW = -1.0f, m_minH = -1.0f, m_prefW = -1.0f, m_prefH = -1.0f, m_flexW = -1.0f, m_flexH = -1.0f;
};

} // namespace plat
