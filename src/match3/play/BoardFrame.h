#pragma once
// BoardFrame: the ground tiles under the playable cells and the frame that outlines the playing field, holes
// included. The sprite choice is a pure function of the layout (`FramePieces`); `CreateBackground` puts those
// sprites into the scene under "BackgroundTiles" and "BackgroundFrames". Built once per scene; a restart of the
// same level keeps it.

#include "match3/core/Level.h"

#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace plat {
class Transform;
}

namespace game {

// One sprite of the background: placed at its cell's centre on the layer "Game".
struct FramePiece {
    int cell = 0;
    std::string sprite;
    std::string name; // "BackGround", "BackgroundFrame" or "Background"
    int order = 0;
    bool ground = false; // a ground tile (under "BackgroundTiles"); else a frame sprite
    bool operator==(const FramePiece&) const = default;
};

// True for a playable cell: every cell except a `BlockTile` of type `Empty`.
std::vector<bool> ChessMark(const Level& level);
// The playable test for a neighbour that may lie outside the board.
bool CheckExistenceChess(const std::vector<bool>& mark, int width, int height, int row, int col);
// The same test for the neighbour of (row, col) in a direction.
bool CheckExistenceChess(const std::vector<bool>& mark, int width, int height, int row, int col, AroundDir dir);
// The ground tiles, in cell order.
std::vector<FramePiece> CreateBackgroundTiles(const Level& level);
// The frame sprites in their three passes: corners (rows outer), horizontal edges, vertical edges (columns outer).
std::vector<FramePiece> CreateBackgroundFrame(const Level& level);
// Both, ground tiles first.
std::vector<FramePiece> FramePieces(const Level& level);

// Creates the sprite objects under two new parents below `parent`, at `positions` (one per cell).
void CreateBackground(plat::Transform* parent, const Level& level, const std::vector<plat::Vector3>& positions);

} // namespace game
