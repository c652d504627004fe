/*
 * Stores the texture name and the shown part of it, marks the vertices dirty when either changes,
 * and builds the single quad from them.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/RectTransform.h"

namespace plat {

void RawImage::SetTexture(std::string name) {
    m_texture = std::move(name);
    SetVerticesDirty();
}

void RawImage::SetUvRect(Rect r) {
    m_uvRect = r;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || m_textureSize.x <= 0.0f || m_textureSize.y <= 0.0f) return;
    // Joins the anchors so the size delta is the whole size: a 200 x 100 texture with a uv width
    // of 0.5 becomes 100 x 100.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({m_textureSize.x * m_uvRect.width, m_textureSize.y * m_uvRect.height});
}

void RawImage::OnPopulateMesh(UIMesh& t) const {
    const Rect r = GetPixelAdjustedRect();
    AddQuad(t, r.min(), r.max(), m_uvRect.min(), m_uvRect.max(), color());
}

} // namespace plat
