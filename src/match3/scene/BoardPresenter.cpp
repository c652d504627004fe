/*
 * Turns presenter calls into a flat list of records that tests can query. An override goes through
 * Add, which appends a record stamped with the current game time, and then fills in the fields
 * that suit its call. Fields it leaves alone keep their defaults, so a cell of -1 means that no
 * cell was recorded. World positions are dropped on the way. Of and First read the list back by
 * method name.
 */
#include "match3/scene/BoardPresenter.h"

#include "platform/engine/Time.h"

namespace game {

// The returned reference points into the growing vector, so it holds only until the next Add;
// callers fill it in at once.
PresenterCall& RecordingBoardPresenter::Add(std::string_view what) {
    PresenterCall& c = calls.emplace_back();
    c.time = plat::Time::time();
    c.what = std::string(what);
    return c;
}

void RecordingBoardPresenter::PiecePlaced(const Piece& piece, int cell, plat::Vector3, plat::Vector3, float duration) {
    auto& c = Add("PiecePlaced");
    c.piece = piece.id, c.cell = cell, c.duration = duration, c.value = piece.type;
}
// Falls land here too: PieceFell is not overridden, and its base version forwards to PieceMoved.
void RecordingBoardPresenter::PieceMoved(const Piece& piece, int cell, plat::Vector3, float duration) {
    auto& c = Add("PieceMoved");
    c.piece = piece.id, c.cell = cell, c.duration = duration;
}
void RecordingBoardPresenter::PieceDestroyed(const Piece& piece, int cell, bool withEffect) {
    auto& c = Add("PieceDestroyed");
    c.piece = piece.id, c.cell = cell, c.value = withEffect ? 1 : 0;
}
void RecordingBoardPresenter::IceBroken(int cell) {
    Add("IceBroken").cell = cell;
}
void RecordingBoardPresenter::Trigger(const Piece& piece, std::string_view trigger) {
    auto& c = Add("Trigger");
    c.piece = piece.id, c.text = std::string(trigger);
}
void RecordingBoardPresenter::SortingOrder(const Piece& piece, int order) {
    auto& c = Add("SortingOrder");
    c.piece = piece.id, c.value = order;
}
void RecordingBoardPresenter::Effect(std::string_view pool, plat::Vector3) {
    Add("Effect").text = std::string(pool);
}
void RecordingBoardPresenter::Flight(std::string_view what, plat::Vector3, plat::Vector3, float duration) {
    auto& c = Add("Flight");
    c.text = std::string(what), c.duration = duration;
}
void RecordingBoardPresenter::ComboAnimation(int resId, plat::Vector3, const Piece& booster) {
    PresenterCall& c = Add("ComboAnimation");
    c.value = resId;
    c.piece = booster.id;
}
void RecordingBoardPresenter::ScoreChanged(int score) {
    Add("ScoreChanged").value = score;
}
void RecordingBoardPresenter::LimitChanged(std::string_view text) {
    Add("LimitChanged").text = std::string(text);
}
void RecordingBoardPresenter::AwardBanner(bool shown) {
    Add("AwardBanner").value = shown ? 1 : 0;
}
void RecordingBoardPresenter::PropUsed(PropType type, int cell) {
    auto& c = Add("PropUsed");
    c.cell = cell, c.value = static_cast<int>(type);
}
void RecordingBoardPresenter::BasketCollect(const Piece& piece, int cell) {
    auto& c = Add("BasketCollect");
    c.piece = piece.id, c.cell = cell;
}

// Returns copies, so the result stays valid while more calls are recorded.
std::vector<PresenterCall> RecordingBoardPresenter::Of(std::string_view what) const {
    std::vector<PresenterCall> out;
    for (const auto& c : calls)
        if (c.what == what) out.push_back(c);
    return out;
}

// The pointer leads into `calls`, and a later recorded call can move the vector and leave it
// dangling. An empty `text` matches every call of that name.
const PresenterCall* RecordingBoardPresenter::First(std::string_view what, std::string_view text) const {
    for (const auto& c : calls)
        if (c.what == what && (text.empty() || c.text == text)) return &c;
    return nullptr;
}

} // namespace game
