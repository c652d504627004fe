#include "match3/core/GameCore.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace game {

GameCore::GameCore(Level level, GameConfiguration config, bool isReward_, plat::RandomSource& random)
    : m_isReward(isReward_), m_random(random), m_seeded(dynamic_cast<plat::SeededSource*>(&random)),
      m_level(std::move(level)), m_config(std::move(config)) {
    m_movesLimit = m_level.limitType == LimitType::Moves;
    m_currencyChance = m_level.currencyChance;
    m_blockTarget.fill(-1);
    m_blockerTarget.fill(-1);
    for (size_t t = 0; t < m_blockScore.size(); ++t) {
        Piece p;
        p.type = static_cast<int8_t>(t);
        m_blockScore[t] = m_config.GetScore(p);
    }
    for (size_t t = 0; t < m_boosterScore.size(); ++t) {
        Piece p;
        p.booster = true;
        p.type = static_cast<int8_t>(t);
        m_boosterScore[t] = m_config.GetScore(p);
    }
    for (const auto& goal : m_level.goals) {
        if (const auto* g = std::get_if<CollectBlockGoal>(&goal)) {
            const auto t = static_cast<size_t>(g->blockType);
            if (t < m_blockTarget.size()) m_blockTarget[t] = g->amount;
        } else {
            const auto t = static_cast<size_t>(std::get<CollectBlockerGoal>(goal).blockerType);
            if (t < m_blockerTarget.size()) m_blockerTarget[t] = std::get<CollectBlockerGoal>(goal).amount;
        }
    }
    // The running single-precision sums of the weights in the available colours' order, summed as the draw does.
    float sum = 0.0f;
    for (const auto colour : m_level.availableColors) {
        const auto it = m_level.ChessWeight.find(colour);
        sum += it == m_level.ChessWeight.end() ? 0.0f : it->second;
        m_cumulative.push_back(sum);
    }
    // Every draw is a whole number from 1 to 100, so the search of the sums is done once for each.
    for (int r = 1; r <= 100; ++r)
        m_colorOfDraw[static_cast<size_t>(r)] = static_cast<int8_t>(ColorAt(static_cast<float>(r)));
    m_board = Board(std::max(0, m_level.width), std::max(0, m_level.height));
    // The previews' choice for every group size up to the largest threshold (or the board's size).
    int32_t largestNeed = 0;
    for (const auto& need : m_config.boosterNeededMatches) {
        m_tipSmallest = std::min(m_tipSmallest, need.second);
        largestNeed = std::max(largestNeed, need.second);
    }
    m_tipSmallest = std::max(m_tipSmallest, 2); // a lone piece is no group
    m_mergeChoice.resize(static_cast<size_t>(std::min(largestNeed, m_board.CellCount())) + 1);
    for (size_t size = 0; size < m_mergeChoice.size(); ++size) {
        BoosterType kept[kBoosterTypeCount * 2];
        BoosterChoice& choice = m_mergeChoice[size];
        choice.n = static_cast<int8_t>(LargestTies(m_config.GetMergeBoosters(static_cast<int>(size)), kept));
        for (int i = 0; i < choice.n; ++i) choice.types[i] = static_cast<int8_t>(kept[i]);
    }
    // Balls, stones and collectables come only from the layout, coins and cash from the layout or the refill's
    // currency roll; a level with none of them never needs to look beside a group, nor for collectables.
    m_mayHoldSpecials = m_level.currencyChance > 0;
    for (int cell = 0; cell < m_level.CellCount(); ++cell) {
        const LevelTile tile = m_level.Tile(cell);
        if (tile.kind == TileKind::BlockTile) NoteSpecial(tile.Block());
    }
}

void GameCore::NoteSpecial(BlockType t) {
    if (t == BlockType::Ball || t == BlockType::Stone || t == BlockType::Coin || t == BlockType::Cash)
        m_mayHoldSpecials = true;
    if (t == BlockType::Collectable) m_mayHoldCollectables = true;
}

// ---- 1. Setup ----

