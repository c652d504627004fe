#pragma once
// PlayPresenter: the presenter of a level being played. The board itself is read from the rules (what a cell
// holds right now); this presenter keeps what the rules do not: the bursts of destroyed pieces, broken ice and
// booster effects for a short while on their cells, the flights across the board, and it feeds the score and the
// limit to the in-level display, and it moves the board's scene objects (`BoardObjects`) when it has them. A front end
// draws the board, then these, every frame it shows. Main thread.

#include "match3/play/BoardObjects.h"
#include "match3/play/GameUi.h"
#include "match3/scene/BoardPresenter.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class PlayPresenter final : public BoardPresenter {
public:
    // How long a burst stays on its cell, in game seconds (long enough to be seen between two frames).
    static constexpr double kBurstSeconds = 0.35;

    struct Burst {
        int cell = -1;
        std::string what; // "destroy", "ice", or the effect pool's name
        double until = 0.0;
    };

    // `cellOf` maps a world position back to a cell (-1 off the board); `ui` may be null.
    PlayPresenter(GameUi* ui, std::vector<plat::Vector3> cellPositions);

    void PieceDestroyed(const Piece& piece, int cell, bool withEffect) override;
    void IceBroken(int cell) override;
    void Effect(std::string_view pool, plat::Vector3 at) override;
    void Flight(std::string_view what, plat::Vector3 from, plat::Vector3 to, float duration) override;
    void ScoreChanged(int score) override;
    void LimitChanged(std::string_view text) override;
    // The award banner; also opened and hidden as its panel when the presenter shows panels.
    void AwardBanner(bool shown) override;
    // Whether the level's panels open through the panel manager (a front end with the screen templates).
    void SetPanels(bool on) { m_panels = on; }
    void PieceMoved(const Piece& piece, int cell, plat::Vector3 to, float duration) override;
    void PieceFell(const Piece& piece, int cell, plat::Vector3 to, float duration) override;
    // The combination animations and the colour-bomb lines as objects of the board.
    void ComboAnimation(int resId, plat::Vector3 at, const Piece& booster) override;
    void LinesDone() override;
    void PiecePlaced(const Piece& piece, int cell, plat::Vector3 from, plat::Vector3 to, float duration) override;
    void SortingOrder(const Piece& piece, int order) override;
    // Kept for the front ends, and shown on the pieces' objects when the presenter knows the board.
    void Previews(const std::vector<int8_t>& cells) override;
    void Trigger(const Piece& piece, std::string_view trigger) override;
    // The board whose pieces the previews are shown on (the scene's; not owned).
    void SetBoardSource(std::function<const Board*()> board) { m_board = std::move(board); }

    // The scene objects of the board (pieces, covers, bursts from their pools); none when null. Not owned.
    void SetObjects(BoardObjects* objects) { m_objects = objects; }

    // The bursts still showing at game time `now` (older ones are dropped).
    const std::vector<Burst>& Bursts(double now);
    void SetCellPositions(std::vector<plat::Vector3> positions) { m_positions = std::move(positions); }
    int CellAt(plat::Vector3 at) const;

    bool awardBanner = false;
    // Per cell the booster a tap on its group would leave, or -1: what the board last previewed.
    std::vector<int8_t> previews;
    int changes = 0; // grows with every call, so a front end knows when to draw again

private:
    void AddBurst(int cell, std::string what, double seconds = kBurstSeconds);

    GameUi* m_ui;
    BoardObjects* m_objects = nullptr;
    std::function<const Board*()> m_board;
    bool m_panels = false;
    std::vector<plat::Vector3> m_positions;
    std::vector<Burst> m_bursts;
};

} // namespace game
