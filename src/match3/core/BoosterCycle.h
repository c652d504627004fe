#pragma once
// The booster rules between the waits of a booster's firing cycle: the group of touching boosters and the
// combination it makes, the cells and waves of every booster and combination, the partners' merge, the pieces the
// colour-bomb lines turn into boosters, the boosters a blast sets aside, the waves' destruction and the finish.
//
// The scene's cycle calls, in order: `Resolve` -> (merge: `RemovePartner` when each slide ends) -> effect
// (`ClearColorBombPartner`, `ReplacementTileEntity` as each line lands) -> `SetAside` -> `DestroyWave` per wave ->
// `DestroyBoosterFinish` -> for each set-aside booster still on the board: `ChangeBombType`, then it fires.

#include "match3/core/Delays.h"
#include "match3/core/GameCore.h"

#include <span>
#include <vector>

namespace game {

// Which blast a firing booster makes; the first that applies wins, in this order.
enum class Combination : uint8_t {
    ColorBombRings,  // two or more colour bombs
    ColorConversion, // one colour bomb and another booster
    BigBlast,        // two or more dynamites
    WideCross,       // a dynamite and a rocket
    DoubleCross,     // two or more rockets
    Lone,            // the booster alone
};

// The touching boosters around a firing booster, counted.
struct ComboBoosterData {
    std::vector<PieceId> comboList; // firing booster first, then in the order found
    int dynamiteCount = 0;
    int bombCount = 0;
    int colorBombCount = 0;
    bool bigColorBombCombo = false;
    bool colorBombCombo = false;
    bool bigDynamiteCombo = false;
    bool bigBombCombo = false;
    bool bombCombo = false;
    bool dynamiteCombo = false;
    PieceId colorBomb = 0; // the first colour bomb in the list
    ColorBlockType colorBlockType = ColorBlockType::ColorBlock1;
};

// Combination animations by resource id.
inline constexpr int kBigColorBombAnimation = 15;
inline constexpr int kBigDynamiteAnimation = 11;
inline constexpr int kDynamiteAddBombAnimation = 14;
inline constexpr int kBigBombAnimation = 13;
// How long a combination's animation plays: its effect time (0 for an id that names none).
inline constexpr float ComboAnimationSeconds(int resId) {
    switch (resId) {
    case kBigDynamiteAnimation:
        return delays::bigDynamiteAniWaitTime;
    case kBigBombAnimation:
        return delays::bigBombAniWaitTime;
    case kDynamiteAddBombAnimation:
        return delays::dynamiteAddBombAniWaitTime;
    case kBigColorBombAnimation:
        return delays::bigColorBombAniWaitTime;
    default:
        return 0.0f;
    }
}

// Everything a resolved booster fires: its waves and pause, and what its effect shows.
struct BoosterFiring {
    PieceId booster = 0;
    BoosterType type = BoosterType::HorizontalBomb;
    int direction = 0; // rockets at resolve time: 1 vertical, 0 horizontal
    int cell = -1;
    Combination combination = Combination::Lone;
    ComboBoosterData comboBoosterData;
    std::vector<PieceId> wavePieces; // the pieces of every wave, wave after wave
    std::vector<uint32_t> waveEnds;  // where each wave ends in `wavePieces`
    float waitTime = 0.0f;           // pause after each wave
    std::vector<PieceId> blocksToDestroy;

    // Effect: a combination first merges its partners (`mergeAniWaitTime`); each partner slides in and, unless
    // `partnerStays`, leaves the board when its slide ends.
    std::vector<PieceId> partners;
    std::vector<bool> partnerStays;
    int comboAnimation = 0;       // resource id of the combination animation, 0 for none
    float effectTime = 0.0f;      // fixed effect time after the merge (the lines add their flights)
    bool lineEffect = false;      // colour-bomb lines to every target of `blocksToDestroy` but the firing booster
    bool replaceTargets = false;  // each line turns its target into a booster (`ReplacementTileEntity`)
    PieceId colorBombPartner = 0; // colour conversion fired by a rocket or dynamite: the bomb cleared at the effect

    size_t WaveCount() const { return waveEnds.size(); }
    std::span<const PieceId> Wave(size_t i) const {
        const uint32_t begin = i == 0 ? 0 : waveEnds[i - 1];
        return {wavePieces.data() + begin, waveEnds[i] - begin};
    }
};

// The group of boosters reachable from (x, y) through side-touching boosters, depth first (up, down, left, right).
ComboBoosterData GetComboList(const Board& board, int x, int y);

// Resolves the booster on `cell`: sets it active, looks for partners when `checkCombination`, and fills `out`.
// False when the cell holds no booster.
bool Resolve(GameCore& core, int cell, bool checkCombination, BoosterFiring& out);

// A partner's slide has ended: it leaves the board (no score), unless the firing's rules keep it.
void RemovePartner(GameCore& core, const BoosterFiring& firing, PieceId partner, ChangeLog& log);
// The colour-conversion effect of a rocket or dynamite clears the colour-bomb partner's cell first.
void ClearColorBombPartner(GameCore& core, const BoosterFiring& firing, ChangeLog& log);
// A line has landed on `blocksToDestroy[index]`: the piece is collected quietly (score added at once) and a new
// booster takes its place there. No effect when the piece has left the board.
void ReplacementTileEntity(GameCore& core, BoosterFiring& firing, size_t index, ChangeLog& log);
// The targets of the colour-bomb lines: indices into `blocksToDestroy`, in order.
std::vector<size_t> LineTargets(const BoosterFiring& firing);

// Sets aside every inactive booster the blast took (not during the award phase); they fire after this one.
void SetAside(const GameCore& core, const BoosterFiring& firing, std::vector<PieceId>& usedBoosters);
// Destroys one wave: ice first, then each piece still on the board that is not set aside. Answers the score.
int DestroyWave(GameCore& core, std::span<const PieceId> wave, const std::vector<PieceId>& usedBoosters,
                ChangeLog& log);
// The booster's finish: removed from the set-aside list; its piece, if still on the board, leaves without score
// or count; one booster fewer at work.
void DestroyBoosterFinish(GameCore& core, PieceId booster, std::vector<PieceId>& usedBoosters, ChangeLog& log);
// A rocket that sets aside a rocket of its own type makes it fire across: only the direction turns.
void ChangeBombType(GameCore& core, BoosterType finished, PieceId next);

} // namespace game
