#pragma once
// The delays of the board's routines, in seconds of game time. The rules themselves take no time; the level
// scene waits these between the rule steps (its settings start from them and may change the waits it owns), and
// every effect whose end a rule waits for keeps its length.

namespace game::delays {

// Destruction animation of one piece.
inline constexpr float eliminateAniTime = 0.1f;
// A group slides into its new booster before it is destroyed.
inline constexpr float createBoosterMerge = 0.35f;
// After a group's pieces are destroyed, before the score is added.
inline constexpr float afterGroupDestroyed = eliminateAniTime + 0.1f;

// Settle routine: before the fall-and-refill pass, and after it before collectables and the end check.
inline constexpr float settleBeforeGravity = 0.1f;
inline constexpr float settleAfterGravity = 0.5f;

// Countdown step of a time level.
inline constexpr float countdownStep = 1.0f;
// Win and loss popups after the end check.
inline constexpr float endPopup = 0.75f;

// Booster effects and waves.
inline constexpr float dynamiteAniWaitTime = 0.1f;
inline constexpr float bombAniWaitTime = 0.195f;
inline constexpr float colorBombAniWaitTime = 1.3f;
inline constexpr float bigDynamiteAniWaitTime = 1.0f;
inline constexpr float bigBombAniWaitTime = 0.88f;
inline constexpr float bigColorBombAniWaitTime = 1.7f;
inline constexpr float dynamiteAddBombAniWaitTime = 1.0f;
inline constexpr float mergeAniWaitTime = 0.35f;
inline constexpr float colorBombEliminateIntervals = 0.02f;
inline constexpr float bombEliminateIntervals = 0.01f;
// A colour-bomb line flies 0.9 / speed seconds; after the lines, a short tail.
inline constexpr float colorBombLineFlight = 0.9f;
inline constexpr float colorBombLineTail = 0.05f;
// The flight of one line for a template's `speed`; a speed of 0 or less (bad template data) flies at speed 1.
inline constexpr float ColorBombLineFlightTime(float speed) {
    return colorBombLineFlight / (speed > 0.0f ? speed : 1.0f);
}
// After the waves of a booster, before its score is added and it finishes.
inline constexpr float boosterAfterWaves = eliminateAniTime;
// Rocket effects return themselves to their pool after this long.
inline constexpr float rocketEffectLife = 2.0f;

// Props: (eliminateDelay, startDelay) per prop, the wait before the score, and the time each keeps `inUseProp`.
inline constexpr float shovelEliminateDelay = 0.0f, shovelStartDelay = 0.2f;
inline constexpr float rakeEliminateDelay = 0.1f, rakeStartDelay = 0.5f;
inline constexpr float lawnMowerEliminateDelay = 0.1f, lawnMowerStartDelay = 0.0f;
inline constexpr float basketEliminateDelay = 0.0f, basketStartDelay = 1.0f;
inline constexpr float propBeforeScore = 0.2f;
inline constexpr float shovelInUse = 2.0f, rakeInUse = 2.5f, lawnMowerInUse = 2.2f, basketInUse = 3.8f;

// Award phase: first wait, banner shown, pause between moves, one trail's flight, and the settle after the last.
inline constexpr float awardStart = 1.0f;
inline constexpr float awardBanner = 1.5f;
inline constexpr float AwardBoosterInterval = 0.25f;
inline constexpr float AwardBoosterOnceTime = 1.0f;
inline constexpr float awardSettleExtra = 0.25f;

// In-game booster overlay fades.
inline constexpr float overlayFadeIn = 0.4f;
inline constexpr float overlayFadeOut = 0.2f;

} // namespace game::delays
