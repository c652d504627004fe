#pragma once
// BoardObjects: the scene objects of a board being played. Pieces, ice covers and bursts are instances of their
// templates lent from the board's pools (`GamePools`, one pool per kind): an object that leaves the board goes
// back to its pool for the next piece of its kind instead of being destroyed, and a burst goes back on its own
// after its time. The pools are the holder made from its template (resource 5, whose pools name the templates
// "Prefabs/Match3/<kind>.prefab"), or a holder made in code whose pools ask a template lookup for
// "Match3/<kind>" ("Match3/Block3", "Match3/Dynamite", "Match3/Ice", "Match3/IceParticles"); where no template is
// found a plain object with a sprite renderer stands in, so the board also works without bundles. Main thread.

#include "match3/core/Board.h"
#include "match3/core/Types.h"
#include "match3/play/GamePools.h"

#include "platform/assets/Template.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class TileEntity;

class BoardObjects {
public:
    // Finds a template by name (null when there is none).
    using TemplateLookup = std::function<std::shared_ptr<const plat::Template>(const std::string& name)>;
    // How long a burst object stays out before it returns to its pool, in game seconds.
    static constexpr double kBurstSeconds = 0.6;

    // Pools made in code under `parent`, their templates found through `lookup`.
    explicit BoardObjects(plat::Transform* parent, TemplateLookup lookup = {});
    // The pools of a holder made from its template (not owned: it lives with the level screen).
    explicit BoardObjects(GamePools* pools);

    // A piece placed on its cell; a new object is taken from its pool and spawned. With a duration it drops in
    // like a fall.
    void PiecePlaced(const Piece& piece, plat::Vector3 from, plat::Vector3 to, float duration);
    // Every piece taken from a pool for a cell passes through here: it is spawned (its `onSpawn` runs).
    static TileEntity* CreateBlock(TileEntity* piece);
    // A slide with the default ease (merges).
    void PieceMoved(const Piece& piece, plat::Vector3 to, float duration);
    // A fall: an ease-in-quadratic move, then the landing bounce ("drop") while the piece still stands there.
    void PieceFell(const Piece& piece, plat::Vector3 to, float duration);
    // A piece leaves: with its effect it explodes and plays "eliminate" first; without, it goes back at once, or,
    // after its "trigger", at the next event of that animation (a colour bomb the conversion clears).
    void PieceDestroyed(const Piece& piece, bool withEffect = true);
    void SortingOrder(const Piece& piece, int order);
    // One ice cover per iced cell of `board`, at the cells' positions (draw order 10).
    void LayCovers(const Board& board, const std::vector<plat::Vector3>& positions);
    void IceBroken(int cell);
    // A burst object of the effect pool `pool` ("iceParticlesPool", ...) at a position; it returns to its pool on
    // its own after kBurstSeconds. Nothing for a pool the holder lacks.
    void Burst(std::string_view pool, plat::Vector3 at);
    // A colour-bomb line from `colorBombLineParticlesPool` at `from`, aimed at `to` (`ColorBombLineAim`), its
    // particles starting at speed x (distance / 0.9) and living 1 / speed seconds, speed being the line's
    // `CloverBombLine` speed (1 without one). It stays out until `LinesDone`, like the hit effects that
    // `colorBombExplodeParticlesPool` lends where the lines land.
    void ColorBombLine(plat::Vector3 from, plat::Vector3 to);
    // The lines and hits of a colour bomb's effect go back: the lines with start speed 0 and lifetime 1.
    void LinesDone();
    // A combination animation: an object from the resource table's template `resId` (a plain sprite object
    // without the table) beside the firing booster's piece (its parent, its position), at unit scale and draw
    // order 20, destroyed at its animation's "appear_finish".
    void ComboAnimation(int resId, const Piece& booster, plat::Vector3 at);
    // What the effects show now: lines and hits in flight, combination animations (in that order).
    std::vector<plat::GameObject*> EffectObjects() const;
    // The bursts out of their pools now (destroyed pieces, broken ice, booster effects), in pool order; the colour
    // bomb's lines and hits are the effects above, not these.
    std::vector<plat::GameObject*> BurstObjects() const;
    // The board's objects by cell: `tileEntities` (each cell's piece object, null for none) and `blockers` (each
    // cell's ice cover object, null for none).
    std::vector<plat::GameObject*> tileEntities(const Board& board) const;
    std::vector<plat::GameObject*> blockers(const Board& board) const;