void GameCore::ResetLevelData(ChangeLog& log) {
    m_gameStarted = false;
    m_gameFinished = false;
    m_currentlyAwardingBoosters = false;
    m_boosterActiveCount = 0;
    m_gameState.Reset();
    const PieceId last = m_board.LastId();
    m_board = Board(std::max(0, m_level.width), std::max(0, m_level.height));
    BoardReplaced();
    m_board.ContinueIdsAfter(last);
    for (int cell = 0; cell < m_board.CellCount(); ++cell) {
        const Piece piece = GetTileEntity(m_level.Tile(cell));
        if (!piece) continue;
        m_board.Place(cell, piece);
        Record(log, ChangeKind::Spawned, piece, -1, cell, 0);
    }
    for (int cell = 0; cell < m_board.CellCount(); ++cell) m_board.SetBlocker(cell, m_level.Tile(cell).blockerType);
}

void GameCore::StartGame() {
    m_currentLimit = m_level.limit;
    m_gameStarted = true;
}

// ---- 2. Pieces and colour draw ----

BlockType GameCore::ColorAt(float r) const {
    const size_t n = m_level.availableColors.size();
    for (size_t i = 0; i < n; ++i)
        if (m_cumulative[i] >= r) return BlockOfColor(m_level.availableColors[i]);
    return n == 0 ? BlockType::Block1 : BlockOfColor(m_level.availableColors.front());
}

inline __attribute__((always_inline)) BlockType GameCore::DrawColorInline() {
    const int r = Draw(1, 101);
    if (r >= 1 && r <= 100) [[likely]]
        return static_cast<BlockType>(m_colorOfDraw[static_cast<size_t>(r)]);
    return ColorAt(static_cast<float>(r)); // a source that answered outside its range
}

BlockType GameCore::DrawColor() {
    return DrawColorInline();
}

Piece GameCore::GetTileEntity(const LevelTile& tile) {
    switch (tile.kind) {
    case TileKind::LevelTile:
        return {};
    case TileKind::BlockTile:
        if (tile.Block() == BlockType::RandomBlock) return m_board.NewBlock(DrawColor());
        if (tile.type >= 0 && tile.type < kBlockTypeCount) return m_board.NewBlock(tile.Block());
        return {};
    case TileKind::BoosterTile:
        if (tile.type >= 0 && tile.type < kBoosterTypeCount) return m_board.NewBooster(tile.Booster());
        return {};
    }
    return {};
}

inline __attribute__((always_inline)) BlockType GameCore::RefillType() {
    const int a = Draw(0, 100);
    if (a >= m_currencyChance) return DrawColorInline();
    return m_isReward ? BlockType::Cash : BlockType::Coin;
}

Piece GameCore::CreateNewBlock() {
    return m_board.NewBlock(RefillType());
}

// ---- 3. Groups and destruction ----

void GameCore::GetMatches(int cell, std::vector<int>& result) const {
    const Piece& p = m_board.At(cell);
    if (!p || p.booster) return;
    const auto t = p.Block();
    // Coins and cash never group; holes are no part of the playing field, so they never form a group either.
    if (t == BlockType::Coin || t == BlockType::Cash || t == BlockType::Empty) return;
    const auto cells = static_cast<size_t>(m_board.CellCount());
    if (m_frames.size() != cells) m_frames.resize(cells);
    if (m_mark.size() != cells) m_mark.assign(cells, 0);
    if (++m_stamp == 0) {
        std::fill(m_mark.begin(), m_mark.end(), 0);
        m_stamp = 1;
    }
    // Cells already in `result` count as found.
    for (const int c : result)
        if (m_board.IsValidCell(c)) m_mark[static_cast<size_t>(c)] = m_stamp;
    Match(cell, p.type, result);
}

void GameCore::Match(int start, int8_t type, std::vector<int>& result) const {
    // The depth-first search of the rules, with an explicit stack: a piece joins only when it has a same-type
    // neighbour, then its same-type neighbours (above, below, left, right, as found on entry) are searched in turn.
    const Piece* cells = &m_board.Cell(0);
    uint8_t* mark = m_mark.data();
    const uint8_t stamp = m_stamp;
    Frame* frames = m_frames.data();
    const int w = m_board.Width();
    const int h = m_board.Height();
    int top = 0;
    auto enter = [&](int cell) __attribute__((always_inline)) {
        const int x = m_board.X(cell);
        const int y = m_board.Y(cell);
        const int around[4] = {y > 0 ? cell - w : -1, y < h - 1 ? cell + w : -1, x > 0 ? cell - 1 : -1,
                               x < w - 1 ? cell + 1 : -1};
        Frame& f = frames[top];
        f.n = 0;
        f.k = 0;
        for (const int nb : around) {
            if (nb < 0) continue;
            const Piece& q = cells[nb];
            if (q.id != 0 && !q.booster && q.type == type) f.same[f.n++] = nb;
        }
        if (f.n == 0) return;
        if (mark[cell] != stamp) {
            mark[cell] = stamp;
            result.push_back(cell);
        }
        ++top;
    };
    enter(start);
    while (top > 0) {
        Frame& f = frames[top - 1];
        if (f.k == f.n) {
            --top;
            continue;
        }
        const int next = f.same[f.k++];
        if (mark[next] != stamp) enter(next);
    }
}

