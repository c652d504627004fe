/*
 * Builds the triangle mesh for a sprite in one of four ways, chosen by the image type. Setters
 * store a value and mark the vertices dirty; OnPopulateMesh later reads that state and hands over
 * to one generator. The generators take their texture coordinates from the active sprite, and the
 * simple and filled ones share a rectangle that can be fitted to the sprite's aspect ratio. Sliced
 * and tiled images use the pixel-adjusted rectangle and scale sprite pixels by the multiplied
 * pixels per unit. Sliced falls back to simple without a border, and tiled does so without a
 * sprite.
 */
#include "platform/ui/Image.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace plat {

namespace {

// The most tiles one image makes; a tiny sprite on a large rectangle would otherwise make millions.
constexpr long kMaxTiles = 16384;

// Blends x and y by separate factors, so a point's relative place in a rectangle maps straight to
// a texture coordinate.
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

} // namespace

void Image::SetSprite(SpritePtr sprite) {
    m_sprite = std::move(sprite);
    SetVerticesDirty();
}
void Image::SetOverrideSprite(SpritePtr sprite) {
    m_override = std::move(sprite);
    SetVerticesDirty();
}
void Image::SetType(Type t) {
    m_type = t;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    m_fillMethod = m;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    m_fillOrigin = origin;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    // std::clamp would pass NaN through, so NaN is turned into 0, an empty fill.
    m_fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool on) {
    m_fillClockwise = on;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool on) {
    m_fillCenter = on;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool on) {
    m_preserveAspect = on;
    SetVerticesDirty();
}
void Image::SetPixelsPerUnitMultiplier(float m) {
    // The lower bound keeps the divisor for borders and tiles above zero. With this argument order
    // std::max also turns NaN into 0.01.
    m_ppuMultiplier = std::max(0.01f, m);
    SetVerticesDirty();
}

// Without a sprite or a canvas, 100 is used in its place. A sprite at 200 on a canvas at 100 gives
// 2, so 64 sprite pixels cover 32 units.
float Image::pixelsPerUnit() const {
    const float spritePpu = activeSprite() ? activeSprite()->pixelsPerUnit : 100.0f;
    const Canvas* c = canvas();
    const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
    return spritePpu / reference;
}

void Image::SetNativeSize() {
    const SpritePtr& s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    const float ppu = pixelsPerUnit();
    // Anchors must coincide before the size is set, as the size delta is added to the span between
    // them. The multiplier plays no part here.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({s->rect.width / ppu, s->rect.height / ppu});
    SetAllDirty();
}

// Components are left, bottom, right and top. Borders of 20 and 40 in a width of 30 are scaled by
// 0.5 to 10 and 20, which keeps their proportion and stops the slices from overlapping. Without a
// sprite the result is zero.
Vector4 Image::GetAdjustedBorders(Rect rect) const {
    const SpritePtr& s = activeSprite();
    if (!s) return {};
    const float ppu = multipliedPixelsPerUnit();
    Vector4 b{s->border.x / ppu, s->border.y / ppu, s->border.z / ppu, s->border.w / ppu};
    const float sumX = b.x + b.z;
    if (rect.width < sumX && sumX != 0.0f) {
        const float k = rect.width / sumX;
        b.x *= k;
        b.z *= k;
    }
    const float sumY = b.y + b.w;
    if (rect.height < sumY && sumY != 0.0f) {
        const float k = rect.height / sumY;
        b.y *= k;
        b.w *= k;
    }
    return b;
}