    // One awarded move's trail from the move counter to a cell, from the award effect pool (see AwardBoostersFx).
    void AwardTrail(plat::Vector3 from, plat::Vector3 to, float seconds);
    ObjectPool* awardFxPool() const { return m_awardFxPool.Get(); }
    // An animator trigger of a piece's object ("appear", "merge", "shaketips", ...); nothing without one.
    void Trigger(const Piece& piece, std::string_view trigger);
    // Per cell of `board`, the preview's sprite on the piece (`previews[cell]` the booster its group would leave)
    // or its normal sprite (-1).
    void ShowPreviews(const Board& board, const std::vector<int8_t>& previews);
    // The burst of a destroyed piece, from the burst pool of its kind (none for boosters and holes).
    void PieceBurst(const Piece& piece, plat::Vector3 at);
    // Every object back into its pool (a rebuilt board).
    void ResetPools();

    // The object showing a piece (null when none).
    plat::GameObject* PieceObject(PieceId id) const;
    plat::GameObject* CoverObject(int cell) const;
    // Objects out on the board, and objects waiting in the pools.
    int ActiveCount() const;
    int FreeCount() const;
    // Objects made since the start (a pool that works makes few).
    int madeCount() const;
    GamePools* pools() const { return m_pools.Get(); }

private:
    plat::GameObject* Get(ObjectPool* pool);
    // A burst from `from`; one of the colour bomb's hits (`lineHit`) goes back with the lines.
    void Burst(ObjectPool* from, bool lineHit, plat::Vector3 at);
    static void Return(plat::GameObject* object);
    // A fallen piece's landing bounce ("drop"), only while it still stands on the board.
    void Land(PieceId id, plat::GameObject* object) const;
    plat::GameObject* MakeComboAnimation(int resId, plat::Transform* parent) const;
    int SumOverPools(int (ObjectPool::*count)() const) const;

    // The objects of the pieces on the board by id: an open-addressed table with linear probing. Ids are handed
    // out in order, so their low bits spread a board's pieces over the slots; nothing is allocated per piece and
    // a look-up reads one slot or a few neighbours. A slot also keeps the piece's TileEntity, which a move asks
    // for many times (sorting, landing, triggers).
    class PieceTable {
    public:
        struct Entry {
            PieceId id = 0;
            bool used = false;
            bool triggered = false; // the piece's last trigger was "trigger"
            plat::Ref<plat::GameObject> object;
            plat::Ref<TileEntity> tile; // null when the object has none
        };
        // The entry of `id`, or null.
        Entry* Find(PieceId id);
        const Entry* Find(PieceId id) const { return const_cast<PieceTable*>(this)->Find(id); }
        // The entry of `id`, made empty (besides its id) when it is new.
        Entry& Insert(PieceId id);
        // Removes `entry` (from Find or Insert; pointers to other entries may move).
        void Erase(Entry& entry);
        // Calls `visit(entry)` for each entry, in slot order.
        template <class F> void ForEach(F&& visit) {
            for (Entry& e : m_slots)
                if (e.used) visit(e);
        }
        void Clear();
        int size() const { return static_cast<int>(m_count); }

    private:
        size_t Home(PieceId id) const { return static_cast<size_t>(id) & (m_slots.size() - 1); }
        void Grow();
        std::vector<Entry> m_slots; // a power of two in size, at most half full
        size_t m_count = 0;
    };
    // The TileEntity of a piece's entry (looked up on its object when the entry has none).
    static TileEntity* TileOf(const PieceTable::Entry& entry);

    plat::Ref<GamePools> m_pools;
    plat::Ref<ObjectPool> m_awardFxPool; // beside the board's pools, on the same holder
    TemplateLookup m_lookup;
    PieceTable m_pieces;
    std::vector<plat::Ref<plat::GameObject>> m_covers; // by cell; null where no cover stands
    std::vector<plat::Ref<plat::GameObject>> m_lines, m_lineHits, m_combos;
    bool m_templates = false; // the holder came from its template (the level screen)
    // Held by this object alone: a tween's callback that outlives it (the scene lives to the end of the frame in
    // which the session lets it go) sees it expired and leaves the board alone.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

// The rotation of a colour-bomb line from `from` aimed at `to`: with theta the angle in degrees between the up
// vector and the direction to the target, Euler (a - 90, -90, -90), a = theta when `from` lies right of `to`, else
// -theta.
plat::Vector3 ColorBombLineAim(plat::Vector3 from, plat::Vector3 to);

// The pool (and template) name of a piece: "Block1".."Block6", "Coin", "HorizontalBomb", "Color3Bomb", ...
std::string PieceKindName(const Piece& piece);

} // namespace game
