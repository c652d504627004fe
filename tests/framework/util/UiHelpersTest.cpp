// UI and transform helpers: frame animations, the mirror mesh effect, tints, clones and click listeners.

#include "framework/util/EventTriggerListener.h"
#include "framework/util/Mirror.h"
#include "framework/util/TransformExtension.h"
#include "framework/util/UGUIAnimation.h"
#include "framework/util/UGUIExtension.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;

namespace {

// Each test starts from a fresh engine and screen with one canvas. The images made by MakeImage
// hang under that canvas, and the engine reset drops them all.
class UiHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Engine::Reset();
        plat::Screen::Reset();
        root = plat::CreateUIObject("Canvas");
        root->AddComponent<plat::Canvas>();
    }
    void TearDown() override { plat::Engine::Reset(); }

    // A 200 x 100 image centred under the canvas (its rectangle runs from -100 to 100 in x).
    plat::Image* MakeImage(plat::Image::Type type, plat::SpritePtr sprite = nullptr) {
        auto* obj = plat::CreateUIObject("Image", root->transform());
        plat::RectOf(obj)->SetSizeDelta({200, 100});
        auto* image = obj->AddComponent<plat::Image>();
        image->SetSprite(std::move(sprite));
        image->SetType(type);
        return image;
    }
    // Adds the mirror to the image's own object. The tests that read the mesh afterwards call
    // SetVerticesDirty first, so that it is built again with the effect in place.
    Mirror* AddMirror(plat::Image* image, MirrorType type) {
        auto* m = image->gameObject()->AddComponent<Mirror>();
        m->SetMirrorType(type);
        return m;
    }
    // Gives the smallest and largest x of the vertices from `from` up to, but not including, `to`.
    // The start values lie far outside the layout, so the first vertex replaces both. An empty
    // range returns them unchanged, as {1e9, -1e9}.
    static std::pair<float, float> XRange(const plat::UIMesh& mesh, size_t from, size_t to) {
        float lo = 1e9f, hi = -1e9f;
        for (size_t i = from; i < to; ++i) {
            lo = std::min(lo, mesh[i].position.x);
            hi = std::max(hi, mesh[i].position.x);
        }
        return {lo, hi};
    }
    // A UGUIAnimation of `frames` named frames on a fresh image, recording each shown frame.
    UGUIAnimation* MakeAnimation(int frames) {
        auto* image = MakeImage(plat::Image::Type::Simple);
        auto* anim = image->gameObject()->AddComponent<UGUIAnimation>();
        // Each sprite is named after its index, which lets Shown turn the name back into a number
        // with stoi. A name that is not a number would make it throw.
        for (int i = 0; i < frames; ++i) anim->SpriteFrames.push_back(plat::Sprite::Create(std::to_string(i), 10, 10));
        return anim;
    }
    // Runs frames and records the frame index shown whenever the override sprite changes.
    std::vector<int> Shown(UGUIAnimation* anim, int frames) {
        std::vector<int> shown;
        // The sprite on show before the first tick is only remembered, not recorded, so a caller
        // who wants the starting frame in the list must add it.
        plat::SpritePtr last = anim->ImageSource->overrideSprite();
        for (int i = 0; i < frames; ++i) {
            plat::Engine::Current().Tick();
            const plat::SpritePtr now = anim->ImageSource->overrideSprite();
            // A cleared override is not recorded but still becomes `last`, so the same sprite
            // shown again after a gap counts as a new frame.
            if (now != last && now) shown.push_back(std::stoi(now->name));
            last = now;
        }
        return shown;
    }

    plat::GameObject* root = nullptr;
};

} // namespace