Rect Image::DrawingRect() const {
    Rect r = GetPixelAdjustedRect();
    const SpritePtr& s = activeSprite();
    // Both heights are divisors below, so a rectangle or sprite without height is returned
    // unfitted.
    if (!m_preserveAspect || !s || s->rect.height <= 0.0f || r.height <= 0.0f) return r;
    const float spriteRatio = s->rect.width / s->rect.height;
    const float rectRatio = r.width / r.height;
    const RectTransform* rt = rectTransform();
    const Vector2 pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
    // A sprite relatively wider than the rectangle keeps the width and loses height; otherwise it
    // keeps the height. The freed space is split by the pivot: a square sprite in 200 by 100
    // becomes 100 wide and, with pivot 0.5, moves right by 50.
    if (spriteRatio > rectRatio) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::OnPopulateMesh(UIMesh& t) const {
    switch (m_type) {
    case Type::Simple:
        GenerateSimple(t);
        break;
    case Type::Sliced:
        GenerateSliced(t);
        break;
    case Type::Tiled:
        GenerateTiled(t);
        break;
    case Type::Filled:
        GenerateFilled(t);
        break;
    }
}

void Image::GenerateSimple(UIMesh& t) const {
    const Rect r = DrawingRect();
    // With no sprite the quad spans the full 0 to 1 texture range.
    const Vector4 uv = activeSprite() ? activeSprite()->outerUV() : Vector4{0.0f, 0.0f, 1.0f, 1.0f};
    AddQuad(t, r.min(), r.max(), {uv.x, uv.y}, {uv.z, uv.w}, color());
}

void Image::GenerateSliced(UIMesh& t) const {
    const SpritePtr& s = activeSprite();
    if (!s || !s->hasBorder()) {
        GenerateSimple(t);
        return;
    }
    const Rect r = GetPixelAdjustedRect();
    const Vector4 outer = s->outerUV();
    const Vector4 inner = s->innerUV();
    const Vector4 b = GetAdjustedBorders(r);
    // Four cut lines per axis, in position and in texture, bound a 3 by 3 grid. Corner cells keep
    // the border size while the cells between them stretch. Index i must mean the same cut in both
    // arrays.
    const float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!m_fillCenter && x == 1 && y == 1) continue;
            AddQuad(t, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, color());
        }
    }
}