std::vector<int> GameCore::FindGroup(int cell) const {
    std::vector<int> group;
    GetMatches(cell, group);
    return group;
}

ColorBlockType GameCore::GroupColor(const Piece& tapped) {
    return tapped.IsColorBlock() ? static_cast<ColorBlockType>(tapped.type) : ColorBlockType::ColorBlock1;
}

bool GameCore::MakeGroupAt(int cell, ChangeLog& log) {
    if (!m_board.IsValidCell(cell)) return false;
    const Piece piece = m_board.At(cell);
    if (!piece.IsColorBlock() || m_board.Blocker(cell) == BlockerType::Ice) return false;
    if (!FindGroup(cell).empty()) return true;
    const int x = m_board.X(cell);
    const int y = m_board.Y(cell);
    const int w = m_board.Width();
    const int around[4] = {y > 0 ? cell - w : -1, y < m_board.Height() - 1 ? cell + w : -1, x > 0 ? cell - 1 : -1,
                           x < w - 1 ? cell + 1 : -1};
    // An uncovered neighbour first, so the group the player bursts breaks no ice by surprise.
    for (const bool iced : {false, true}) {
        for (const int nb : around) {
            if (nb < 0 || !m_board.At(nb).IsColorBlock() || (m_board.Blocker(nb) == BlockerType::Ice) != iced) continue;
            const Piece old = m_board.At(nb);
            m_board.Clear(nb);
            Record(log, ChangeKind::Removed, old, nb, -1, 0);
            const Piece fresh = m_board.NewBlock(piece.Block());
            m_board.Place(nb, fresh);
            Record(log, ChangeKind::Spawned, fresh, -1, nb, 0);
            return true;
        }
    }
    return false;
}

inline __attribute__((always_inline)) void GameCore::CountBlockInline(BlockType t) {
    const auto n = static_cast<size_t>(t);
    if (n >= m_gameState.collectedBlocks.size()) return;
    const int32_t target = m_blockTarget[n];
    if (target < 0 || m_gameState.collectedBlocks[n] < target || m_gameFinished) ++m_gameState.collectedBlocks[n];
}

void GameCore::CountBlock(BlockType t) {
    CountBlockInline(t);
}

inline __attribute__((always_inline)) int GameCore::DestroyPiece(PieceId piece, int cell, ChangeKind kind,
                                                                 ChangeLog& log) {
    // Only the piece that still stands in the cell is destroyed: destroying it twice would count, score and
    // return it to its pool twice.
    if (cell < 0 || piece == 0 || m_board.At(cell).id != piece) return 0;
    const Piece p = m_board.Cell(cell);
    if (!p.booster) CountBlockInline(p.Block());
    const int score = ScoreOf(p);
    m_board.Clear(cell);
    Record(log, kind, p, cell, -1, score);
    return score;
}

int GameCore::DestroyTileEntity(PieceId piece, int cell, ChangeLog& log) {
    return DestroyPiece(piece, cell, ChangeKind::Destroyed, log);
}

int GameCore::DestroyTileEntity2(PieceId piece, int cell, ChangeLog& log) {
    return DestroyPiece(piece, cell, ChangeKind::Replaced, log);
}

int GameCore::DestroyIce(int cell, ChangeLog& log) {
    if (m_board.Blocker(cell) != BlockerType::Ice) return 0;
    const int score = m_config.GetBlockerScore(BlockerType::Ice);
    m_board.SetBlocker(cell, BlockerType::None);
    CountBlocker(BlockerType::Ice);
    Record(log, ChangeKind::IceBroken, m_board.At(cell), cell, -1, score);
    return score;
}

