#pragma once
// GameCore: the rules of one level without time or engine: the board, the level's counters and every rule step
// between two waits of the level scene. Each step appends what it changed to a `ChangeLog` for the view and
// answers what the scene needs next (a score, a group, an outcome). Chance comes only from the injected source,
// drawn in the rules' order.
//
// A tapped group, as the scene spreads it over its waits (`delays` names them):
//   GetMatches -> Config().GetMergeBoosters -> [merge wait] -> DestroyGroup -> [wait] -> UpdateScore ->
//   CreateBooster(list, cell, GroupColor) -> PerformMove -> settle: [wait] ApplyGravity [wait] CheckForCollectables,
//   CheckEndGame, CheckMergeTips.
// A booster fires through `BoosterCycle.h`; `MoveResolver` plays either to the end without waits.
//
// Sections: 1. Setup  2. Pieces and colour draw  3. Groups and destruction  4. Gravity, refill, collectables
//           5. Goals, limits, score, end  6. Booster creation and previews  7. Award phase and start boosters
//           8. Booster cycle, award phase and positions

#include "match3/core/Board.h"
#include "match3/core/ChangeLog.h"
#include "match3/core/GameConfiguration.h"
#include "match3/core/Goals.h"
#include "match3/core/LargeGroups.h"
#include "match3/core/Level.h"

#include "platform/sys/Random.h"

#include <array>
#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace game {

// What the end-of-game check decided.
enum class EndOutcome : uint8_t {
    None,             // play goes on (or the check was guarded off)
    Won,              // won: the win step follows
    WonAwardBoosters, // won with moves left on a level that turns them into boosters
    Lost,             // the limit is used up with goals open
};

class GameCore {
public:
    GameCore(Level level, GameConfiguration config, bool isReward, plat::RandomSource& random);
    GameCore(const GameCore&) = delete;
    GameCore& operator=(const GameCore&) = delete;

    // ---- 1. Setup ----
    // Builds the board from the layout in cell order (random blocks draw their colour), lays the ice, clears the
    // flags and counters and starts the level (`currentLimit` = the level's limit).
    void ResetLevelData(ChangeLog& log);
    // Starts play: `currentLimit` = the level's limit, `gameStarted` set. The scene runs the first previews before.
    void StartGame();

    const Level& GetLevel() const { return m_level; }
    const GameConfiguration& Config() const { return m_config; }
    plat::RandomSource& Rng() { return m_random; }

    // ---- State, read-only: the operations below are the only writers ----
    const Board& GetBoard() const { return m_board; }
    const GameState& GetGameState() const { return m_gameState; }
    int32_t CurrentLimit() const { return m_currentLimit; }
    bool GameStarted() const { return m_gameStarted; }
    bool GameFinished() const { return m_gameFinished; }
    bool CurrentlyAwardingBoosters() const { return m_currentlyAwardingBoosters; }
    // A cash user: refill currency is `Cash`, else `Coin`.
    bool IsReward() const { return m_isReward; }
    // Boosters whose firing cycle has started and not finished.
    int BoosterActiveCount() const { return m_boosterActiveCount; }
    // Whether the next booster to resolve looks for partners next to it.
    bool CheckCombination() const { return m_checkCombination; }

    // Grid queries under the scene's names.
    bool IsValidTileEntity(TileDef cell) const { return m_board.IsValid(cell.x, cell.y); }
    static bool IsColorBlock(const Piece& p) { return p.IsColorBlock(); }
    // The piece's block type through `type` (`Empty` for a booster or no piece); true for a colour block.
    static bool IsColorBlock(const Piece& p, BlockType& type) {
        type = p && !p.booster ? p.Block() : BlockType::Empty;
        return p.IsColorBlock();
    }
    static bool IsEmptyBlock(const Piece& p) { return p.IsBlock(BlockType::Empty); }
    static bool IsStoneBlock(const Piece& p) { return p.IsBlock(BlockType::Stone); }
    static bool IsBoosterBlock(const Piece& p) { return p && p.booster; }
    static bool IsActiveBooster(const Piece& p) { return p && p.booster && p.isActive; }
    static bool IsBomb(const Piece& p) { return p.IsBomb(); }
    static bool IsColorBomb(const Piece& p) { return p.IsColorBomb(); }

