/*
 * Routes a timeline event by its function name to a sound, vibration or analytics call, or else to
 * the bound action. PlayRangeSound picks a name from clips and passes it on to PlaySound.
 */
#include "framework/fx/AnimationEventTrigger.h"

#include "framework/ports/UiSoundPort.h"
#include "framework/util/GameTrackUtil.h"

#include "platform/engine/AnimatorController.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"

namespace game {

void AnimationEventTrigger::OnAnimationEvent(const plat::AnimationEvent& event) {
    const std::string& f = event.functionName;
    if (f == "PlayRangeSound") return PlayRangeSound();
    if (f == "PlaySound") return PlaySound(event.stringParameter);
    if (f == "PlayVibrate") return PlayVibrate();
    if (f == "GameTrack") return GameTrack(event.stringParameter);
    // Only the text is passed on, so the action cannot tell which function name the event carried.
    AniMsgStr(event.stringParameter);
}

void AnimationEventTrigger::AniMsgStr(const std::string& msg) {
    if (!aniEvent) return;
    // A copy: the action may replace itself (a panel that rebinds on its next show).
    auto action = aniEvent;
    action(msg);
}

void AnimationEventTrigger::PlayRangeSound() {
    if (clips.empty()) {
        plat::Log::Warning("Animation event no find sound.");
        return;
    }
    // A single clip is played directly, since the draw below would have an empty range.
    if (clips.size() == 1) {
        PlaySound(clips.front());
        return;
    }
    // Kept: the last clip is never chosen.
    const int index = plat::Random::Shared().Stream("fx").Range(0, static_cast<int>(clips.size()) - 1);
    // With three clips the draw gives index 0 or 1.
    PlaySound(clips[static_cast<size_t>(index)]);
}

void AnimationEventTrigger::PlaySound(const std::string& name) {
    if (auto* sound = UiSound::Get()) sound->PlaySound(name);
}

void AnimationEventTrigger::PlayVibrate() {
    // The counter is static, so every trigger adds to the same total.
    ++vibrations;
}

void AnimationEventTrigger::GameTrack(const std::string& eventName) {
    GameTrackUtil::GameTrack(eventName);
}

} // namespace game