TEST_F(UiHelpersTest, AFrameAnimationStepsOnlyAfterMoreThanOneFrameTime) {
    auto* anim = MakeAnimation(4);
    anim->Loop = true;
    anim->Play();
    int firstStep = 0;
    // The loop ends at the first step to frame 1. The limit of 40 keeps a stalled animation from
    // running on, and firstStep then stays 0 and fails the check.
    for (int frame = 1; frame <= 40 && firstStep == 0; ++frame) {
        plat::Engine::Current().Tick();
        if (anim->mCurFrame == 1) firstStep = frame;
    }
    // Twelve frames of 1/60 gather exactly 0.2 seconds, which is not more than 1 / 5.
    EXPECT_EQ(firstStep, 13);
    // The gathered time goes back to zero at a step and the excess is dropped. Thirteen frames
    // make about 0.217 seconds, and carrying the rest over would leave about 0.017 here.
    EXPECT_EQ(anim->mDelta, 0.0f);
}

TEST_F(UiHelpersTest, FrameAnimationRunsForwardBackwardAndLooping) {
    struct Case {
        const char* what;
        bool loop;
        bool reverse;
        std::vector<int> shown;
        int completions;
    };
    const Case cases[] = {
        {"forward once", false, false, {0, 1, 2, 3}, 1},
        {"forward looping", true, false, {0, 1, 2, 3, 0, 1, 2, 3}, 0},
        {"backward once", false, true, {3, 2, 1, 0}, 1},
        {"backward looping", true, true, {3, 2, 1, 0, 3, 2, 1, 0}, 0},
    };
    for (const auto& c : cases) {
        auto* anim = MakeAnimation(4);
        anim->Loop = c.loop;
        int completions = 0;
        std::vector<int> shown;
        if (c.reverse) {
            // PlayReverse is given no callback, so the one passed to Rewind is what counts the
            // completions of the backward run. Stop ends the forward run, and clearing the
            // override lets Shown start with no sprite remembered.
            anim->Rewind([&] { ++completions; });
            anim->Stop();
            anim->ImageSource->SetOverrideSprite(nullptr);
            anim->PlayReverse();
        } else {
            anim->Rewind([&] { ++completions; });
            shown.push_back(0); // Rewind shows frame 0 at once
        }
        // A step takes 13 ticks, so these 109 ticks hold eight steps (104 ticks) and five spare
        // ones. That is enough for two loops of four frames, and for a single run to reach its
        // end.
        for (int i : Shown(anim, 13 * 8 + 5)) shown.push_back(i);
        // A looping run can show more than the table lists: forward, the initial 0 and eight steps
        // make nine entries, cut here to eight. The min matters because resize would otherwise pad
        // a short result with zeros, which look like frame 0.
        shown.resize(std::min(shown.size(), c.shown.size()));
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(completions, c.completions) << c.what;
        // A single run clears IsPlaying by itself at its end, while a looping one keeps playing
        // and never calls the callback.
        EXPECT_EQ(anim->IsPlaying, c.loop) << c.what;
    }
}

TEST_F(UiHelpersTest, PauseAndResumeContinueFromTheFrameShown) {
    auto* anim = MakeAnimation(4);
    anim->Rewind({});
    // Thirteen ticks are just enough for one step, from frame 0 to frame 1, and leave no gathered
    // time behind.
    Shown(anim, 13);
    EXPECT_EQ(anim->mCurFrame, 1);
    anim->Pause();
    // Forty ticks would give three steps if the animation were still running.
    Shown(anim, 40);
    EXPECT_EQ(anim->mCurFrame, 1);
    anim->Resume();
    // Resume goes on from frame 1, so the next thirteen ticks show frame 2 and nothing else. A
    // restart would have shown an earlier frame.
    EXPECT_EQ(Shown(anim, 13), std::vector<int>{2});
}

