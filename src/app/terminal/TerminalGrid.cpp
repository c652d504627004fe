/*
 * Keeps one frame as a flat row-by-row array of cells, with a list of the text runs written into
 * it beside the array. Write() is the centre: it splits UTF-8 into one string per cell, blanks the
 * runs it lands on, picks readable colours and records its own run; Draw() is the same path with
 * recording off. Fill() and Cover() clear room for popups, and Free() asks the recorded runs
 * whether a spot is open. PlainLines() and Text() turn the cells back into strings. The runs and
 * the cells describe the same frame, so a method that blanks one has to update the other.
 */
#include "app/terminal/TerminalGrid.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

// Both are corners of the colour cube, where PaletteRgb gives exactly (255, 255, 255) and (0, 0,
// 0).
constexpr int kWhite = 231;
constexpr int kBlack = 16;

// The xterm palette: 16 system colours, the 6 x 6 x 6 cube, then 24 greys; components 0 to 255.
std::array<int, 3> PaletteRgb(int index) {
    static constexpr int kSystem[16][3] = {{0, 0, 0},     {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
                                           {0, 0, 238},   {205, 0, 205}, {0, 205, 205}, {229, 229, 229},
                                           {127, 127, 127}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                           {92, 92, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    if (index < 0 || index > 255) return {0, 0, 0};
    if (index < 16) return {kSystem[index][0], kSystem[index][1], kSystem[index][2]};
    if (index < 232) {
        // The cube counts in base 6, red first. Index 208 gives i = 192, so the steps are 5, 2 and
        // 0 and the colour is (255, 135, 0). Step 0 is 0, and the others run from 95 to 255 in
        // steps of 40.
        const int i = index - 16;
        auto level = [](int v) { return v == 0 ? 0 : 55 + 40 * v; };
        return {level(i / 36), level(i / 6 % 6), level(i % 6)};
    }
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
}

// Relative luminance, 0 for black to 1 for white: the sRGB curve is undone per channel before the
// weighted sum.
double Luminance(int index) {
    const auto rgb = PaletteRgb(index);
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb[0]) + 0.7152 * channel(rgb[1]) + 0.0722 * channel(rgb[2]);
}

// The byte count a UTF-8 lead byte announces; 0 for a continuation byte (10xxxxxx) or a byte from
// 0xF8 up, neither of which can start a character.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

} // namespace

// Works in two passes: cut the text at the separators, then pack the pieces greedily. With width 6
// and " | ", the text "a | bb | cc" gives "a | bb" (1 + 3 + 2 = 6) and "cc"; the separator at a
// line break is dropped. An empty separator leaves the whole text as one piece, so it goes
// straight to wrapping by words.
std::vector<std::string> WrapText(std::string_view text, int width, std::string_view separator,
                                  std::string_view indent) {
    auto length = [](std::string_view t) { return static_cast<int>(Utf8Characters(t).size()); };
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        const size_t at = separator.empty() ? std::string_view::npos : text.find(separator, start);
        pieces.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + separator.size();
    }
    std::vector<std::string> lines;
    std::string line;
    auto lead = [&] { return std::string(lines.empty() ? "" : indent); };
    auto flush = [&] {
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
    };
    for (const std::string& piece : pieces) {
        if (!line.empty() && length(line) + length(separator) + length(piece) <= width) {
            line += std::string(separator) + piece;
            continue;
        }
        // The flush has to come before lead(), which adds the indent once `lines` holds something.
        flush();
        if (length(lead()) + length(piece) <= width) {
            line = lead() + piece;
            continue;
        }
        // Too long for a line of its own: word by word.
        for (size_t start = 0; start < piece.size();) {
            size_t end = piece.find(' ', start);
            if (end == std::string::npos) end = piece.size();
            const std::string word = piece.substr(start, end - start);
            start = end + 1;
            // A word wider than the line is kept whole, so such a line can exceed `width`. The
            // last line stays open, and the next piece may still join it.
            if (line.empty())
                line = lead() + word;
            else if (length(line) + 1 + length(word) <= width)
                line += " " + word;
            else {
                flush();
                line = lead() + word;
            }
        }
    }
    flush();
    return lines;
}

std::vector<std::string> Utf8Characters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
        bool whole = n > 0 && i + n <= text.size();
        // The following bytes must all be of the form 10xxxxxx. On a failure the loop moves on by
        // one byte, not by the announced length, so a good character right after a broken one is
        // still found.
        for (size_t k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            out.emplace_back("?");
            ++i;
            continue;
        }
        const char c = text[i];
        // Control characters take a cell but show as a blank.
        out.emplace_back(n == 1 && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? std::string(" ")
                                                                                      : std::string(text.substr(i, n)));
        i += n;
    }
    return out;
}

