#pragma once
// The board's pools: every piece, ice cover and particle burst is an instance of its template lent from the pool
// of its kind and given back when it leaves, instead of being made and destroyed. `GamePools` holds one
// `ObjectPool` per kind, in a fixed order, on the pool holder object (the template with resource id 5); each pool's
// instances are children of its own object and carry a `PooledObject` naming the pool; `AutoKillPooled` returns an
// effect to its pool after its time. Main thread.
//
// Sections: 1. ObjectPool  2. AutoKillPooled  3. GamePools

#include "match3/core/Board.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class TileEntity;
struct LevelTile;

// ---- 1. ObjectPool -------------------------------------------------------------------------------------------

class ObjectPool;

// The link from a pooled instance back to the pool that made it. A plain component: it has no hooks, so lending
// and taking back an instance does not pass it through the engine's enable and disable steps.
class PooledObject final : public plat::Component {
public:
    plat::Ref<ObjectPool> pool;
};

class ObjectPool final : public plat::Behaviour {
public:
    // Makes one new instance under `parent`; null when it cannot (the pool then makes a plain object).
    using Maker = std::function<plat::GameObject*(plat::Transform* parent)>;

    // The template's path below the resource root ("Prefabs/Match3/Block1.prefab"); used when no maker is set.
    std::string prefab;
    Maker make;
    // Instances made when the pool object is created.
    int initialSize = 0;
    // Instances are named "<instanceName>#<serial>".
    std::string instanceName;

    void Awake() override;
    // An inactive instance from the stack, or a new one when it is empty (the pool grows without limit), active.
    plat::GameObject* GetObject();
    // Deactivates `obj` and stacks it. Each instance is returned once per GetObject (not checked).
    void ReturnObject(plat::GameObject* obj);
    // Returns every active instance below the pool object (a rebuilt board).
    void Reset();

    int madeCount() const { return m_made; }
    int freeCount() const { return static_cast<int>(m_instances.size()); }
    int activeCount() const;

private:
    plat::GameObject* Make();
    std::vector<plat::Ref<plat::GameObject>> m_instances; // last in, first out
    int m_made = 0;
    bool m_warmed = false;
};

// ---- 2. AutoKillPooled ---------------------------------------------------------------------------------------

// Returns its object to its pool `time` seconds of game time after each activation.
class AutoKillPooled final : public plat::Behaviour {
public:
    float time = 2.0f;

    void OnEnable() override;
    // Starts the count again from now (after `time` was changed on an active object).
    void Restart();

private:
    plat::Routine ReturnLater(int generation);
    int m_generation = 0;
};

// ---- 3. GamePools --------------------------------------------------------------------------------------------

class GamePools final : public plat::Behaviour {
public:
    static constexpr int kResId = 5;
    // The pools' names, in their order on the holder.
    static const std::vector<std::string>& PoolNames();

    // A holder made in code under `parent`: one pool per name, each making its instances with `make` (given the
    // pool's name), a plain object where that gives none. For a board without bundles.
    static GamePools*
    Create(plat::Transform* parent,
           const std::function<plat::GameObject*(const std::string& pool, plat::Transform* parent)>& make);

    void Awake() override;

    // The pool of that name, or null.
    ObjectPool* Pool(std::string_view name) const;
    // The pool of a piece's kind ("block3Pool", "emptyTilePool", "color1BombPool", ...), or null.
    ObjectPool* PoolOf(const Piece& piece) const;
    // The burst pool of a piece: by colour, ball, stone, collectable; colour 1's for coins and cash; null for
    // boosters, holes and placeholders.
    ObjectPool* ParticlesOf(const Piece& piece) const;
    // A piece object for a cell: an activated instance from the pool of the descriptor's kind with its
    // `TileEntity`; null for a plain tile, a type outside the pools, or a `RandomBlock` (the rules resolve its
    // colour first, drawing from their own source in their order). Neither placed nor spawned.
    TileEntity* GetTileEntity(const LevelTile& tile) const;
    // The same for a piece of the rules.
    TileEntity* GetTileEntity(const Piece& piece) const;
    // An activated burst from the particle pool of a block piece's kind; null for boosters, holes and
    // placeholders.
    plat::GameObject* GetParticles(const TileEntity* piece) const;
    // Activated instances of `colorBombExplodeParticlesPool` and `colorBombLineParticlesPool`.
    plat::GameObject* GetColorBombHitParticles() const;
    plat::GameObject* GetColorBombLineParticles() const;
    // Every active instance of every pool back (a restart).
    void ResetAll();

    // entry n is the pool of colour n.
    std::vector<plat::Ref<ObjectPool>> blockPools;

    static std::string PoolNameOf(const Piece& piece);
    static std::string ParticlesPoolNameOf(const Piece& piece);

private:
    void Collect();
    // The index in PoolNames() of the pool `nameOf` names for a piece (-1: none), found once per kind of piece
    // (booster or block, and type) and kept in `memo` (as the index plus 2; 0 where not yet looked up).
    using KindMemo = std::array<int8_t, 512>;
    int KindIndex(const Piece& piece, KindMemo& memo, std::string (*nameOf)(const Piece&)) const;
    ObjectPool* PoolAt(int index) const;
    std::vector<plat::Ref<ObjectPool>> m_pools; // in PoolNames() order, null where the holder lacks one
    mutable KindMemo m_poolOfKind{};
    mutable KindMemo m_particlesOfKind{};
    bool m_collected = false;
};

// Makes the pool components known to templates (once; later calls do nothing).
void RegisterBoardComponents();

} // namespace game