    // ---- 2. Pieces and colour draw ----
    // One weighted colour draw: r in [1, 100] against the running single-precision sum of the level's weights;
    // the first available colour when the sum never reaches r.
    BlockType DrawColor();
    // A new piece for a layout descriptor (a random block draws its colour); an empty piece for a plain tile.
    Piece GetTileEntity(const LevelTile& tile);
    // A new refill piece: the currency roll a in [0, 100) first, then the colour draw when a >= currencyChance.
    Piece CreateNewBlock();

    // ---- 3. Groups and destruction ----
    // The four-connected same-type region of the cell's block in depth-first order (up, down, left, right),
    // tapped cell first; empty for a lone piece, an empty cell, a hole, a booster, a coin or a cash piece.
    void GetMatches(int cell, std::vector<int>& result) const;
    std::vector<int> FindGroup(int cell) const;
    // The colour a group hands on: the tapped block's type when it is a colour, else the first colour.
    static ColorBlockType GroupColor(const Piece& tapped);
    // Makes the cell's piece tappable as a group: a lone colour piece gets a neighbour of its colour (the first
    // colour piece above, below, left or right, uncovered ones first, replaced quietly). Answers false when the
    // cell holds no colour piece, is under ice, or has no colour neighbour; true when it is (now) in a group.
    bool MakeGroupAt(int cell, ChangeLog& log);

    // Destroys one piece with its effect and answers its score; counts a block toward the goals (capped). Nothing
    // happens (0) for a negative cell or a cell that no longer holds `piece`.
    int DestroyTileEntity(PieceId piece, int cell, ChangeLog& log);
    // The quiet variant for a piece a booster replaces: same counting and score, no effect.
    int DestroyTileEntity2(PieceId piece, int cell, ChangeLog& log);
    // Breaks the ice of a cell (always counted) and answers its score; 0 when the cell has none.
    int DestroyIce(int cell, ChangeLog& log);
    // Destroys the balls and stones (respectively coins and cash) in the four cells next to `cell`.
    int DestroyConnectedStones(int cell, ChangeLog& log);
    int DestroyConnectedCurrency(int cell, ChangeLog& log);
    // Destroys a tapped group in group order: per piece its ice, its goal display, the stones and currency next to
    // it, then the piece. Answers the group's score (added later, with `UpdateScore`).
    int DestroyGroup(const std::vector<int>& group, ChangeLog& log);
    // Counts one destroyed block of type t: a goal type grows only below its target or once the level is finished.
    void CountBlock(BlockType t);
    // Counts one broken blocker of type t; blockers are never capped.
    void CountBlocker(BlockerType t);

    // ---- 4. Gravity, refill, collectables ----
    // One fall pass and one refill pass over every column, left to right.
    void ApplyGravity(ChangeLog& log);
    // Takes out every collectable that is the lowest piece of its column apart from holes; true when any was.
    bool CheckForCollectables(ChangeLog& log);

    // ---- 5. Goals, limits, score, end ----
    void UpdateScore(int delta) { m_gameState.score += delta; }
    // Spends one move on a moves level, unless the award phase runs; never below 0.
    void PerformMove(bool updateLimits);
    // Extra limit after a loss: play and the end check resume.
    void AddGameStep(int n);
    // One step of a time level's countdown: true when the limit is used up and the end check is due (the step
    // then changes nothing), else one second less.
    bool CountdownStep();
    // The limit as shown: on a time level the minutes and seconds parts of the duration as "mm:ss" (hours are not
    // shown), the number of moves otherwise.
    static std::string FormatLimit(LimitType type, int32_t limit);
    bool AllGoalsComplete() const;
    // The level's block goals with the collected counts as amounts, in goal order.
    std::vector<CollectBlockGoal> CulGoals() const;
    // Collected goal pieces times the exchange ratio of the user kind (entry 1 for cash, 0 for coin users).
    float CulReward(bool cashUser) const;
    // The end-of-game check; sets `gameFinished` on a win or when the limit is used up.
    EndOutcome CheckEndGame();
    // The target of a block goal type, or -1 when the type is no goal.
    int32_t BlockTargetAmount(BlockType t) const;