void GameCore::DestroyNeighbours(int cell, bool currency, ChangeLog& log, int& score) {
    const int w = m_board.Width();
    const int x = m_board.X(cell);
    const int y = m_board.Y(cell);
    const int around[4] = {y > 0 ? cell - w : -1, y < m_board.Height() - 1 ? cell + w : -1, x > 0 ? cell - 1 : -1,
                           x < w - 1 ? cell + 1 : -1};
    for (const int idx : around) {
        if (idx < 0) continue;
        const Piece q = m_board.Cell(idx);
        if (!q || q.booster) continue;
        const auto t = q.Block();
        const bool hit =
            currency ? (t == BlockType::Coin || t == BlockType::Cash) : (t == BlockType::Ball || t == BlockType::Stone);
        if (!hit) continue;
        if (currency) Record(log, ChangeKind::GoalShown, q, idx, -1, 1);
        score += DestroyTileEntity(q.id, idx, log);
    }
}

bool GameCore::HasSpecialNeighbour(int cell) const {
    const int w = m_board.Width();
    const int x = m_board.X(cell);
    const int y = m_board.Y(cell);
    const int around[4] = {y > 0 ? cell - w : -1, y < m_board.Height() - 1 ? cell + w : -1, x > 0 ? cell - 1 : -1,
                           x < w - 1 ? cell + 1 : -1};
    for (const int idx : around) {
        if (idx < 0) continue;
        const Piece& q = m_board.Cell(idx);
        if (q && !q.booster && q.type >= static_cast<int8_t>(BlockType::Ball) && q.Block() != BlockType::Collectable)
            return true;
    }
    return false;
}

int GameCore::DestroyConnectedStones(int cell, ChangeLog& log) {
    int score = 0;
    DestroyNeighbours(cell, false, log, score);
    return score;
}

int GameCore::DestroyConnectedCurrency(int cell, ChangeLog& log) {
    int score = 0;
    DestroyNeighbours(cell, true, log, score);
    return score;
}

int GameCore::DestroyGroup(const std::vector<int>& group, ChangeLog& log) {
    // The pieces are those of the search. A ball or stone of the group can already be gone, taken as the
    // neighbour of an earlier group piece; its cell still breaks its ice, flies its goal and takes the balls,
    // stones and currency beside it; only destroying and scoring it again is skipped.
    auto& pieces = m_scratchPieces;
    pieces.resize(group.size());
    for (size_t i = 0; i < group.size(); ++i) pieces[i] = m_board.At(group[i]);
    int score = 0;
    for (size_t i = 0; i < group.size(); ++i) {
        const int cell = group[i];
        const Piece& piece = pieces[i];
        if (!piece) continue;
        if (m_board.Blocker(cell) == BlockerType::Ice) score += DestroyIce(cell, log);
        Record(log, ChangeKind::GoalShown, piece, cell, -1, 1);
        if (m_mayHoldSpecials && HasSpecialNeighbour(cell)) {
            score += DestroyConnectedStones(cell, log);
            score += DestroyConnectedCurrency(cell, log);
        }
        score += DestroyPiece(piece.id, cell, ChangeKind::Destroyed, log);
    }
    return score;
}

void GameCore::CountBlocker(BlockerType t) {
    const auto n = static_cast<size_t>(t);
    if (n < m_gameState.collectedBlockers.size()) ++m_gameState.collectedBlockers[n];
}

// ---- 4. Gravity, refill, collectables ----