TEST_F(UiHelpersTest, MirrorCompletesSimpleAndBorderlessSlicedImages) {
    struct Case {
        plat::Image::Type type;
        MirrorType mirror;
        size_t vertices;
    };
    // A plain image is two triangles, six vertices. Mirroring along one axis doubles that to 12,
    // and Quarter mirrors along both axes, which gives 24.
    const Case cases[] = {
        {plat::Image::Type::Simple, MirrorType::Horizontal, 12},
        {plat::Image::Type::Simple, MirrorType::Quarter, 24},
        {plat::Image::Type::Simple, MirrorType::Vertical, 12},
        {plat::Image::Type::Sliced, MirrorType::Horizontal, 12}, // no border: mirrored like a simple image
    };
    for (const auto& c : cases) {
        auto* image = MakeImage(c.type, plat::Sprite::Create("plain", 100, 60));
        // Checked before the mirror is added, because the expected counts are multiples of these
        // six vertices.
        ASSERT_EQ(image->mesh().size(), 6u);
        AddMirror(image, c.mirror);
        image->SetVerticesDirty();
        const plat::UIMesh& mesh = image->mesh();
        ASSERT_EQ(mesh.size(), c.vertices) << static_cast<int>(c.mirror);
        if (c.mirror == MirrorType::Horizontal) {
            // The picture is squeezed into the left half of the 200 wide rectangle and its
            // mirrored copy fills the right half, so the image keeps its size. The original's
            // vertices come first in the mesh.
            EXPECT_EQ(XRange(mesh, 0, 6), (std::pair<float, float>{-100, 0}));
            EXPECT_EQ(XRange(mesh, 6, 12), (std::pair<float, float>{0, 100}));
        }
    }
}

TEST_F(UiHelpersTest, MirrorFlipsEverySecondTileAndLeavesFilledImagesAlone) {
    // A 50 wide tile repeats four times across the 200 wide image, which gives the columns 0 to 3.
    auto tile = plat::Sprite::Create("tile", 50, 50);
    auto* tiled = MakeImage(plat::Image::Type::Tiled, tile);
    // This is a copy, not a reference, since the mesh is built again below and the old texture
    // coordinates are needed for the comparison.
    const plat::UIMesh before = tiled->mesh();
    AddMirror(tiled, MirrorType::Horizontal);
    tiled->SetVerticesDirty();
    const plat::UIMesh& after = tiled->mesh();
    ASSERT_EQ(after.size(), before.size()) << "no vertices are added";
    std::vector<int> flippedTiles;
    for (size_t i = 0; i + 2 < after.size(); i += 3) {
        // The positions stay as they were and only the texture coordinates are swapped, so a
        // changed u marks a triangle of a flipped tile.
        if (after[i].uv0.x != before[i].uv0.x) {
            // The middle of the triangle picks the column, because its corners lie on tile borders
            // and could belong to either neighbour. A triangle from x = -50 to 0 has its middle
            // near -33 or -17. Adding 100 and dividing by 50 gives 1.3 or 1.7, so column 1.
            const float cx = (after[i].position.x + after[i + 1].position.x + after[i + 2].position.x) / 3.0f;
            const int column = static_cast<int>(std::floor((cx + 100.0f) / 50.0f));
            // Every tile has two triangles and the image is two tiles high, so the same column
            // turns up several times and is kept once.
            if (std::find(flippedTiles.begin(), flippedTiles.end(), column) == flippedTiles.end()) {
                flippedTiles.push_back(column);
            }
        }
    }
    std::sort(flippedTiles.begin(), flippedTiles.end());
    EXPECT_EQ(flippedTiles, (std::vector<int>{1, 3})) << "the second and the fourth tile";

    auto* filled = MakeImage(plat::Image::Type::Filled, tile);
    const plat::UIMesh filledBefore = filled->mesh();
    AddMirror(filled, MirrorType::Quarter);
    filled->SetVerticesDirty();
    EXPECT_EQ(filled->mesh(), filledBefore);
}

