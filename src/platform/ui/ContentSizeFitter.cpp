/*
 * Changing either axis's fit only stores it and marks the layout group on the same object dirty;
 * with no group, nothing follows.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutGroup.h"

namespace plat {

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    m_horizontal = m;
    Refresh();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    m_vertical = m;
    Refresh();
}

void ContentSizeFitter::Refresh() {
    if (!gameObject()) return;
    if (auto* group = GetComponent<LayoutGroup>()) group->SetDirty();
}

} // namespace plat