void GameCore::ApplyGravity(ChangeLog& log) {
    const int w = m_board.Width();
    const int h = m_board.Height();
    // Fall pass, bottom-up, so every piece lands on the piece below it; holes and pieces that never move are
    // passed over, a stone ends what falls through. A piece's target is the deepest empty cell between it and the
    // next stone below: the queue holds the segment's empty rows, deepest first. What is left in the queue at the
    // top is the refill count of the column (its empty cells above the first stone), and the topmost stone or
    // active booster is where the refill walk stops.
    m_fallQueue.resize(static_cast<size_t>(h));
    m_refill.resize(static_cast<size_t>(w));
    int* empties = m_fallQueue.data();
    for (int x = 0; x < w; ++x) {
        Refill& refill = m_refill[static_cast<size_t>(x)];
        refill = {0, h};
        if (m_board.EmptyInColumn(x) == 0) continue;
        // Below the column's lowest empty cell nothing falls: only its stones and active boosters matter there,
        // to the refill walk.
        int y = h - 1;
        for (; y >= 0; --y) {
            const Piece& p = m_board.Cell(x + y * w);
            if (!p) break;
            if (p.booster ? p.isActive : p.type == static_cast<int8_t>(BlockType::Stone)) refill.stop = y;
        }
        int head = 0;
        int tail = 0;
        for (; y >= 0; --y) {
            const int idx = x + y * w;
            const Piece& p = m_board.Cell(idx);
            if (!p) {
                empties[tail++] = y;
                continue;
            }
            if (p.booster) {
                if (p.isActive) {
                    refill.stop = y;
                    continue;
                }
            } else if (p.type == static_cast<int8_t>(BlockType::Stone)) {
                head = tail = 0;
                refill.stop = y;
                continue;
            } else if (p.type == static_cast<int8_t>(BlockType::Empty)) {
                continue;
            }
            if (head == tail) continue;
            const int to = x + empties[head++] * w;
            Record(log, ChangeKind::Moved, p, idx, to, 0);
            m_board.Fall(idx, to);
            empties[tail++] = y;
        }
        refill.count = tail - head;
    }
    // Refill pass: new pieces stack above row 0 in the order they will occupy and drop in together.
    for (int x = 0; x < w; ++x) {
        const Refill refill = m_refill[static_cast<size_t>(x)];
        int n = refill.count;
        if (n == 0) continue;
        // The walked cells hold no more empty ones than the count, so the walk can end once it is used up.
        for (int y = 0; y < refill.stop && n > 0; ++y) {
            const int idx = x + y * w;
            if (m_board.Cell(idx)) continue;
            const Piece& fresh = m_board.PlaceNewBlock(idx, x, RefillType());
            Record(log, ChangeKind::Spawned, fresh, -1, idx, n);
            --n;
        }
        // Every piece of the walked cells, new or not, takes its row as its draw order.
        Record(log, ChangeKind::ColumnSorted, Piece{}, x, refill.stop, 0);
    }
}

bool GameCore::CheckForCollectables(ChangeLog& log) {
    if (!m_mayHoldCollectables) return false;
    const int w = m_board.Width();
    const int h = m_board.Height();
    bool any = false;
    size_t first = log.size();
    for (int x = 0; x < w; ++x) {
        for (int y = h - 1; y >= 0; --y) {
            const int idx = m_board.Index(x, y);
            const Piece p = m_board.At(idx);
            if (!p || p.IsBlock(BlockType::Empty)) continue;
            if (p.IsBlock(BlockType::Collectable)) {
                m_board.Clear(idx);
                Record(log, ChangeKind::Collected, p, idx, -1, 0);
                any = true;
            }
            break;
        }
    }
    // Every collectable is taken out first, then counted in column order.
    for (size_t i = first; i < log.size(); ++i) CountBlock(BlockType::Collectable);
    return any;
}

// ---- 5. Goals, limits, score, end ----

void GameCore::PerformMove(bool updateLimits) {
    if (m_currentlyAwardingBoosters || !m_movesLimit || !updateLimits) return;
    m_currentLimit = std::max(0, m_currentLimit - 1);
}

void GameCore::AddGameStep(int n) {
    m_gameFinished = false;
    m_currentLimit += n;
}

bool GameCore::CountdownStep() {
    if (m_currentLimit <= 0) return true;
    --m_currentLimit;
    return false;
}

std::string GameCore::FormatLimit(LimitType type, int32_t limit) {
    if (type != LimitType::Time) return std::to_string(limit);
    const int32_t seconds = std::max(0, limit);
    char text[32];
    // The minutes and seconds parts of the duration: an hour or more shows only the minutes past the hour.
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60 % 60, seconds % 60);
    return text;
}

bool GameCore::AllGoalsComplete() const {
    return std::all_of(m_level.goals.begin(), m_level.goals.end(),
                       [&](const Goal& g) { return IsComplete(g, m_gameState); });
}

std::vector<CollectBlockGoal> GameCore::CulGoals() const {
    std::vector<CollectBlockGoal> out;
    for (const auto& goal : m_level.goals)
        if (const auto* g = std::get_if<CollectBlockGoal>(&goal))
            out.push_back({g->blockType, m_gameState.Blocks(g->blockType)});
    return out;
}