void Image::GenerateTiled(UIMesh& t) const {
    const SpritePtr& s = activeSprite();
    const Rect r = GetPixelAdjustedRect();
    if (!s) {
        GenerateSimple(t);
        return;
    }
    const float ppu = multipliedPixelsPerUnit();
    const float tileW = s->rect.width / ppu;
    const float tileH = s->rect.height / ppu;
    const Vector4 uv = s->innerUV();
    // Tile sizes are divisors below, so an empty tile or rectangle yields no mesh.
    if (tileW <= 0.0f || tileH <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
    long nx = static_cast<long>(std::ceil(r.width / tileW));
    long ny = static_cast<long>(std::ceil(r.height / tileH));
    float stepW = tileW;
    float stepH = tileH;
    if (nx * ny > kMaxTiles) {
        // Too many tiles: grow them evenly until the count fits (the picture gets coarser, not cut).
        const float k = std::sqrt(static_cast<float>(nx * ny) / static_cast<float>(kMaxTiles));
        stepW = tileW * k;
        stepH = tileH * k;
        nx = static_cast<long>(std::ceil(r.width / stepW));
        ny = static_cast<long>(std::ceil(r.height / stepH));
    }
    for (long iy = 0; iy < ny; ++iy) {
        const float y0 = r.yMin() + static_cast<float>(iy) * stepH;
        const float y1 = std::min(y0 + stepH, r.yMax());
        const float fy = (y1 - y0) / stepH;
        for (long ix = 0; ix < nx; ++ix) {
            const float x0 = r.xMin() + static_cast<float>(ix) * stepW;
            const float x1 = std::min(x0 + stepW, r.xMax());
            // With a width of 250 and tiles of 100, the third tile runs from 200 to 250 and fx is
            // 0.5.
            const float fx = (x1 - x0) / stepW;
            // A cut tile at the right or top edge shows the matching part of the sprite.
            AddQuad(t, {x0, y0}, {x1, y1}, {uv.x, uv.y}, {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy},
                    color());
        }
    }
}

void Image::GenerateFilled(UIMesh& t) const {
    if (m_fillAmount <= 0.0f) return;
    const Rect r = DrawingRect();
    const Vector4 uv = activeSprite() ? activeSprite()->outerUV() : Vector4{0.0f, 0.0f, 1.0f, 1.0f};
    const Vector2 uvMin{uv.x, uv.y};
    const Vector2 uvMax{uv.z, uv.w};
    // Maps a point of the drawing rectangle to its texture coordinate, so a partial fill reveals
    // the sprite instead of squeezing it. A side of zero length maps to the minimum edge.
    auto uvAt = [&](Vector2 p) {
        const Vector2 f{r.width > 0.0f ? (p.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (p.y - r.y) / r.height : 0.0f};
        return Lerp(uvMin, uvMax, f);
    };
    const float a = m_fillAmount;
    if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) {
        Vector2 p0 = r.min();
        Vector2 p1 = r.max();
        if (m_fillMethod == FillMethod::Horizontal) {
            // Any origin other than Right fills from the left; likewise below, any other than Top
            // fills from the bottom.
            if (m_fillOrigin == static_cast<int>(OriginHorizontal::Right)) {
                p0.x = r.xMax() - r.width * a;
            } else {
                p1.x = r.xMin() + r.width * a;
            }
        } else {
            if (m_fillOrigin == static_cast<int>(OriginVertical::Top)) {
                p0.y = r.yMax() - r.height * a;
            } else {
                p1.y = r.yMin() + r.height * a;
            }
        }
        AddQuad(t, p0, p1, uvAt(p0), uvAt(p1), color());
        return;
    }

    // Pies: a fan of triangles from the pivot point out to the rectangle's edge, through every corner that the
    // swept angle passes.
    constexpr float kPi = std::numbers::pi_v<float>;
    Vector2 pivot = r.center();
    float start = 0.0f; // degrees, counter-clockwise from +x, of the first edge of the fill
    float sweep = 360.0f;
    // Wraps any authored origin into 0 to 3, negatives included (-1 becomes 3), because it indexes
    // the tables below.
    const int o = ((m_fillOrigin % 4) + 4) % 4;
    if (m_fillMethod == FillMethod::Radial90) {
        const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
        // The angle where the quarter inside the rectangle begins, counter-clockwise, listed in
        // the order of the corners. A clockwise fill starts at the far end: from the bottom left
        // it runs from 90 down to 0.
        const float base[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        pivot = corners[o];
        sweep = 90.0f;
        start = m_fillClockwise ? base[o] + 90.0f : base[o];
    } else if (m_fillMethod == FillMethod::Radial180) {
        const Vector2 mids[4] = {
            {r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
        // As above for half turns: from the bottom middle the inside spans 0 to 180, and a
        // clockwise fill starts at 180.
        const float base[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        pivot = mids[o];
        sweep = 180.0f;
        start = m_fillClockwise ? base[o] + 180.0f : base[o];
    } else {
        const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        start = starts[o];
    }
    const float dir = m_fillClockwise ? -1.0f : 1.0f;
    const float total = sweep * a;

    // Where a ray from the pivot leaves the rectangle.
    auto exitPoint = [&](float degrees) {
        const float rad = degrees * kPi / 180.0f;
        const float dx = std::cos(rad);
        const float dy = std::sin(rad);
        float tMax = std::numeric_limits<float>::infinity();
        // The nearest side hit wins. The threshold matters for a pivot on an edge: the cosine of
        // 90 degrees comes out as a tiny nonzero number, and dividing the zero distance by it
        // would collapse the ray to the pivot.
        if (dx > 1e-6f) tMax = std::min(tMax, (r.xMax() - pivot.x) / dx);
        if (dx < -1e-6f) tMax = std::min(tMax, (r.xMin() - pivot.x) / dx);
        if (dy > 1e-6f) tMax = std::min(tMax, (r.yMax() - pivot.y) / dy);
        if (dy < -1e-6f) tMax = std::min(tMax, (r.yMin() - pivot.y) / dy);
        if (!std::isfinite(tMax) || tMax < 0.0f) tMax = 0.0f;
        return Vector2{pivot.x + dx * tMax, pivot.y + dy * tMax};
    };

    // Offsets (in sweep direction, degrees from `start`) at which the fan must bend: the corners.
    std::vector<float> offsets{0.0f};
    const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
    for (const Vector2& c : corners) {
        const float dx = c.x - pivot.x;
        const float dy = c.y - pivot.y;
        // A corner that is the pivot itself has no direction.
        if (std::fabs(dx) < 1e-5f && std::fabs(dy) < 1e-5f) continue;
        const float deg = std::atan2(dy, dx) * 180.0f / kPi;
        // Turns the corner's angle into degrees travelled from the start, in 0 to 360. For a
        // square filled clockwise from the top by half, the corners lie at 45, 135, 225 and 315;
        // the first two fall within 180, so the fan has three triangles.
        float off = std::fmod((deg - start) * dir, 360.0f);
        if (off < 0.0f) off += 360.0f;
        // Corners at either end are left out, as 0 and total are already in the list and would add
        // slivers.
        if (off > 1e-3f && off < total - 1e-3f) offsets.push_back(off);
    }
    offsets.push_back(total);
    std::sort(offsets.begin(), offsets.end());
    // Sorted neighbours have no corner between them, so each outer edge lies along one side of the
    // rectangle.
    for (size_t i = 0; i + 1 < offsets.size(); ++i) {
        const Vector2 p1 = exitPoint(start + dir * offsets[i]);
        const Vector2 p2 = exitPoint(start + dir * offsets[i + 1]);
        t.push_back({{pivot.x, pivot.y, 0.0f}, color(), uvAt(pivot)});
        t.push_back({{p1.x, p1.y, 0.0f}, color(), uvAt(p1)});
        t.push_back({{p2.x, p2.y, 0.0f}, color(), uvAt(p2)});
    }
}

} // namespace plat
