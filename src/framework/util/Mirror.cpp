/*
 * Reshapes a graphic's mesh so that a sprite drawn as one half or quarter of a symmetric picture
 * shows the whole. ModifyMesh picks a path by image type: simple and sliced meshes are squeezed
 * towards the rect's minimum edges and then copied across its centre by MirrorVerts, while tiled
 * meshes keep their vertices and have the texture coordinates of odd tiles flipped. The axis tests
 * each exclude just the other axis's type, so Quarter passes both.
 */
#include "framework/util/Mirror.h"

#include <algorithm>
#include <cmath>

namespace game {

void Mirror::SetMirrorType(MirrorType type) {
    if (type == m_MirrorType) return;
    m_MirrorType = type;
    Refresh();
}

plat::RectTransform* Mirror::rectTransform() {
    // Looked up once and kept; looked up again when the Ref tests empty.
    if (!m_RectTransform) m_RectTransform = plat::Ref<plat::RectTransform>(plat::RectOf(gameObject()));
    return m_RectTransform.Get();
}

void Mirror::SetNativeSize() {
    auto* image = dynamic_cast<plat::Image*>(graphic());
    if (image == nullptr || !image->activeSprite()) return;
    const plat::SpritePtr& sprite = image->activeSprite();
    const float w = sprite->rect.width / image->pixelsPerUnit();
    const float h = sprite->rect.height / image->pixelsPerUnit();
    plat::RectTransform* rect = rectTransform();
    if (rect == nullptr) return;
    // Bringing both anchors together makes the size delta the actual size. A sprite of 100 by 40
    // units becomes 200 by 40, 100 by 80 or 200 by 80 for Horizontal, Vertical and Quarter.
    rect->SetAnchorMax(rect->anchorMin());
    switch (m_MirrorType) {
    case MirrorType::Horizontal:
        rect->SetSizeDelta({2 * w, h});
        break;
    case MirrorType::Vertical:
        rect->SetSizeDelta({w, 2 * h});
        break;
    case MirrorType::Quarter:
        rect->SetSizeDelta({2 * w, 2 * h});
        break;
    }
    image->SetVerticesDirty();
}

void Mirror::ModifyMesh(plat::UIMesh& triangles) {
    if (!IsActive()) return;
    plat::Graphic* g = graphic();
    if (g == nullptr) return;
    plat::UIMesh verts = triangles;
    const size_t count = verts.size();
    const plat::Rect r = g->GetPixelAdjustedRect();
    const auto* image = dynamic_cast<const plat::Image*>(g);
    if (image == nullptr || image->type() == plat::Image::Type::Simple) {
        DrawSimple(verts, count, r);
    } else if (image->type() == plat::Image::Type::Sliced) {
        DrawSliced(*image, verts, count, r);
    } else if (image->type() == plat::Image::Type::Tiled) {
        DrawTiled(*image, verts, count, r);
    } else {
        return; // filled: unchanged
    }
    triangles = std::move(verts);
}

// Halves each vertex's distance from the minimum edge to make room for the copy. With x from 0 to
// 100, a vertex at 100 moves to 50 and mirrors onto 50, so the halves meet; one at 0 mirrors to
// 100.
void Mirror::DrawSimple(plat::UIMesh& verts, size_t count, const plat::Rect& r) const {
    const bool horizontal = m_MirrorType != MirrorType::Vertical;
    const bool vertical = m_MirrorType != MirrorType::Horizontal;
    for (size_t i = 0; i < count; ++i) {
        if (horizontal) verts[i].position.x = (verts[i].position.x + r.xMin()) / 2.0f;
        if (vertical) verts[i].position.y = (verts[i].position.y + r.yMin()) / 2.0f;
    }
    MirrorVerts(verts, count, r);
}

// Expects the first count vertices to be squeezed already; any beyond count are cut off.
void Mirror::MirrorVerts(plat::UIMesh& verts, size_t count, const plat::Rect& r) const {
    const plat::Vector2 c = r.center();
    verts.resize(count);
    verts.reserve(m_MirrorType == MirrorType::Quarter ? count * 4 : count * 2);
    if (m_MirrorType != MirrorType::Vertical) {
        for (size_t i = 0; i < count; ++i) {
            plat::UIVertex v = verts[i];
            v.position.x = 2 * c.x - v.position.x;
            verts.push_back(v);
        }
    }
    if (m_MirrorType != MirrorType::Horizontal) {
        // Taken after the horizontal pass and before this one grows the list: for Quarter it is 2
        // * count, giving 4 * count in the end.
        const size_t n = verts.size();
        for (size_t i = 0; i < n; ++i) {
            plat::UIVertex v = verts[i];
            v.position.y = 2 * c.y - v.position.y;
            verts.push_back(v);
        }
    }
}

void Mirror::DrawSliced(const plat::Image& image, plat::UIMesh& verts, size_t count, const plat::Rect& r) const {
    const plat::SpritePtr& sprite = image.activeSprite();
    if (!sprite || !sprite->hasBorder()) {
        DrawSimple(verts, count, r);
        return;
    }
    plat::Vector4 border = sprite->border;
    const float ppu = image.pixelsPerUnit();
    border = plat::Vector4(border.x / ppu, border.y / ppu, border.z / ppu, border.w / ppu);
    const float sumX = border.x + border.z, sumY = border.y + border.w;
    // Borders that do not fit shrink in proportion: 20 and 40 in a width of 30 become 10 and 20.
    if (r.width < sumX && sumX != 0) {
        border.x *= r.width / sumX;
        border.z *= r.width / sumX;
    }
    if (r.height < sumY && sumY != 0) {
        border.y *= r.height / sumY;
        border.w *= r.height / sumY;
    }
    const plat::Vector2 c = r.center();
    const bool horizontal = m_MirrorType != MirrorType::Vertical;
    const bool vertical = m_MirrorType != MirrorType::Horizontal;
    for (size_t i = 0; i < count; ++i) {
        plat::Vector3& p = verts[i].position;
        if (horizontal) {
            // A first border wider than half the rect leaves no room for the middle, so vertices
            // past the centre collapse onto it. Otherwise, with x from -50 to 50 and a border of
            // 20, -50 and -30 stay, 30 moves to -10 and 50 to 0.
            if (r.width / 2 < border.x && p.x >= c.x) {
                p.x = c.x;
            } else if (p.x >= border.x) {
                p.x = (p.x + r.xMin()) / 2;
            }
        }
        if (vertical) {
            if (r.height / 2 < border.y && p.y >= c.y) {
                p.y = c.y;
            } else if (p.y >= border.y) {
                p.y = (p.y + r.yMin()) / 2;
            }
        }
    }
    // Triangles squeezed to nothing are dropped: each is overwritten by the last one and checked again.
    auto same = [](const plat::Vector3& a, const plat::Vector3& b) {
        return std::fabs(a.x - b.x) < 0.00001f && std::fabs(a.y - b.y) < 0.00001f;
    };
    // Counts whole triangles only; the resize below cuts a trailing remainder.
    size_t n = count - count % 3;
    for (size_t i = 0; i + 2 < n;) {
        const auto& a = verts[i].position;
        const auto& b = verts[i + 1].position;
        const auto& d = verts[i + 2].position;
        if (same(a, b) || same(b, d) || same(a, d)) {
            verts[i] = verts[n - 3];
            verts[i + 1] = verts[n - 2];
            verts[i + 2] = verts[n - 1];
            // i stays put so that the triangle just moved in is tested too.
            n -= 3;
        } else {
            i += 3;
        }
    }
    verts.resize(n);
    MirrorVerts(verts, n, r);
}

void Mirror::DrawTiled(const plat::Image& image, plat::UIMesh& verts, size_t count, const plat::Rect& r) const {
    const plat::SpritePtr& sprite = image.activeSprite();
    if (!sprite || count < 3) return;
    const float ppu = image.multipliedPixelsPerUnit();
    const float tileW = sprite->rect.width / ppu;
    const float tileH = sprite->rect.height / ppu;
    const plat::Vector4 uv = sprite->innerUV();
    const bool horizontal = m_MirrorType != MirrorType::Vertical;
    const bool vertical = m_MirrorType != MirrorType::Horizontal;
    for (size_t i = 0; i + 2 < count; i += 3) {
        float minX = verts[i].position.x, maxX = minX, minY = verts[i].position.y, maxY = minY;
        for (size_t k = i + 1; k < i + 3; ++k) {
            minX = std::min(minX, verts[k].position.x);
            maxX = std::max(maxX, verts[k].position.x);
            minY = std::min(minY, verts[k].position.y);
            maxY = std::max(maxY, verts[k].position.y);
        }
        // The centre of the triangle's bounds picks the tile, since corners can lie on an edge
        // shared by two tiles. With xMin 0 and tileW 50, a triangle from 50 to 100 has tx 75;
        // floor(1.5) is 1, odd, so its u is flipped.
        const float tx = (maxX + minX) / 2, ty = (maxY + minY) / 2;
        const bool flipU = horizontal && tileW > 0 && static_cast<long>(std::floor((tx - r.xMin()) / tileW)) % 2 == 1;
        const bool flipV = vertical && tileH > 0 && static_cast<long>(std::floor((ty - r.yMin()) / tileH)) % 2 == 1;
        for (size_t k = i; k < i + 3; ++k) {
            // Reflects u within the sprite's inner range: between 0.2 and 0.6, a u of 0.3 becomes
            // 0.5.
            if (flipU) verts[k].uv0.x = uv.x + uv.z - verts[k].uv0.x;
            if (flipV) verts[k].uv0.y = uv.y + uv.w - verts[k].uv0.y;
        }
    }
}

} // namespace game
