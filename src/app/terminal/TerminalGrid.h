#pragma once
// TerminalGrid: one frame of the terminal front end as a grid of cells: a character, its colours, bold, and what
// owns the cell (a control of the screens or a board cell), so a click finds what it lands on from the cell
// alone. The screens and the board both draw into it; ncurses or a text stream shows it; tests read it without a
// terminal. Every text written is also kept as a run, for checks of overlaps and of contrast.
//
// Colours are indices of the 256-colour palette; -1 is the terminal's own colour. A text written without a colour
// of its own takes white or black, whichever reads better on the background beneath each of its cells.

#include <string>
#include <string_view>
#include <vector>

namespace game {

struct GridCell {
    std::string ch = " "; // one UTF-8 character
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool marked = false; // the focus: shown reversed where colours cannot show it
    int owner = -1;
    bool operator==(const GridCell&) const = default;
};

// A text as it was written: where, in which colours (the first cell's), and its characters.
struct GridText {
    int row = 0;
    int col = 0;
    int width = 0;
    int fg = -1;
    int bg = -1;
    int layer = 0; // the grid's layer when it was written
    std::string text;
    bool cut = false; // the grid's edge cut off some of it
};

class TerminalGrid {
public:
    static constexpr int kNoOwner = -1;
    // Board cell n is owned by kBoardOwner + n; controls own 0 up to kBoardOwner - 1.
    static constexpr int kBoardOwner = 1 << 20;
    static constexpr int kAutoColour = -2; // a text's colour: the readable one over each cell
    static constexpr int kKeep = -3;       // a text's background or owner: what the cell has

    void Resize(int columns, int rows);
    // Empties every cell and forgets the texts.
    void Clear();
    int columns() const { return m_cols; }
    int rows() const { return m_rows; }
    bool Inside(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < m_cols; }
    const GridCell& At(int row, int col) const { return m_cells[static_cast<size_t>(row * m_cols + col)]; }
    // The same size and the same cells (the texts kept for checks are not compared).
    bool SameCells(const TerminalGrid& other) const {
        return m_cols == other.m_cols && m_rows == other.m_rows && m_cells == other.m_cells;
    }
    GridCell& At(int row, int col) { return m_cells[static_cast<size_t>(row * m_cols + col)]; }

    // Paints a box (clipped to the grid): blank cells of background `bg`, owned by `owner` unless kKeep; the
    // texts under it are forgotten.
    void Fill(int row, int col, int width, int height, int bg, int owner = kKeep);
    // A see-through layer over a box: the texts of lower layers under it are blanked and forgotten, and so are
    // the characters of their pictures (a board's frame, its pieces) inside the box, while the cells keep their
    // colours and owners.
    void Cover(int row, int col, int width, int height);
    // Writes UTF-8 text from (row, col), one cell per character, clipped; answers the cells written.
    int Write(int row, int col, std::string_view text, int fg = kAutoColour, bool bold = false, int bg = kKeep,
              int owner = kKeep);
    // Writes a picture made of characters (a board piece, a frame): like Write, but kept as no text.
    int Draw(int row, int col, std::string_view picture, int fg, bool bold = false, int bg = kKeep,
             int owner = kKeep);
    // Sets the owner of a box of cells.
    void Own(int row, int col, int width, int height, int owner);
    // The layer the next texts are written in (a popup's is above the screen beneath). A text over a text of a
    // lower layer covers it; over one of its own layer or above, it hides it, and the hidden one is kept.
    void SetLayer(int layer) { m_layer = layer; }
    // Whether a text of `width` cells at (row, col) fits on the grid, hides no text (leaving `gap` blank cells on
    // either side of the texts of its layer and above) and covers no board cell.
    bool Free(int row, int col, int width, int gap = 0) const;

    const std::vector<GridText>& texts() const { return m_texts; }
    // The texts hidden by a later text or picture of their layer or below, this frame.
    const std::vector<GridText>& hidden() const { return m_hidden; }
    // The characters of each row, trailing blanks cut.
    std::vector<std::string> PlainLines() const;
    // The first `rowCount` rows (all when -1) joined by "\n" (none after the last), trailing blanks cut, with SGR
    // colour codes when `colour`.
    std::string Text(bool colour, int rowCount = -1) const;

private:
    int m_cols = 0;
    int m_rows = 0;
    std::vector<GridCell> m_cells;
    std::vector<GridText> m_texts;
    std::vector<GridText> m_hidden;
    std::vector<int> m_charLayers; // per cell, the layer whose text or picture wrote its character
    int m_layer = 0;
    bool m_recordText = true; // off while a picture is drawn
};

// The characters of a UTF-8 text (a broken sequence counts as one "?").
std::vector<std::string> Utf8Characters(std::string_view text);
// `text` in lines of at most `width` characters: its pieces (the parts between `separator`s) joined by the
// separator while they fit, a piece too long for a line broken at its spaces, every line after the first opened
// by `indent`. One line when it all fits.
std::vector<std::string> WrapText(std::string_view text, int width, std::string_view separator,
                                  std::string_view indent = "");
// The palette colour nearest to a colour of components 0 to 1.
int NearestPaletteColour(float r, float g, float b);
// The contrast ratio of two palette colours by the WCAG formula (1 to 21); -1 reads as white for a text, black
// for a background.
double ContrastRatio(int fg, int bg);
// White or black, whichever contrasts more with `bg` (at least 4.5:1 on every palette colour).
int ReadableOn(int bg);

} // namespace game