float GameCore::CulReward(bool cashUser) const {
    int64_t collected = 0;
    for (const auto& goal : m_level.goals) {
        if (const auto* g = std::get_if<CollectBlockGoal>(&goal))
            collected += m_gameState.Blocks(g->blockType);
        else
            collected += m_gameState.Blockers(std::get<CollectBlockerGoal>(goal).blockerType);
    }
    return static_cast<float>(collected) * m_config.ExchangeRatio(cashUser);
}

EndOutcome GameCore::CheckEndGame() {
    if (m_currentlyAwardingBoosters || m_gameFinished) return EndOutcome::None;
    const bool won = AllGoalsComplete();
    if (m_currentLimit <= 0) m_gameFinished = true;
    if (won) {
        m_gameFinished = true;
        if (m_level.limitType == LimitType::Moves && m_level.awardBoostersWithRemainingMoves && m_currentLimit > 0)
            return EndOutcome::WonAwardBoosters;
        return EndOutcome::Won;
    }
    return m_gameFinished ? EndOutcome::Lost : EndOutcome::None;
}

int32_t GameCore::BlockTargetAmount(BlockType t) const {
    const auto n = static_cast<size_t>(t);
    return n < m_blockTarget.size() ? m_blockTarget[n] : -1;
}

// ---- 6. Booster creation and previews ----

int GameCore::LargestTies(const std::vector<BoosterNeed>& eligible, BoosterType (&kept)[kBoosterTypeCount * 2]) {
    if (eligible.empty()) return 0;
    int32_t largest = eligible.front().second;
    for (const auto& e : eligible) largest = std::max(largest, e.second);
    int n = 0;
    for (const auto& e : eligible)
        if (e.second == largest && n < static_cast<int>(std::size(kept))) kept[n++] = e.first;
    return n;
}

std::optional<BoosterType> GameCore::PickLargest(const std::vector<BoosterNeed>& eligible) {
    BoosterType kept[kBoosterTypeCount * 2];
    const int n = LargestTies(eligible, kept);
    if (n == 0) return std::nullopt;
    return kept[Draw(0, n)];
}

Piece GameCore::CreateBooster(const std::vector<BoosterNeed>& eligible, int cell, ColorBlockType colour,
                              ChangeLog& log) {
    BoosterType kept[kBoosterTypeCount * 2];
    const int n = LargestTies(eligible, kept);
    if (n == 0) return {};
    return CreateDrawn(kept[Draw(0, n)], cell, colour, log);
}

Piece GameCore::CreateBooster(const BoosterChoice& choice, int cell, ColorBlockType colour, ChangeLog& log) {
    if (choice.n == 0) return {};
    return CreateDrawn(choice.Type(Draw(0, choice.n)), cell, colour, log);
}

Piece GameCore::CreateDrawn(BoosterType type, int cell, ColorBlockType colour, ChangeLog& log) {
    if (IsColorBombType(type)) {
        const int c = static_cast<int>(colour);
        if (c < 0 || c >= kColorCount) return {};
        type = BombOfColor(colour);
    }
    return CreateBooster(type, cell, log);
}

Piece GameCore::CreateBooster(BoosterType type, int cell, ChangeLog& log) {
    if (!m_board.IsValidCell(cell) || static_cast<int>(type) < 0 || static_cast<int>(type) >= kBoosterTypeCount)
        return {};
    // Callers pass an emptied cell; a piece still there would be lost without going back to its pool.
    if (const Piece old = m_board.At(cell)) Record(log, ChangeKind::Removed, old, cell, -1, 0);
    const Piece piece = m_board.NewBooster(type);
    m_board.Place(cell, piece);
    Record(log, ChangeKind::Spawned, piece, -1, cell, 0);
    return piece;
}

Piece GameCore::CreateBooster(const std::vector<BoosterType>& types, int cell, ChangeLog& log) {
    if (types.empty()) return {};
    return CreateBooster(types[static_cast<size_t>(m_random.Range(0, static_cast<int>(types.size())))], cell, log);
}

