/*
 * Turns a level's layout into a list of background sprites, then into scene objects. A mark of
 * playable cells feeds both the ground tiles and the frame. Cells outside the board count as not
 * playable, so the outer rim and inner holes go through the same neighbour tests. Each piece
 * carries its cell index, which later picks its position.
 */
#include "match3/play/BoardFrame.h"

#include "framework/SpriteManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"

namespace game {

namespace {
constexpr const char* kLayer = "Game";

// Pads to two digits: 3 gives a name ending in "_03", 12 one ending in "_12".
std::string Frame(int n) {
    return std::string("ui_CheckerBoardBtmFramp_") + (n < 10 ? "0" : "") + std::to_string(n);
}
} // namespace

std::vector<bool> ChessMark(const Level& level) {
    std::vector<bool> mark(static_cast<size_t>(std::max(0, level.CellCount())), true);
    for (int i = 0; i < level.CellCount(); ++i) {
        const LevelTile t = level.Tile(i);
        mark[static_cast<size_t>(i)] = !(t.kind == TileKind::BlockTile && t.Block() == BlockType::Empty);
    }
    return mark;
}

bool CheckExistenceChess(const std::vector<bool>& mark, int width, int height, int row, int col) {
    if (row < 0 || col < 0 || row >= height || col >= width) return false;
    const size_t i = static_cast<size_t>(col + row * width);
    // A mark shorter than width * height reads as not playable past its end.
    return i < mark.size() && mark[i];
}

bool CheckExistenceChess(const std::vector<bool>& mark, int width, int height, int row, int col, AroundDir dir) {
    const int d = static_cast<int>(dir);
    // The direction is an index into the 3 x 3 block around the cell, read row by row: 0 is (row -
    // 1, col - 1), 4 the cell itself, 5 is (row, col + 1).
    return CheckExistenceChess(mark, width, height, row + d / 3 - 1, col + d % 3 - 1);
}

std::vector<FramePiece> CreateBackgroundTiles(const Level& level) {
    std::vector<FramePiece> out;
    const auto mark = ChessMark(level);
    for (int i = 0; i < level.CellCount(); ++i)
        if (mark[static_cast<size_t>(i)]) out.push_back({i, "land_01", "BackGround", -5, true});
    return out;
}

std::vector<FramePiece> CreateBackgroundFrame(const Level& level) {
    const int w = level.width;
    const int h = level.height;
    const auto mark = ChessMark(level);
    auto E = [&](int r, int c) { return CheckExistenceChess(mark, w, h, r, c); };
    std::vector<FramePiece> out;
    auto add = [&](int r, int c, int sprite, const char* name, int order) {
        out.push_back({c + r * w, Frame(sprite), name, order, false});
    };
    // Pieces facing row r + 1 sort at h + 1, above the negative orders of the other frame pieces;
    // a board of 9 rows gives 10.
    const int top = h + 1;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            if (E(r, c)) {
                // An outer corner needs both adjoining sides open. A playable cell with no
                // playable neighbour passes all four tests and gets 1, 3, 6 and 8.
                if (!E(r - 1, c) && !E(r, c - 1)) add(r, c, 1, "BackgroundFrame", -1);
                if (!E(r - 1, c) && !E(r, c + 1)) add(r, c, 3, "BackgroundFrame", -1);
                if (!E(r + 1, c) && !E(r, c - 1)) add(r, c, 6, "BackgroundFrame", top);
                if (!E(r + 1, c) && !E(r, c + 1)) add(r, c, 8, "BackgroundFrame", top);
            } else {
                // An unplayable cell gets an inner corner wherever two adjoining sides are
                // playable, so a one-cell hole gets all four. Looping inside the board is enough:
                // a cell beyond the rim never has two such neighbours.
                if (E(r - 1, c) && E(r, c - 1)) add(r, c, 12, "Background", top);
                if (E(r - 1, c) && E(r, c + 1)) add(r, c, 11, "Background", top);
                if (E(r + 1, c) && E(r, c - 1)) add(r, c, 10, "Background", -1);
                if (E(r + 1, c) && E(r, c + 1)) add(r, c, 9, "Background", -1);
            }
        }
    }
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            // An edge sprite belongs to a pair of playable cells and is stored on the one with the
            // lower column. Three cells in a row give two pairs, and the last column never starts
            // one.
            if (!E(r, c) || !E(r, c + 1)) continue;
            if (!E(r - 1, c) && !E(r - 1, c + 1)) add(r, c, 2, "BackgroundFrame", -4);
            if (!E(r + 1, c) && !E(r + 1, c + 1)) add(r, c, 7, "BackgroundFrame", top);
        }
    }
    for (int c = 0; c < w; ++c) {
        for (int r = 0; r < h; ++r) {
            if (!E(r, c) || !E(r + 1, c)) continue;
            // A side is drawn only where it is open beside both cells of the pair; if one is
            // closed, the corner pass covers the step.
            if (!E(r, c - 1) && !E(r + 1, c - 1)) add(r, c, 4, "BackgroundFrame", -1);
            if (!E(r, c + 1) && !E(r + 1, c + 1)) add(r, c, 5, "BackgroundFrame", -1);
        }
    }
    return out;
}

std::vector<FramePiece> FramePieces(const Level& level) {
    auto out = CreateBackgroundTiles(level);
    auto frame = CreateBackgroundFrame(level);
    out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

void CreateBackground(plat::Transform* parent, const Level& level, const std::vector<plat::Vector3>& positions) {
    auto* tiles = plat::GameObject::Create("BackgroundTiles", parent);
    auto* frames = plat::GameObject::Create("BackgroundFrames", parent);
    for (const FramePiece& p : FramePieces(level)) {
        // A piece whose cell has no position is left out, so a short `positions` list gives a
        // partial background.
        if (p.cell < 0 || static_cast<size_t>(p.cell) >= positions.size()) continue;
        auto* object = plat::GameObject::Create(p.name, (p.ground ? tiles : frames)->transform());
        object->transform()->SetPosition(positions[static_cast<size_t>(p.cell)]);
        auto* renderer = object->AddComponent<plat::SpriteRenderer>();
        renderer->SetSortingLayerName(kLayer);
        renderer->SetSortingOrder(p.order);
        // An atlas without the sprite leaves the object without art (the sprite manager logs it).
        renderer->SetSprite(SpriteManager::instance().GetSprite(p.sprite));
    }
}

} // namespace game
