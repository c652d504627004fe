#pragma once
// Mirror: a mesh effect that completes a symmetric picture from half (Horizontal, Vertical) or a quarter
// (Quarter) of it: simple and sliced images are squeezed into the lower-left part and copied mirrored, tiled
// images show every second tile mirrored, filled images are left alone. Main thread only.

#include "platform/ui/BaseMeshEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

enum class MirrorType { Horizontal = 0, Vertical = 1, Quarter = 2 };

class Mirror final : public plat::BaseMeshEffect {
public:
    MirrorType mirrorType() const { return m_MirrorType; }
    // Stores a new value only when it differs, then asks the image for a new mesh.
    void SetMirrorType(MirrorType type);
    // The sprite's size in canvas units, doubled along the mirrored axes; anchors collapse to the minimum.
    void SetNativeSize();
    void ModifyMesh(plat::UIMesh& triangles) override;

private:
    plat::RectTransform* rectTransform();
    void DrawSimple(plat::UIMesh& verts, size_t count, const plat::Rect& r) const;
    void DrawSliced(const plat::Image& image, plat::UIMesh& verts, size_t count, const plat::Rect& r) const;
    void DrawTiled(const plat::Image& image, plat::UIMesh& verts, size_t count, const plat::Rect& r) const;
    void MirrorVerts(plat::UIMesh& verts, size_t count, const plat::Rect& r) const;

    MirrorType m_MirrorType = MirrorType::Horizontal;
    plat::Ref<plat::RectTransform> m_RectTransform;
};

} // namespace game