TEST_F(UiHelpersTest, MirrorNativeSizeDoublesTheMirroredAxes) {
    auto* image = MakeImage(plat::Image::Type::Simple, plat::Sprite::Create("s", 100, 60, 100.0f));
    auto* mirror = AddMirror(image, MirrorType::Quarter);
    mirror->SetNativeSize();
    EXPECT_EQ(plat::RectOf(image->gameObject())->sizeDelta(), plat::Vector2(200, 120));
    // The size is worked out from the sprite again, not from the current rectangle. The height
    // therefore falls back from 120 to 60, and only the width stays doubled.
    mirror->SetMirrorType(MirrorType::Horizontal);
    mirror->SetNativeSize();
    EXPECT_EQ(plat::RectOf(image->gameObject())->sizeDelta(), plat::Vector2(200, 60));
}

TEST_F(UiHelpersTest, ImageColoursAreTintedNotReplaced) {
    auto* image = MakeImage(plat::Image::Type::Simple);
    UGUIExtension::SetImageColor(image->transform(), 1, 1, 1, 0.5f);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    // The given colour is multiplied into the current one, so the same call twice gives 0.5 and
    // then 0.5 * 0.5 = 0.25.
    UGUIExtension::SetImageColor(image->transform(), 1, 1, 1, 0.5f);
    EXPECT_FLOAT_EQ(image->color().a, 0.25f);

    auto* child = plat::CreateUIObject("child", image->transform());
    auto* bare = plat::CreateUIObject("bare", image->transform()); // no image: skipped, not fatal
    auto* grandChild = plat::CreateUIObject("grand", bare->transform())->AddComponent<plat::Image>();
    auto* childImage = child->AddComponent<plat::Image>();
    // The tint reaches the image itself and everything below it. The object without an image must
    // not end the walk, or the grandchild under it would keep its red at 1.
    UGUIExtension::SetImagesColor(image->transform(), 0.5f, 1, 1, 1);
    EXPECT_FLOAT_EQ(image->color().r, 0.5f);
    EXPECT_FLOAT_EQ(childImage->color().r, 0.5f);
    EXPECT_FLOAT_EQ(grandChild->color().r, 0.5f);
}

TEST_F(UiHelpersTest, ACloneSitsAtItsParentsOriginWithScaleOne) {
    auto* parent = plat::GameObject::Create("parent");
    auto* source = plat::GameObject::Create("source", parent->transform());
    source->transform()->SetLocalPosition({5, 6, 0});
    source->transform()->SetLocalScale({3, 3, 1});
    // The source sits at (5, 6, 0) with scale 3, so a copy that merely kept its values would fail
    // the checks below.
    plat::GameObject* copy = SceneObjectExtension::Clone(source);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->localPosition(), plat::Vector3::Zero());
    EXPECT_EQ(copy->transform()->localScale(), plat::Vector3::One());
    // The copy has no canvas yet, so one of the two calls adds it and the other must find that
    // same one.
    EXPECT_EQ(SceneObjectExtension::GetOrAddComponent<plat::Canvas>(copy),
              SceneObjectExtension::GetOrAddComponent<plat::Canvas>(copy));
}

TEST_F(UiHelpersTest, ClickListenersAccumulateAndPassTheirObject) {
    auto* object = plat::CreateUIObject("Clickable", root->transform());
    std::vector<std::string> heard;
    ButtonClickHelper::AddClickEvent(object, [&](plat::GameObject* o) { heard.push_back("trigger:" + o->name()); });
    ButtonClickHelper::AddClickEvent(object, [&](plat::GameObject* o) { heard.push_back("again:" + o->name()); });
    // This handler goes to a separate component, PointerClickListener, so a click sent to one
    // listener does not run the handlers of the other. That is why both are clicked below.
    ButtonClickHelper::AddOnlyClickEvent(object, [&](plat::GameObject* o) { heard.push_back("only:" + o->name()); });
    plat::PointerEventData data;
    EventTriggerListener::Get(object)->OnPointerClick(data);
    PointerClickListener::Get(object)->OnPointerClick(data);
    EXPECT_EQ(heard, (std::vector<std::string>{"trigger:Clickable", "again:Clickable", "only:Clickable"}));
    EXPECT_EQ(EventTriggerListener::Get(object), object->GetComponent<EventTriggerListener>()) << "found, not added";
}
