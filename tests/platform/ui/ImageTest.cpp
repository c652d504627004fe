// Image meshes: simple, sliced, tiled and filled images as triangle lists, mesh modifiers and native sizes.

#include "UiTestSupport.h"

#include "platform/ui/BaseMeshEffect.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

using plat::Image;
using plat::Rect;
using plat::UIMesh;
using plat::Vector2;

namespace {

class Images : public ui_test::UiTest {
protected:
    // A 200 x 200 image centred on the canvas (its own space runs from -100 to 100).
    Image* MakeImage(Vector2 size = {200, 200}) {
        plat::GameObject* canvas = RootCanvas();
        return Box("Image", canvas, size)->gameObject()->AddComponent<Image>();
    }
};

double Area(const UIMesh& m) {
    double a = 0.0;
    for (size_t i = 0; i + 2 < m.size(); i += 3) {
        const auto& p = m[i].position;
        const auto& q = m[i + 1].position;
        const auto& r = m[i + 2].position;
        a += std::fabs((double(q.x) - p.x) * (double(r.y) - p.y) - (double(r.x) - p.x) * (double(q.y) - p.y)) * 0.5;
    }
    return a;
}

Rect Bounds(const UIMesh& m) {
    if (m.empty()) return {};
    float x0 = m[0].position.x, x1 = x0, y0 = m[0].position.y, y1 = y0;
    for (const auto& v : m) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

TEST_F(Images, FilledBarsCoverTheAmountFromTheirOrigin) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Rect covered;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, Rect::MinMax(-100, -100, -50, 100)},
        {Image::FillMethod::Horizontal, 1, 0.25f, Rect::MinMax(50, -100, 100, 100)},
        {Image::FillMethod::Horizontal, 0, 1.0f, Rect::MinMax(-100, -100, 100, 100)},
        {Image::FillMethod::Vertical, 0, 0.6f, Rect::MinMax(-100, -100, 100, 20)},
        {Image::FillMethod::Vertical, 1, 0.6f, Rect::MinMax(-100, -20, 100, 100)},
        {Image::FillMethod::Horizontal, 0, 7.0f, Rect::MinMax(-100, -100, 100, 100)}, // clamped to 1
    };
    Image* image = MakeImage();
    image->SetSprite(plat::Sprite::Create("bar", 200, 200));
    image->SetType(Image::Type::Filled);
    for (const auto& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        const UIMesh& m = image->mesh();
        ASSERT_EQ(m.size(), 6u);
        EXPECT_TRUE(ui_test::RectNear(Bounds(m), c.covered)) << static_cast<int>(c.method) << " " << c.amount;
        // Texture coordinates are cut with the bar: the filled part of the sprite shows, not a squeezed whole.
        const float uMax =
            std::max_element(m.begin(), m.end(), [](const auto& a, const auto& b) { return a.uv0.x < b.uv0.x; })->uv0.x;
        EXPECT_NEAR(uMax, (c.covered.xMax() + 100) / 200, 1e-4f);
    }
    image->SetFillAmount(0.0f);
    EXPECT_TRUE(image->mesh().empty());
    image->SetFillAmount(-3.0f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(Images, PiesCoverTheirShareOfTheRectangle) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;      // of the 200 x 200 square
        Vector2 inside;  // a point the fill covers
        Vector2 outside; // a point it leaves out
    };
    const Case cases[] = {
        {Image::FillMethod::Radial360, 0, true, 0.25f, 10000, {-50, -50}, {50, -50}},
        {Image::FillMethod::Radial360, 0, false, 0.25f, 10000, {50, -50}, {-50, -50}},
        {Image::FillMethod::Radial360, 2, true, 0.5f, 20000, {50, 50}, {-50, 50}},
        {Image::FillMethod::Radial360, 0, true, 0.75f, 30000, {50, 50}, {50, -50}},
        {Image::FillMethod::Radial360, 1, true, 1.0f, 40000, {-90, -90}, {500, 500}},
        {Image::FillMethod::Radial90, 0, true, 0.5f, 20000, {-90, 50}, {50, -90}},
        {Image::FillMethod::Radial180, 0, true, 0.5f, 20000, {-50, 50}, {50, 50}},
        {Image::FillMethod::Radial180, 1, false, 0.5f, 20000, {50, -50}, {50, 50}},
    };
    Image* image = MakeImage();
    image->SetType(Image::Type::Filled);
    for (const auto& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        const UIMesh& m = image->mesh();
        EXPECT_NEAR(Area(m), c.area, 1.0)
            << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
        auto covers = [&](Vector2 p) {
            for (size_t i = 0; i + 2 < m.size(); i += 3) {
                const auto& a = m[i].position;
                const auto& b = m[i + 1].position;
                const auto& d = m[i + 2].position;
                const float s1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                const float s2 = (d.x - b.x) * (p.y - b.y) - (d.y - b.y) * (p.x - b.x);
                const float s3 = (a.x - d.x) * (p.y - d.y) - (a.y - d.y) * (p.x - d.x);
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
            }
            return false;
        };
        EXPECT_TRUE(covers(c.inside)) << static_cast<int>(c.method) << " origin " << c.origin;
        EXPECT_FALSE(covers(c.outside)) << static_cast<int>(c.method) << " origin " << c.origin;
    }
}

