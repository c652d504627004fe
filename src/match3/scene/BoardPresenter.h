#pragma once
// BoardPresenter: everything the level scene shows, as calls the scene makes when the board changes. The scene
// keeps every wait a rule depends on itself, so a presenter only draws: the headless build uses the silent base
// class, tests the recording one below, a window front end one that moves sprites.
//
// Sections: 1. The presenter  2. The recording presenter

#include "match3/core/Board.h"
#include "match3/core/Types.h"

#include "platform/engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

// ---- 1. The presenter ----------------------------------------------------------------------------------------

class BoardPresenter {
public:
    virtual ~BoardPresenter() = default;

    // A piece appears on `cell` at `from` and moves to `to` over `duration` seconds (0: placed there at once).
    virtual void PiecePlaced(const Piece& piece, int cell, plat::Vector3 from, plat::Vector3 to, float duration) {
        (void)piece, (void)cell, (void)from, (void)to, (void)duration;
    }
    // A piece moves to `to` over `duration` seconds with the default ease (merges and slides).
    virtual void PieceMoved(const Piece& piece, int cell, plat::Vector3 to, float duration) {
        (void)piece, (void)cell, (void)to, (void)duration;
    }
    // A piece falls to `to` over `duration` seconds (easing in quadratically) and plays "drop" when it lands.
    virtual void PieceFell(const Piece& piece, int cell, plat::Vector3 to, float duration) {
        PieceMoved(piece, cell, to, duration);
    }
    // A piece leaves the board: with its destruction effect (particles and "eliminate"), or at once.
    virtual void PieceDestroyed(const Piece& piece, int cell, bool withEffect) {
        (void)piece, (void)cell, (void)withEffect;
    }
    // The ice of a cell breaks (its burst plays at the cell).
    virtual void IceBroken(int cell) { (void)cell; }
    // An animator trigger on a piece ("merge", "appear", "shaketips", "trigger", "mergeother", "default").
    virtual void Trigger(const Piece& piece, std::string_view trigger) { (void)piece, (void)trigger; }
    // A piece's base draw order.
    virtual void SortingOrder(const Piece& piece, int order) { (void)piece, (void)order; }
    // A burst from the named effect pool at a position ("verticalBombParticlesPool", ...).
    virtual void Effect(std::string_view pool, plat::Vector3 at) { (void)pool, (void)at; }
    // Something flies from `from` to `to` in `duration` seconds (colour-bomb lines, award trails).
    virtual void Flight(std::string_view what, plat::Vector3 from, plat::Vector3 to, float duration) {
        (void)what, (void)from, (void)to, (void)duration;
    }
    // A combination animation (by resource id) at a position, beside the firing booster's piece.
    virtual void ComboAnimation(int resId, plat::Vector3 at, const Piece& booster) {
        (void)resId, (void)at, (void)booster;
    }
    // The colour-bomb lines of a firing have landed: their objects go back.
    virtual void LinesDone() {}
    // The booster previews of the board: per cell -1 (base sprite) or the booster type its group would leave.
    virtual void Previews(const std::vector<int8_t>& previews) { (void)previews; }
    virtual void ScoreChanged(int score) { (void)score; }
    virtual void LimitChanged(std::string_view text) { (void)text; }
    // The award banner shown or hidden.
    virtual void AwardBanner(bool shown) { (void)shown; }
    // A prop starts working on a cell (its object moves on its own).
    virtual void PropUsed(PropType type, int cell) { (void)type, (void)cell; }
    // A piece the basket collects flies into it.
    virtual void BasketCollect(const Piece& piece, int cell) { (void)piece, (void)cell; }
};

// ---- 2. The recording presenter ------------------------------------------------------------------------------

// One call to the presenter, with the game time it came at.
struct PresenterCall {
    double time = 0.0;
    std::string what; // the method's name
    PieceId piece = 0;
    int cell = -1;
    float duration = 0.0f;
    std::string text; // trigger, pool, flight or limit text
    int value = 0;    // order, score, resource id, or 1 for "with effect" / "shown"
};

// Keeps every call in order; tests read them back.
class RecordingBoardPresenter : public BoardPresenter {
public:
    std::vector<PresenterCall> calls;

    void PiecePlaced(const Piece& piece, int cell, plat::Vector3, plat::Vector3, float duration) override;
    void PieceMoved(const Piece& piece, int cell, plat::Vector3, float duration) override;
    void PieceDestroyed(const Piece& piece, int cell, bool withEffect) override;
    void IceBroken(int cell) override;
    void Trigger(const Piece& piece, std::string_view trigger) override;
    void SortingOrder(const Piece& piece, int order) override;
    void Effect(std::string_view pool, plat::Vector3) override;
    void Flight(std::string_view what, plat::Vector3, plat::Vector3, float duration) override;
    void ComboAnimation(int resId, plat::Vector3, const Piece& booster) override;
    void ScoreChanged(int score) override;
    void LimitChanged(std::string_view text) override;
    void AwardBanner(bool shown) override;
    void PropUsed(PropType type, int cell) override;
    void BasketCollect(const Piece& piece, int cell) override;

    // The calls of one method, in order.
    std::vector<PresenterCall> Of(std::string_view what) const;
    // The first call of a method (with `text` when given), or null.
    const PresenterCall* First(std::string_view what, std::string_view text = {}) const;

private:
    PresenterCall& Add(std::string_view what);
};

} // namespace game
