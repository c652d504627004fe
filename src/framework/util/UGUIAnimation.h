#pragma once
// UGUIAnimation: a frame-by-frame sprite animation on a UI image. At most one frame step per frame; time beyond
// one frame is dropped, not carried over. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Image.h"

#include <functional>
#include <vector>

namespace game {

class UGUIAnimation final : public plat::Behaviour {
public:
    plat::Ref<plat::Image> ImageSource;
    std::vector<plat::SpritePtr> SpriteFrames;
    float FPS = 5.0f;
    int mCurFrame = 0;
    float mDelta = 0.0f;
    bool IsPlaying = false;
    bool Forward = true;
    bool AutoPlay = false;
    bool Loop = false;
    bool Snap = true; // read by nothing

    int FrameCount() const { return static_cast<int>(SpriteFrames.size()); }
    // Playing forward (the index is kept).
    void Play();
    // Playing backward from FrameCount, so the first step shows the last frame.
    void PlayReverse();
    void Pause() { IsPlaying = false; }
    void Resume() { IsPlaying = true; }
    // Index 0, frame 0 shown, not playing.
    void Stop();
    // The completion action, then index 0, frame 0 shown, playing forward.
    void Rewind(std::function<void()> action);
    // Shows the frame at `index` as the image's override sprite; an index out of range is ignored.
    void SetSprite(int index);

    void Awake() override;
    void Update() override;

private:
    void Finish();
    plat::Image* Source();
    std::function<void()> m_completeAction;
};

} // namespace game
