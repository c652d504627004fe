#pragma once
// ContentSizeFitter: sizes its object to the layout group on it (a list that grows with its items, as a scroll
// view's content does). Each axis is left alone, or set to the group's minimum or preferred size.

#include "platform/engine/Behaviour.h"

namespace plat {

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return m_horizontal; }
    void SetHorizontalFit(FitMode m);
    FitMode verticalFit() const { return m_vertical; }
    void SetVerticalFit(FitMode m);

    void OnEnable() override { Refresh(); }

private:
    void Refresh();

    FitMode m_horizontal = FitMode::Unconstrained;
    FitMode m_vertical = FitMode::Unconstrained;
};

} // namespace plat
