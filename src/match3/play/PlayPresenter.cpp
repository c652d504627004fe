/*
 * Turns the scene's calls into motions of the board objects, short-lived bursts pinned to cells,
 * and score and limit text on the display. The objects and the display are optional, and a call
 * carries on without whichever is null. Every call from the scene except SortingOrder and Trigger
 * raises `changes`, either directly or through AddBurst. Bursts carry an end time in game seconds
 * and are cleared out only when Bursts is asked for them.
 */
#include "match3/play/PlayPresenter.h"

#include "match3/core/BoosterCycle.h"
#include "match3/panels/BoosterAwardPopupView.h"

#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

namespace game {

PlayPresenter::PlayPresenter(GameUi* ui, std::vector<plat::Vector3> cellPositions)
    : m_ui(ui), m_positions(std::move(cellPositions)) {}

// Counts the change before testing the cell, so an effect off the board still asks for a redraw
// although it leaves no burst. A burst added at 10.0 with the default 0.35 seconds ends at 10.35.
void PlayPresenter::AddBurst(int cell, std::string what, double seconds) {
    ++changes;
    if (cell < 0) return;
    m_bursts.push_back({cell, std::move(what), plat::Time::time() + seconds});
}

void PlayPresenter::PiecePlaced(const Piece& piece, int, plat::Vector3 from, plat::Vector3 to, float duration) {
    ++changes;
    if (m_objects) m_objects->PiecePlaced(piece, from, to, duration);
}

void PlayPresenter::PieceMoved(const Piece& piece, int, plat::Vector3 to, float duration) {
    ++changes;
    if (m_objects) m_objects->PieceMoved(piece, to, duration);
}

void PlayPresenter::PieceFell(const Piece& piece, int, plat::Vector3 to, float duration) {
    ++changes;
    if (m_objects) m_objects->PieceFell(piece, to, duration);
}

// The burst lasts as long as the animation but not less than kBurstSeconds: 0.2 seconds becomes
// 0.35, while 1.5 stays 1.5.
void PlayPresenter::ComboAnimation(int resId, plat::Vector3 at, const Piece& booster) {
    if (m_objects) m_objects->ComboAnimation(resId, booster, at);
    AddBurst(CellAt(at), "combo" + std::to_string(resId),
             std::max(static_cast<double>(ComboAnimationSeconds(resId)), kBurstSeconds));
}

void PlayPresenter::LinesDone() {
    ++changes;
    if (m_objects) m_objects->LinesDone();
}

void PlayPresenter::SortingOrder(const Piece& piece, int order) {
    if (m_objects) m_objects->SortingOrder(piece, order);
}

void PlayPresenter::PieceDestroyed(const Piece& piece, int cell, bool withEffect) {
    if (m_objects) {
        // A cell without a known position bursts at the origin, which keeps the index inside the
        // vector.
        m_objects->PieceDestroyed(piece, withEffect);
        if (withEffect)
            m_objects->PieceBurst(piece, cell >= 0 && static_cast<size_t>(cell) < m_positions.size()
                                             ? m_positions[static_cast<size_t>(cell)]
                                             : plat::Vector3{});
    }
    if (withEffect)
        AddBurst(cell, "destroy");
    else
        ++changes;
}

void PlayPresenter::IceBroken(int cell) {
    // The cover object goes with the ice (back to its pool, with its burst).
    if (m_objects) m_objects->IceBroken(cell);
    AddBurst(cell, "ice");
}

void PlayPresenter::Effect(std::string_view pool, plat::Vector3 at) {
    // The booster effects name the board's burst pools.
    if (m_objects) m_objects->Burst(pool, at);
    AddBurst(CellAt(at), std::string(pool));
}

// Two names have board objects of their own; any other flight shows only as a burst. The burst
// sits on the landing cell from the moment the flight begins, not from its arrival.
void PlayPresenter::Flight(std::string_view what, plat::Vector3 from, plat::Vector3 to, float duration) {
    if (m_objects && what == "AwardBoostersFx") m_objects->AwardTrail(from, to, duration);
    if (m_objects && what == "colorBombLine") m_objects->ColorBombLine(from, to);
    AddBurst(CellAt(to), std::string(what), std::max(static_cast<double>(duration), kBurstSeconds));
}

void PlayPresenter::Previews(const std::vector<int8_t>& cells) {
    previews = cells;
    ++changes;
    // The source itself can return null once the scene is gone, so both the function and its
    // result are tested.
    if (m_objects && m_board)
        if (const Board* board = m_board()) m_objects->ShowPreviews(*board, cells);
}

void PlayPresenter::Trigger(const Piece& piece, std::string_view trigger) {
    if (m_objects) m_objects->Trigger(piece, trigger);
}

void PlayPresenter::ScoreChanged(int score) {
    ++changes;
    if (m_ui) m_ui->SetScore(score);
}

void PlayPresenter::LimitChanged(std::string_view text) {
    ++changes;
    if (m_ui) m_ui->SetLimit(text);
}

// `now` has to be on the clock AddBurst uses, plat::Time::time(). A burst ending exactly at `now`
// is dropped. The result refers to the live list, so later calls change it.
const std::vector<PlayPresenter::Burst>& PlayPresenter::Bursts(double now) {
    std::erase_if(m_bursts, [now](const Burst& b) { return b.until <= now; });
    return m_bursts;
}

// Takes the nearest cell by squared distance in x and y; z is ignored and a tie goes to the lower
// index. The limit 0.36 is therefore a radius of 0.6: an offset of 0.5 and 0.3 gives 0.34 and
// belongs to the cell, while 0.5 and 0.4 gives 0.41 and yields -1.
int PlayPresenter::CellAt(plat::Vector3 at) const {
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < m_positions.size(); ++i) {
        const float dx = m_positions[i].x - at.x;
        const float dy = m_positions[i].y - at.y;
        const float d = dx * dx + dy * dy;
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    // Only a point within a cell's half size belongs to it (an effect over the frame belongs to none).
    return best >= 0 && bestDistance <= 0.36f ? best : -1;
}

void PlayPresenter::AwardBanner(bool shown) {
    // Kept even without panels, so a front end that draws the banner itself can read it.
    awardBanner = shown;
    ++changes;
    if (!m_panels) return;
    if (shown) {
        BoosterAwardPopupView::CreateView();
    } else {
        BoosterAwardPopupView::HideView();
    }
}

} // namespace game