void GameCore::CheckMergeTips(std::vector<int8_t>& previews) {
    const int cells = m_board.CellCount();
    previews.assign(static_cast<size_t>(cells), -1);
    // Groups below every threshold earn nothing and draw nothing: without a reachable threshold every piece shows
    // its base sprite and no search is needed.
    if (m_tipSmallest > cells) return;
    // The large groups are those a walk in cell order that searches each group from its first unvisited piece
    // finds, and they draw their previews in that walk's order, the order of their first cells (their labels).
    m_tipGroups.Update(m_board, m_tipSmallest);
    m_tipGroups.ForEachLarge([&](int label) {
        const BoosterChoice& choice = MergeChoice(m_tipGroups.Size(label));
        if (choice.n == 0) return;
        const int8_t pick = choice.types[Draw(0, choice.n)];
        m_tipGroups.ForEachCell(label, [&](int cell) { previews[static_cast<size_t>(cell)] = pick; });
    });
}

// ---- 7. Award phase and start boosters ----

std::optional<int> GameCore::DrawAwardCell(std::vector<bool>& chosen) {
    chosen.resize(static_cast<size_t>(m_board.CellCount()), false);
    auto& eligible = m_scratchCells;
    eligible.clear();
    for (int cell = 0; cell < m_board.CellCount(); ++cell) {
        const Piece& p = m_board.At(cell);
        if (!chosen[static_cast<size_t>(cell)] && (!p || p.IsColorBlock())) eligible.push_back(cell);
    }
    // A uniform draw among the eligible cells, so a full board ends the award instead of drawing forever.
    if (eligible.empty()) return std::nullopt;
    const int cell = eligible[static_cast<size_t>(m_random.Range(0, static_cast<int>(eligible.size())))];
    chosen[static_cast<size_t>(cell)] = true;
    return cell;
}

bool GameCore::AwardBoosterAt(int cell, ChangeLog& log) {
    if (m_level.awardedBoosterTypes.empty() || !m_board.IsValidCell(cell)) return false;
    if (const Piece old = m_board.At(cell)) {
        m_board.Clear(cell);
        Record(log, ChangeKind::Removed, old, cell, -1, 0);
    }
    CreateBooster(m_level.awardedBoosterTypes, cell, log);
    return true;
}

int GameCore::FirstBoosterCell() const {
    for (int cell = 0; cell < m_board.CellCount(); ++cell)
        if (m_board.At(cell).booster && m_board.At(cell)) return cell;
    return -1;
}

std::optional<int> GameCore::RandomReturnBlock(ChangeLog& log) {
    auto& eligible = m_scratchCells;
    eligible.clear();
    for (int cell = 0; cell < m_board.CellCount(); ++cell) {
        const Piece& p = m_board.At(cell);
        if (!p || p.IsColorBlock()) eligible.push_back(cell);
    }
    if (eligible.empty()) return std::nullopt;
    const int cell = eligible[static_cast<size_t>(m_random.Range(0, static_cast<int>(eligible.size())))];
    if (const Piece old = m_board.At(cell)) {
        m_board.Clear(cell);
        Record(log, ChangeKind::Removed, old, cell, -1, 0);
    }
    return cell;
}

// ---- 8. Booster cycle, award phase and positions ----

void GameCore::ActivatePiece(int cell) {
    if (m_board.IsValidCell(cell)) m_board.Mutable(cell).isActive = true;
}

void GameCore::SetBoosterDirection(int cell, int8_t direction) {
    if (m_board.IsValidCell(cell)) m_board.Mutable(cell).direction = direction;
}

void GameCore::RemovePiece(int cell, ChangeKind kind, ChangeLog& log) {
    if (!m_board.IsValidCell(cell)) return;
    Record(log, kind, m_board.At(cell), cell, -1, 0);
    m_board.Clear(cell);
}

void GameCore::SpendRemainingMove() {
    m_currentLimit = std::max(0, m_currentLimit - 1);
}

bool GameCore::LoadBoard(Board board) {
    if (board.Width() != m_board.Width() || board.Height() != m_board.Height()) return false;
    m_board = std::move(board);
    BoardReplaced();
    // A prepared position may hold pieces the layout has not.
    for (int cell = 0; cell < m_board.CellCount(); ++cell) {
        const Piece& p = m_board.Cell(cell);
        if (p && !p.booster) NoteSpecial(p.Block());
    }
    // A stored board's table of pieces has no room to spare: give it room for a few refills of the whole board
    // now, rather than grow it on the next moves.
    m_board.ReserveNewPieces(4 * m_board.CellCount());
    return true;
}

} // namespace game