TEST_F(Images, SimpleSlicedAndTiledMeshes) {
    Image* image = MakeImage();
    // Simple: one quad over the rectangle, with the sprite's place in its atlas as texture coordinates.
    auto atlasSprite = std::make_shared<plat::Sprite>();
    atlasSprite->name = "icon";
    atlasSprite->textureSize = {512, 512};
    atlasSprite->rect = {256, 0, 128, 64};
    image->SetSprite(atlasSprite);
    UIMesh m = image->mesh();
    ASSERT_EQ(m.size(), 6u);
    EXPECT_TRUE(ui_test::RectNear(Bounds(m), Rect::MinMax(-100, -100, 100, 100)));
    EXPECT_EQ(m[0].uv0, (Vector2{0.5f, 0.0f}));
    EXPECT_EQ(m[2].uv0, (Vector2{0.75f, 0.125f}));

    // Sliced: nine quads; borders keep their size in canvas units; without a border it is a simple quad.
    image->SetType(Image::Type::Sliced);
    image->SetSprite(plat::Sprite::Create("frame", 60, 60, 100, {20, 10, 20, 10}));
    m = image->mesh();
    ASSERT_EQ(m.size(), 54u);
    EXPECT_EQ(m[0].position.x, -100.0f);
    EXPECT_EQ(m[2].position.x, -80.0f); // the left column is the 20 px border
    image->SetFillCenter(false);
    EXPECT_EQ(image->mesh().size(), 48u);
    image->SetSprite(plat::Sprite::Create("plain", 60, 60));
    EXPECT_EQ(image->mesh().size(), 6u);

    // Tiled: a 50-wide tile repeats four times across 200; a cut tile shows the matching part of the sprite.
    image->SetType(Image::Type::Tiled);
    image->SetSprite(plat::Sprite::Create("tile", 50, 200));
    EXPECT_EQ(image->mesh().size(), 4u * 6u);
    plat::RectOf(image->gameObject())->SetSizeDelta({225, 200});
    m = image->mesh();
    ASSERT_EQ(m.size(), 5u * 6u);
    // The last quad (bl, tl, tr, tr, br, bl) is half a tile wide and shows half the sprite.
    EXPECT_NEAR(m[m.size() - 4].position.x - m.back().position.x, 25.0f, 1e-4f);
    EXPECT_NEAR(m[m.size() - 4].uv0.x, 0.5f, 1e-4f);
    EXPECT_NEAR(Area(m), 225.0 * 200.0, 1.0);

    // A tiny tile over a huge rectangle is capped instead of making millions of quads.
    image->SetSprite(plat::Sprite::Create("dot", 1, 1));
    plat::RectOf(image->gameObject())->SetSizeDelta({5000, 5000});
    EXPECT_LE(image->mesh().size(), 16384u * 6u);
    EXPECT_NEAR(Area(image->mesh()), 5000.0 * 5000.0, 100.0);
}

// Squeezes the mesh into the left half and appends a mirrored copy, as a mirror effect does.
class HalfMirror : public plat::BaseMeshEffect {
public:
    void ModifyMesh(UIMesh& t) override {
        ++calls;
        if (!IsActive()) return;
        const size_t n = t.size();
        for (size_t i = 0; i < n; ++i) t[i].position.x = (t[i].position.x - 100.0f) / 2.0f;
        for (size_t i = 0; i < n; ++i) {
            plat::UIVertex v = t[i];
            v.position.x = -v.position.x;
            t.push_back(v);
        }
    }
    int calls = 0;
};

TEST_F(Images, MeshModifiersChangeTheMeshEachTimeItIsBuilt) {
    Image* image = MakeImage();
    auto* mirror = image->gameObject()->AddComponent<HalfMirror>();
    const UIMesh& m = image->mesh();
    ASSERT_EQ(m.size(), 12u);
    EXPECT_TRUE(ui_test::RectNear(Bounds(UIMesh(m.begin(), m.begin() + 6)), Rect::MinMax(-100, -100, 0, 100)));
    EXPECT_TRUE(ui_test::RectNear(Bounds(m), Rect::MinMax(-100, -100, 100, 100)));
    const int built = mirror->calls;
    image->mesh();
    EXPECT_EQ(mirror->calls, built); // cached while nothing changed
    image->SetColor({1, 0, 0, 1});
    EXPECT_EQ(image->mesh().size(), 12u);
    EXPECT_EQ(mirror->calls, built + 1);
    EXPECT_EQ(image->mesh()[7].color, (plat::Color{1, 0, 0, 1}));
    mirror->SetEnabled(false); // rebuilt without the effect
    EXPECT_EQ(image->mesh().size(), 6u);
}

TEST_F(Images, NativeSizeFollowsTheSpriteAndTheReferencePixelsPerUnit) {
    Image* image = MakeImage();
    plat::RectTransform* rt = plat::RectOf(image->gameObject());
    rt->SetAnchors({0, 0}, {1, 1});
    image->SetSprite(plat::Sprite::Create("s", 100, 60, 100));
    image->SetNativeSize();
    EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
    EXPECT_EQ(rt->sizeDelta(), (Vector2{100, 60}));
    image->SetSprite(plat::Sprite::Create("hi", 100, 60, 200));
    EXPECT_EQ(image->pixelsPerUnit(), 2.0f);
    image->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta(), (Vector2{50, 30}));
}

} // namespace
