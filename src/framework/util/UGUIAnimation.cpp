/*
 * Steps a UI image through its sprite frames from Update. The play calls set direction and index,
 * Update gathers time in mDelta and moves the index by one when a frame's time has passed, and
 * SetSprite shows the result. Running past either end wraps when Loop is set and otherwise goes to
 * Finish.
 */
#include "framework/util/UGUIAnimation.h"

#include "platform/engine/Time.h"

namespace game {

plat::Image* UGUIAnimation::Source() {
    if (!ImageSource) ImageSource = plat::Ref<plat::Image>(GetComponent<plat::Image>());
    return ImageSource.Get();
}

void UGUIAnimation::Awake() {
    Source();
    IsPlaying = AutoPlay;
    if (AutoPlay) Forward = true;
}

void UGUIAnimation::Play() {
    IsPlaying = true;
    Forward = true;
}

void UGUIAnimation::PlayReverse() {
    IsPlaying = true;
    Forward = false;
    // One past the last index: with 4 frames the index starts at 4 and the first step shows frame
    // 3.
    mCurFrame = FrameCount();
}

void UGUIAnimation::Stop() {
    mCurFrame = 0;
    SetSprite(0);
    IsPlaying = false;
}

void UGUIAnimation::Rewind(std::function<void()> action) {
    m_completeAction = std::move(action);
    mCurFrame = 0;
    SetSprite(0);
    Play();
}

void UGUIAnimation::SetSprite(int index) {
    if (index < 0 || index >= FrameCount()) return;
    if (plat::Image* image = Source()) image->SetOverrideSprite(SpriteFrames[static_cast<size_t>(index)]);
}

void UGUIAnimation::Update() {
    // The empty check also keeps the reverse wrap from setting the index to -1.
    if (!IsPlaying || FrameCount() == 0) return;
    mDelta += plat::Time::deltaTime();
    // At 5 FPS a step waits until more than 0.2 seconds have gathered.
    if (!(mDelta > 1.0f / FPS)) return;
    mCurFrame += Forward ? 1 : -1;
    mDelta = 0.0f;
    if (mCurFrame >= 0 && mCurFrame < FrameCount()) {
        SetSprite(mCurFrame);
    } else if (Forward) {
        if (Loop) {
            mCurFrame = 0;
            SetSprite(0);
        } else {
            Finish();
        }
    } else {
        if (Loop) {
            mCurFrame = FrameCount() - 1;
            SetSprite(mCurFrame);
        } else {
            Finish();
        }
    }
}

void UGUIAnimation::Finish() {
    // Cleared before the action runs, so playback started inside the action stays on. The action
    // remains stored and runs again at the next finish unless Rewind replaces it.
    IsPlaying = false;
    if (m_completeAction) m_completeAction();
}

} // namespace game