// Rounds each component to one of six steps and answers a cube index, 16 to 231; values outside 0
// to 1 are clamped. For (1, 0.5, 0) the steps are 5, 3 and 0, giving 16 + 180 + 18 = 214.
int NearestPaletteColour(float r, float g, float b) {
    auto q = [](float v) { return std::clamp(static_cast<int>(std::lround(v * 5.0f)), 0, 5); };
    return 16 + 36 * q(r) + 6 * q(g) + q(b);
}

double ContrastRatio(int fg, int bg) {
    const double a = Luminance(fg < 0 ? kWhite : fg);
    const double b = Luminance(bg < 0 ? kBlack : bg);
    // The lighter colour goes on top, so the order of the arguments does not matter for palette
    // indices. White on black is 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

int ReadableOn(int bg) { return ContrastRatio(kWhite, bg) >= ContrastRatio(kBlack, bg) ? kWhite : kBlack; }

void TerminalGrid::Resize(int columns, int rows) {
    // At least one cell exists after a resize, even for a size of 0 or less. The old content is
    // dropped although the size may be the same.
    m_cols = std::max(1, columns);
    m_rows = std::max(1, rows);
    Clear();
}

// Also empties the list of hidden texts, but leaves the current layer as SetLayer() last set it.
void TerminalGrid::Clear() {
    m_cells.assign(static_cast<size_t>(m_cols * m_rows), GridCell{});
    m_charLayers.assign(m_cells.size(), 0);
    m_texts.clear();
    m_hidden.clear();
}

void TerminalGrid::Fill(int row, int col, int width, int height, int bg, int owner) {
    // The texts the box covers are gone from the frame.
    std::erase_if(m_texts, [&](const GridText& t) {
        return t.row >= row && t.row < row + height && t.col < col + width && t.col + t.width > col;
    });
    for (int r = std::max(0, row); r < std::min(m_rows, row + height); ++r)
        for (int c = std::max(0, col); c < std::min(m_cols, col + width); ++c) {
            GridCell& cell = At(r, c);
            // A board cell under a box is hidden: no click reaches it.
            const int keptOwner = cell.owner >= kBoardOwner ? kNoOwner : cell.owner;
            // The old owner had to be read before this reset, which also drops the character, the
            // colours and the focus mark.
            cell = GridCell{};
            cell.bg = bg;
            cell.owner = owner == kKeep ? keptOwner : owner;
        }
}

void TerminalGrid::Cover(int row, int col, int width, int height) {
    // A lower text that only touches the box is blanked over its full width, also outside the box,
    // so no half word stays readable beside a popup.
    std::erase_if(m_texts, [&](const GridText& t) {
        if (t.layer >= m_layer || t.row < row || t.row >= row + height || t.col >= col + width ||
            t.col + t.width <= col)
            return false;
        for (int c = std::max(0, t.col); c < std::min(m_cols, t.col + t.width); ++c) At(t.row, c).ch = " ";
        return true;
    });
    // The pictures beneath: every character inside the box that a lower layer wrote.
    for (int r = std::max(0, row); r < std::min(m_rows, row + height); ++r)
        for (int c = std::max(0, col); c < std::min(m_cols, col + width); ++c)
            if (m_charLayers[static_cast<size_t>(r * m_cols + c)] < m_layer) At(r, c).ch = " ";
}

int TerminalGrid::Write(int row, int col, std::string_view text, int fg, bool bold, int bg, int owner) {
    if (row < 0 || row >= m_rows) return 0;
    const auto chars = Utf8Characters(text);
    // A text over another hides all of it: no mix of the two is left to read.
    const int from = std::max(0, col), to = std::min(m_cols, col + static_cast<int>(chars.size()));
    // Goes before the new characters are written, because it blanks the old run's cells. A run of
    // a lower layer is simply covered; one of this layer or above is kept in m_hidden for the
    // overlap checks.
    std::erase_if(m_texts, [&](const GridText& t) {
        if (t.row != row || t.col >= to || t.col + t.width <= from) return false;
        for (int c = t.col; c < t.col + t.width; ++c) At(row, c).ch = " ";
        if (t.layer >= m_layer) m_hidden.push_back(t);
        return true;
    });
    int written = 0;
    GridText run;
    run.row = row;
    run.layer = m_layer;
    for (size_t i = 0; i < chars.size(); ++i) {
        const int c = col + static_cast<int>(i);
        if (c < 0) continue;
        if (c >= m_cols) {
            // Only lost characters other than blanks count as cut, so padding that runs over the
            // right edge raises no flag.
            for (size_t j = i; j < chars.size() && !run.cut; ++j) run.cut = chars[j] != " ";
            break;
        }
        GridCell& cell = At(row, c);
        if (bg != kKeep) cell.bg = bg;
        cell.ch = chars[i];
        m_charLayers[static_cast<size_t>(row * m_cols + c)] = m_layer;
        // The colour is picked after the background above is set, since the choice depends on it;
        // one text may so change between white and black along its way.
        cell.fg = fg == kAutoColour ? ReadableOn(cell.bg) : fg;
        cell.bold = bold;
        if (owner != kKeep) cell.owner = owner;
        if (written == 0) {
            run.col = c;
            run.fg = cell.fg;
            run.bg = cell.bg;
        }
        run.text += chars[i];
        ++written;
    }
    run.width = written;
    // Blanks are spacing, not text.
    if (m_recordText && written > 0 && run.text.find_first_not_of(' ') != std::string::npos)
        m_texts.push_back(std::move(run));
    return written;
}

int TerminalGrid::Draw(int row, int col, std::string_view picture, int fg, bool bold, int bg, int owner) {
    // Write() reads this flag when it would record the run. Texts beneath a picture are still
    // blanked and dropped.
    m_recordText = false;
    const int written = Write(row, col, picture, fg, bold, bg, owner);
    m_recordText = true;
    return written;
}

bool TerminalGrid::Free(int row, int col, int width, int gap) const {
    if (row < 0 || row >= m_rows || col < 0 || col + width > m_cols) return false;
    for (int c = col; c < col + width; ++c)
        if (At(row, c).owner >= kBoardOwner) return false;
    // Both ends are widened by `gap`. For 5 cells at column 10 with a gap of 1, a text starting at
    // column 15 is in the way and one starting at 16 is not.
    for (const GridText& t : m_texts)
        if (t.row == row && t.layer >= m_layer && t.col < col + width + gap && t.col + t.width + gap > col) return false;
    return true;
}

void TerminalGrid::Own(int row, int col, int width, int height, int owner) {
    for (int r = std::max(0, row); r < std::min(m_rows, row + height); ++r)
        for (int c = std::max(0, col); c < std::min(m_cols, col + width); ++c) At(r, c).owner = owner;
}

std::vector<std::string> TerminalGrid::PlainLines() const {
    std::vector<std::string> lines;
    for (int r = 0; r < m_rows; ++r) {
        std::string line;
        for (int c = 0; c < m_cols; ++c) line += At(r, c).ch;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string TerminalGrid::Text(bool colour, int rowCount) const {
    std::string out;
    const int rows = rowCount < 0 ? m_rows : std::min(rowCount, m_rows);
    for (int r = 0; r < rows; ++r) {
        if (r > 0) out += "\n";
        if (!colour) {
            std::string line;
            for (int c = 0; c < m_cols; ++c) line += At(r, c).ch;
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line;
            continue;
        }
        int fg = -1, bg = -1;
        bool bold = false;
        // Blanks at the end are cut only where they have no background, as a coloured blank is
        // visible.
        int last = m_cols;
        while (last > 0 && At(r, last - 1).ch == " " && At(r, last - 1).bg < 0) --last;
        for (int c = 0; c < last; ++c) {
            const GridCell& cell = At(r, c);
            if (cell.fg != fg || cell.bg != bg || cell.bold != bold) {
                // Each change starts from a full reset (0), so bold off and the terminal's own
                // colours need no codes of their own. Bold 231 on 236 becomes
                // "0;1;38;5;231;48;5;236".
                out += "\x1b[0";
                if (cell.bold) out += ";1";
                if (cell.fg >= 0) out += fmt::format(";38;5;{}", cell.fg);
                if (cell.bg >= 0) out += fmt::format(";48;5;{}", cell.bg);
                out += "m";
                fg = cell.fg;
                bg = cell.bg;
                bold = cell.bold;
            }
            out += cell.ch;
        }
        // Ends the row in the state the next one assumes, and keeps a background from running on
        // past the line.
        if (fg >= 0 || bg >= 0 || bold) out += "\x1b[0m";
    }
    return out;
}

} // namespace game
