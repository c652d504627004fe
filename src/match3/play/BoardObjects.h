#pragma once
// BoardObjects: the scene objects of a board being played. Pieces, ice covers and bursts are instances of their
// templates ("Match3/<pool name>", e.g. "Match3/Block3", "Match3/Dynamite", "Match3/Ice", "Match3/Burst"), lent
// from one pool per kind: an object that leaves the board is deactivated and kept for the next piece of its kind
// instead of being destroyed. Where no template is found a plain object with a sprite renderer stands in, so the
// board also works without bundles. Main thread; the objects live under `parent`.

#include "match3/core/Board.h"
#include "match3/core/Types.h"

#include "platform/assets/Template.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

class BoardObjects {
public:
    // Finds a template by name (null when there is none).
    using TemplateLookup = std::function<std::shared_ptr<const plat::Template>(const std::string& name)>;
    // How long a burst object stays out before it returns to its pool, in game seconds.
    static constexpr double kBurstSeconds = 0.6;

    explicit BoardObjects(plat::Transform* parent, TemplateLookup lookup = {});

    void PiecePlaced(const Piece& piece, plat::Vector3 from, plat::Vector3 to, float duration);
    void PieceMoved(const Piece& piece, plat::Vector3 to, float duration);
    void PieceDestroyed(const Piece& piece);
    void SortingOrder(const Piece& piece, int order);
    // One ice cover per iced cell of `board`, at the cells' positions (draw order 10).
    void LayCovers(const Board& board, const std::vector<plat::Vector3>& positions);
    void IceBroken(int cell);
    // A burst object of the effect pool `pool` at a position; it returns to its pool on its own.
    void Burst(std::string_view pool, plat::Vector3 at);
    // Returns the bursts whose time is up (called every frame the board is shown).
    void Collect(double now);
    // Every object back into its pool (a rebuilt board).
    void ResetPools();

    // The object showing a piece (null when none).
    plat::GameObject* PieceObject(PieceId id) const;
    plat::GameObject* CoverObject(int cell) const;
    // Objects out on the board, and objects waiting in the pools.
    int ActiveCount() const;
    int FreeCount() const;
    // Objects made since the start (a pool that works makes few).
    int madeCount() const { return m_made; }

private:
    plat::GameObject* Get(const std::string& kind);
    void Return(plat::GameObject* object);

    plat::Ref<plat::GameObject> m_root;
    TemplateLookup m_lookup;
    std::unordered_map<std::string, std::vector<plat::Ref<plat::GameObject>>> m_free; // by kind
    std::unordered_map<PieceId, plat::Ref<plat::GameObject>> m_pieces;
    std::unordered_map<int, plat::Ref<plat::GameObject>> m_covers; // by cell
    struct OutBurst {
        plat::Ref<plat::GameObject> object;
        double until = 0.0;
    };
    std::vector<OutBurst> m_bursts;
    int m_made = 0;
};

// The pool (and template) name of a piece: "Block1".."Block6", "Coin", "HorizontalBomb", "Color3Bomb", ...
std::string PieceKindName(const Piece& piece);

} // namespace game