    // ---- 6. Booster creation and previews ----
    // The boosters tied for the largest threshold that a group of some size reaches, in the stored order: what
    // the choice draws among (none when the group reaches no threshold).
    struct BoosterChoice {
        int8_t n = 0;
        int8_t types[kBoosterTypeCount * 2]{}; // `BoosterType` values, one byte each to keep the table small
        BoosterType Type(int i) const { return static_cast<BoosterType>(types[i]); }
    };
    // The choice of a group of `size`, made once with the level for every size (the same as the thresholds that
    // `Config().GetMergeBoosters(size)` lists give).
    const BoosterChoice& MergeChoice(int size) const {
        const size_t last = m_mergeChoice.size() - 1;
        return m_mergeChoice[std::min(static_cast<size_t>(std::max(size, 0)), last)];
    }
    // Steps 1 to 3 of the choice: the largest needed size, then a uniform draw among the entries of that size.
    std::optional<BoosterType> PickLargest(const std::vector<BoosterNeed>& eligible);
    // Leaves the booster a group earns on `cell`: a colour bomb always takes the group's colour. No spawn notice.
    // Answers the new piece, or an empty one for an empty list.
    Piece CreateBooster(const std::vector<BoosterNeed>& eligible, int cell, ColorBlockType colour, ChangeLog& log);
    // The same from the group's choice (`MergeChoice`), with the same draw.
    Piece CreateBooster(const BoosterChoice& choice, int cell, ColorBlockType colour, ChangeLog& log);
    // Places a new booster of a type on `cell` (replacing the cell's reference, as every creator does).
    Piece CreateBooster(BoosterType type, int cell, ChangeLog& log);
    // One type drawn uniformly from `types`; nothing for an empty list.
    Piece CreateBooster(const std::vector<BoosterType>& types, int cell, ChangeLog& log);
    // Recomputes every preview: per cell -1 (base sprite) or the `BoosterType` the cell's group would leave. Every
    // group large enough draws its choice, in the order of the groups' first cells; only the groups that the
    // board's changes since the last run touched are searched again.
    void CheckMergeTips(std::vector<int8_t>& previews);

    // ---- 7. Award phase and start boosters ----
    // A cell drawn uniformly among those not yet chosen that are empty or hold a colour block; nullopt when none.
    std::optional<int> DrawAwardCell(std::vector<bool>& chosen);
    // Turns a chosen cell into an award booster: its piece leaves at once and a type from the level's award types
    // is created. False (nothing changes) when the level has no award types.
    bool AwardBoosterAt(int cell, ChangeLog& log);
    // The first cell in cell order holding a booster, or -1.
    int FirstBoosterCell() const;
    // A cell drawn uniformly among the empty and colour cells, emptied; nullopt when there is none.
    std::optional<int> RandomReturnBlock(ChangeLog& log);

    // ---- 8. Booster cycle, award phase and positions ----
    // A tapped booster looks for partners (true); one that a blast, a prop or the award phase fires does not.
    void SetCheckCombination(bool check) { m_checkCombination = check; }
    // A booster's firing cycle starts, respectively ends (the scene is busy while any runs).
    void BoosterCycleStarted() { ++m_boosterActiveCount; }
    void BoosterCycleFinished() { --m_boosterActiveCount; }
    // Marks the piece on a cell active (a booster that has started to fire); no effect on an invalid cell.
    void ActivatePiece(int cell);
    // Sets a rocket's direction (1 fires along the column, 0 along the row); no effect on an invalid cell.
    void SetBoosterDirection(int cell, int8_t direction);
    // Takes the piece off a cell, recording it as `kind` (removed or destroyed, no score, no count).
    void RemovePiece(int cell, ChangeKind kind, ChangeLog& log);
    // The award phase begins: taps and props are refused and blasts take boosters like plain pieces.
    void BeginAwardPhase() { m_currentlyAwardingBoosters = true; }
    // The award phase turns one remaining move (or second) into a booster: one less limit, never below 0.
    void SpendRemainingMove();
    // Ends play without the end check: the counters keep their values and block counting goes past the targets.
    void FinishGame() { m_gameFinished = true; }
    // Puts a saved or prepared position on the board: same size as the level's; the counters stay. False (nothing
    // changes) for a board of another size.
    bool LoadBoard(Board board);

private:
    // Both destroy variants: they differ only in the change they record.
    int DestroyPiece(PieceId piece, int cell, ChangeKind kind, ChangeLog& log);
    // The colour of a weighted draw `r`: the first available colour whose running sum reaches it.
    BlockType ColorAt(float r) const;
    // The configuration's score of a piece, from the table made at construction.
    int32_t ScoreOf(const Piece& p) const {
        const auto t = static_cast<size_t>(static_cast<uint8_t>(p.type));
        if (p.booster) return t < m_boosterScore.size() ? m_boosterScore[t] : m_config.GetScore(p);
        return t < m_blockScore.size() ? m_blockScore[t] : m_config.GetScore(p);
    }
    void DestroyNeighbours(int cell, bool currency, ChangeLog& log, int& score);
    // A ball, stone, coin or cash piece next to the cell (most group pieces have none).
    bool HasSpecialNeighbour(int cell) const;
    // A piece of type t is or may come on the board: notes whether the board can hold specials or collectables.
    void NoteSpecial(BlockType t);
    void Match(int start, int8_t type, std::vector<int>& result) const;
    // The bodies of `DrawColor`, `CreateNewBlock`'s type and `CountBlock`, for the hot paths of this file.
    BlockType DrawColorInline();
    BlockType RefillType();
    void CountBlockInline(BlockType t);
    // The boosters tied for the largest threshold that `eligible` reaches, in its order, into `kept`; their count.
    static int LargestTies(const std::vector<BoosterNeed>& eligible, BoosterType (&kept)[kBoosterTypeCount * 2]);
    // Places the booster a group's draw chose on `cell`; a colour bomb takes the group's colour.
    Piece CreateDrawn(BoosterType type, int cell, ColorBlockType colour, ChangeLog& log);
    // Another board took the place of the last one: the previews search it whole at their next run.
    void BoardReplaced() { m_tipGroups.Invalidate(); }
    struct Frame {
        int same[4];
        int n;
        int k;
    };

