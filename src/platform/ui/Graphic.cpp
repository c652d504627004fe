/*
 * Builds an element's triangle list only when mesh() is asked for it and caches it, with SetColor
 * and the other setters merely marking it dirty.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace plat {

void Graphic::SetColor(Color c) {
    if (c == m_color) return;
    m_color = c;
    SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return FindCanvasOf(gameObject());
}

Rect Graphic::GetPixelAdjustedRect() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect{};
}

const UIMesh& Graphic::mesh() const {
    const Rect r = GetPixelAdjustedRect();
    // Comparing the rectangle catches a resize or a changed pivot that nobody marked dirty.
    if (m_meshDirty || !(r == m_meshRect)) {
        m_meshDirty = false;
        m_meshRect = r;
        m_mesh.clear();
        OnPopulateMesh(m_mesh);
        if (GameObject* go = gameObject()) {
            // Modifiers run in component order, each on the previous one's result. The mesh was
            // cleared and refilled first, so effects don't pile up over rebuilds.
            for (int i = 0; i < go->componentCount(); ++i) {
                if (auto* modifier = dynamic_cast<IMeshModifier*>(go->GetComponentAt(i))) modifier->ModifyMesh(m_mesh);
            }
        }
    }
    return m_mesh;
}

void Graphic::AddQuad(UIMesh& t, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, Color c) {
    const UIVertex bl{{p0.x, p0.y, 0.0f}, c, {uv0.x, uv0.y}};
    const UIVertex tl{{p0.x, p1.y, 0.0f}, c, {uv0.x, uv1.y}};
    const UIVertex tr{{p1.x, p1.y, 0.0f}, c, {uv1.x, uv1.y}};
    const UIVertex br{{p1.x, p0.y, 0.0f}, c, {uv1.x, uv0.y}};
    // There is no index list, so bl and tr appear twice: four corners make six vertices.
    t.insert(t.end(), {bl, tl, tr, tr, br, bl});
}

void Graphic::OnPopulateMesh(UIMesh& triangles) const {
    const Rect r = GetPixelAdjustedRect();
    AddQuad(triangles, r.min(), r.max(), {0.0f, 0.0f}, {1.0f, 1.0f}, m_color);
}

} // namespace plat