    struct Refill {
        int count; // empty cells above the column's first stone
        int stop;  // the refill walk ends at this row (a stone or an active booster), or at the height
    };

    // What a move reads and writes comes first and close together, so that a move touches few cache lines; the
    // level and the configuration, read at construction and by the rarer steps, come last.
    Board m_board;
    GameState m_gameState;
    int32_t m_currentLimit = 0;
    bool m_gameStarted = false;
    bool m_gameFinished = false;
    bool m_currentlyAwardingBoosters = false;
    bool m_isReward = false;
    int m_boosterActiveCount = 0;
    bool m_checkCombination = false;
    bool m_mayHoldSpecials = true;      // the board can hold balls, stones, coins or cash
    bool m_mayHoldCollectables = false; // the board can hold collectables
    bool m_movesLimit = false;          // the level's limit counts moves
    int32_t m_currencyChance = 0;       // the level's
    plat::RandomSource& m_random;
    // The same source when it is the seeded generator, drawn from without a virtual call on the hot paths.
    plat::SeededSource* m_seeded = nullptr;
    int Draw(int lo, int hi) { return m_seeded ? m_seeded->Range(lo, hi) : m_random.Range(lo, hi); }
    std::array<int8_t, 101> m_colorOfDraw{}; // the `BlockType` each draw r in [1, 100] gives (index 0 unused)
    std::array<int32_t, kBlockTypeCount> m_blockScore{};
    std::array<int32_t, kBlockTypeCount> m_blockTarget{};
    std::array<int32_t, kBoosterTypeCount> m_boosterScore{};
    std::array<int32_t, kBlockerTypeCount> m_blockerTarget{};
    mutable uint8_t m_stamp = 0;
    mutable std::vector<uint8_t> m_mark; // search marks by cell, compared with m_stamp (set again when it wraps)
    mutable std::vector<Frame> m_frames; // the search's stack
    std::vector<Piece> m_scratchPieces;  // a group's pieces as the search found them
    std::vector<int> m_fallQueue;        // empty rows of one column segment, deepest first
    std::vector<Refill> m_refill;        // per column, from the fall pass
    // The choices by group size, up to the largest threshold (larger sizes use the last), and the groups the
    // previews are made for, kept from one run to the next.
    int32_t m_tipSmallest = INT32_MAX;        // the smallest group that earns a booster (2 or more)
    std::vector<BoosterChoice> m_mergeChoice; // never empty
    LargeGroups m_tipGroups;                  // the board's groups of at least `m_tipSmallest` cells

    std::vector<BoosterNeed> m_scratchNeeds;
    std::vector<int> m_scratchCells;
    std::vector<float> m_cumulative; // running weight sums in `availableColors` order
    Level m_level;
    GameConfiguration m_config;
};

} // namespace game
