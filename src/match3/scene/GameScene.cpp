/*
 * Runs one level on screen by joining the rules (GameCore and RuleSteps), the player's input and
 * the presenter. A tap is turned into a cell and handed to the rule steps, whose waits sit on
 * their own clock; ArmPump and Pump drive that clock from game time. The steps call back into the
 * scene as their view, and Present plays the changes gathered in m_log to the presenter and
 * empties it. Setup has to come before Start, which builds the board through ResetLevelData and
 * starts the game. Flags such as playAnimation and inUseProp hold input back meanwhile.
 */
#include "match3/scene/GameScene.h"

#include "framework/AppConst.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/ResourceManager.h"
#include "framework/ports/AnalyticsPort.h"
#include "match3/core/Delays.h"
#include "match3/data/GameContext.h"

#include "platform/engine/Physics2D.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/sys/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

using plat::Vector3;
using plat::WaitForSeconds;

namespace {

// Analytics events of the prop buttons, by prop type.
constexpr const char* kPropClickEvents[kPropTypeCount] = {"click_gameview_shovelbtn", "click_gameview_rankbtn",
                                                          "click_gameview_lawnmowerlbtn", "click_gameview_basketlbtn"};

// Draw order of a group piece sliding into its new booster.
constexpr int kMergeSortingOrder = 20;

} // namespace

GameScene::~GameScene() {
    // The steps' flows hold the scene as their view: they go first.
    m_steps.reset();
}

// ---- 1. Setup and life ---------------------------------------------------------------------------------------

void GameScene::Setup(Level level, GameConfiguration config, bool isReward, plat::RandomSource& random) {
    // The old steps work on the old core, which the next line replaces, so they have to go first.
    m_steps.reset();
    m_core = std::make_unique<GameCore>(std::move(level), std::move(config), isReward, random);
    m_steps = std::make_unique<RuleSteps>(*m_core, static_cast<StepView*>(this));
    m_steps->SetLog(m_log);
    m_setUp = true;
}

void GameScene::Start() {
    if (!m_setUp) {
        plat::Log::Error("GameScene started without a level; the board stays empty");
        return;
    }
    // A camera assigned beforehand wins; the main camera is only the fallback.
    if (!mainCamera) mainCamera = plat::Camera::main();
    // Without a panel from outside, bare canvas groups are built in the state a finished fade-out
    // leaves: transparent and letting touches through.
    if (!ingameBoosterPanel) {
        auto* panel = plat::GameObject::Create("ingameBoosterPanel", transform());
        ingameBoosterPanel = panel->AddComponent<plat::CanvasGroup>();
        auto* text = plat::GameObject::Create("ingameBoosterText", panel->transform());
        ingameBoosterText = text->AddComponent<plat::CanvasGroup>();
        ingameBoosterPanel->SetAlpha(0.0f);
        ingameBoosterPanel->SetBlocksRaycasts(false);
        ingameBoosterText->SetAlpha(0.0f);
    }
    ResetLevelData();
}

void GameScene::ResetLevelData() {
    if (!m_core) return;
    // A rebuilt board leaves every routine of the previous one behind.
    StopAllCoroutines();
    // Steps still waiting on the clock belong to the old board and would otherwise run on the new
    // one.
    m_steps->Clock().Clear();
    ApplyWaits();
    // The routines and steps that would have lowered these flags have just been dropped, so they
    // are lowered here; left up, they would keep Update from taking taps.
    playAnimation = playEliminateAnimation = false;
    propMode = inUseProp = false;
    currentPropButton.reset();

    const Level& level = m_core->GetLevel();
    const int width = level.width;
    const int height = level.height;
    const float stepX = settings.blockWidth + settings.horizontalSpacing;
    const float stepY = settings.blockHeight + settings.verticalSpacing;
    m_tilePositions.clear();
    m_tilePositions.reserve(static_cast<size_t>(width * height));
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            // Centres the board on x = 0 with row 0 at the top. With a step of 1, a width of 3
            // puts the columns at -1, 0 and 1, and a height of 2 puts the rows at 0.5 and -0.5
            // around levelLocation.y. The entries run row by row, so a cell's index is col + row *
            // width, which CellAt relies on.
            const float x = stepX * static_cast<float>(col) - stepX * static_cast<float>(width - 1) / 2.0f;
            const float y =
                -stepY * static_cast<float>(row) + stepY * static_cast<float>(height - 1) / 2.0f + levelLocation.y;
            m_tilePositions.emplace_back(x, y, 0.0f);
        }
    }

    // Changes left over from the old board must not be shown on the new one. The tile positions
    // have to be filled by now, since Present looks up every spawned piece in them.
    m_log.clear();
    m_core->ResetLevelData(m_log);
    m_presenter->LimitChanged("");
    m_presenter->ScoreChanged(m_core->GetGameState().score);
    Present();
    BuildHitArea();

    if (auto* cam = mainCamera.Get()) {
        constexpr float ppu = static_cast<float>(AppConst::PixelsPerUnit);
        // Guards the divisions below against an aspect of zero.
        const float aspect = cam->aspect() > 0.0f ? cam->aspect() : 1.0f;
        if (plat::Screen::height() > plat::Screen::width()) {
            // An orthographic size is half the visible height, so dividing by twice the aspect
            // makes the bracket the visible width. Ten columns at an aspect of 0.5 give (8 + 100 /
            // ppu) / 1, which shows 8 units plus the margin across.
            const float size = (static_cast<float>(width) * 0.8f + 100.0f / ppu) / (2.0f * aspect);
            cam->SetOrthographicSize(size);
            plat::Log::Info("---size - " + std::to_string(size));
        } else {
            cam->SetOrthographicSize((static_cast<float>(height) * 1.6f + 300.0f / ppu) / (2.0f * aspect));
        }
    }
    CheckMergeTips();
    StartGame();
}

// Needs a board that is already built and shown, as the start boosters are placed on its pieces.
void GameScene::StartGame() {
    m_core->StartGame();
    UpdateLimitText();
    if (m_core->GetLevel().limitType == LimitType::Time) m_countdown = StartCoroutine(StartCountdown());
    if (ports.goalUi) ports.goalUi->SetGoals(m_core->GetLevel().goals);
    // Flags handed to the scene take precedence over those of the shared game context.
    LevelFlowFlags& flags = flowFlags ? *flowFlags : GameContext::Current().flags;
    if (flags.StartGameWithBooster) StartGameWithBooster();
}

// Puts a rocket, a dynamite and a colour bomb on random cells. The flag is lowered first, so a
// later restart of the level does not hand them out again unless it is raised anew. When no cell
// can be found for one booster, that one is skipped and the next is still tried.
void GameScene::StartGameWithBooster() {
    (flowFlags ? *flowFlags : GameContext::Current().flags).StartGameWithBooster = false;
    // The scene draws from the core's own generator, so adding, dropping or reordering a draw here
    // changes the results that follow for the same seed.
    plat::RandomSource& random = m_core->Rng();
    const auto& colours = m_core->GetLevel().availableColors;
    // Drawn in this order: the rocket's direction, its cell, the dynamite's cell, the bomb's colour, its cell.
    const BoosterType rocket = random.Range(0, 2) == 0 ? BoosterType::HorizontalBomb : BoosterType::VerticalBomb;
    if (const auto cell = m_core->RandomReturnBlock(m_log)) m_core->CreateBooster(rocket, *cell, m_log);
    if (const auto cell = m_core->RandomReturnBlock(m_log)) m_core->CreateBooster(BoosterType::Dynamite, *cell, m_log);
    if (!colours.empty()) {
        const auto colour = colours[static_cast<size_t>(random.Range(0, static_cast<int>(colours.size())))];
        // The colour bombs are taken to follow ColorBomb in the order of the colours: a colour
        // with value 2 gives ColorBomb + 2. The two enums have to stay in step.
        const auto bomb = static_cast<BoosterType>(static_cast<int>(BoosterType::ColorBomb) + static_cast<int>(colour));
        if (const auto cell = m_core->RandomReturnBlock(m_log)) m_core->CreateBooster(bomb, *cell, m_log);
    }
    Present();
    CheckMergeTips();
}

void GameScene::BuildHitArea() {
    const Level& level = m_core->GetLevel();
    // One collider covers the whole board instead of one per piece. It is made once and only
    // resized and moved on later resets.
    if (!m_hitArea) {
        auto* area = plat::GameObject::Create("BoardHitArea", transform());
        area->SetTag(kBlockTag);
        area->AddComponent<plat::BoxCollider2D>();
        m_hitArea = plat::Ref<plat::GameObject>(area);
    }
    const float stepX = settings.blockWidth + settings.horizontalSpacing;
    const float stepY = settings.blockHeight + settings.verticalSpacing;
    auto* box = m_hitArea->GetComponent<plat::BoxCollider2D>();
    // A full step per cell leaves a rim of half a spacing around the outer blocks. A tap there
    // hits the collider, but CellAt turns it down.
    box->SetSize({stepX * static_cast<float>(level.width), stepY * static_cast<float>(level.height)});
    m_hitArea->transform()->SetPosition({0.0f, levelLocation.y, 0.0f});
}

// Reverses the layout of ResetLevelData: it rounds to the nearest column and row, then rejects
// points in the gap between blocks. With a block width of 1, a spacing of 0.2 and the first centre
// at 0, x = 1.75 gives 1.75 / 1.2 = 1.46 and so column 1; its centre is 1.2, and 0.55 is more than
// half a block, so the result is -1.
int GameScene::CellAt(Vector3 world) const {
    const Level& level = m_core->GetLevel();
    if (m_tilePositions.empty()) return -1;
    const float stepX = settings.blockWidth + settings.horizontalSpacing;
    const float stepY = settings.blockHeight + settings.verticalSpacing;
    const Vector3 first = m_tilePositions.front(); // column 0, row 0
    const float fx = (world.x - first.x) / stepX;
    // The sign is turned round because rows count downwards while world y grows upwards.
    const float fy = (first.y - world.y) / stepY;
    const int col = static_cast<int>(std::lround(fx));
    const int row = static_cast<int>(std::lround(fy));
    if (col < 0 || col >= level.width || row < 0 || row >= level.height) return -1;
    const Vector3 centre = m_tilePositions[static_cast<size_t>(col + row * level.width)];
    if (std::fabs(world.x - centre.x) > settings.blockWidth / 2.0f ||
        std::fabs(world.y - centre.y) > settings.blockHeight / 2.0f)
        return -1;
    return col + row * level.width;
}

// ---- 3. Input ------------------------------------------------------------------------------------------------

void GameScene::Update() {
    // Taps count only in a running game outside the award phase, and the next check holds them
    // back while a move, a prop or a popup is busy. HandlePress tests none of this itself, so a
    // direct call to it skips these checks.
    if (!m_core || !m_core->GameStarted() || m_core->GameFinished() || m_core->CurrentlyAwardingBoosters()) return;
    if (playAnimation || playEliminateAnimation || inUseProp || HasOpenPopup()) return;
    if (!plat::Input::GetMouseButtonDown(0)) return;
    // A press on a UI element belongs to that element and must not also reach the board behind it.
    if (plat::EventSystem::current().IsPointerOverGameObject()) return;
    const int frame = plat::Time::frameCount();
    if (frame == m_lastTapFrame) return; // one tap per frame
    m_lastTapFrame = frame;
    HandlePress(plat::Input::mousePosition());
}

// The way back from a cell to the screen: a press at the returned point lands on the centre of
// that cell. Without a camera, or for a cell outside the board, it gives (-1, -1).
plat::Vector2 GameScene::CellScreenPoint(int cell) const {
    const auto* cam = mainCamera.Get();
    if (!cam || cell < 0 || cell >= static_cast<int>(m_tilePositions.size())) return {-1.0f, -1.0f};
    const Vector3 p = cam->WorldToScreenPoint(m_tilePositions[static_cast<size_t>(cell)]);
    return {p.x, p.y};
}

void GameScene::HandlePress(plat::Vector2 screenPoint) {
    if (!propMode) {
        // Every tap outside prop mode ends the hint (nothing in this game sets one).
        suggestedMatch = false;
        accTime = 0.0f;
    }
    const auto* cam = mainCamera.Get();
    if (!cam) return;
    const Vector3 world = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
    // A ray of zero length asks which collider lies under the point.
    const plat::RaycastHit2D hit = plat::Physics2D::Raycast({world.x, world.y}, {0.0f, 0.0f});
    // Both the tag and the object have to match, so another collider with the same tag is not
    // taken for the board.
    int cell = hit && hit.tag() == kBlockTag && hit.gameObject() == m_hitArea.Get() ? CellAt(world) : -1;
    // A cell without a piece, or a hole, is not a tappable piece.
    const Piece* piece = nullptr;
    // From here on `piece` and `cell` agree: either there is a piece and a valid cell, or the
    // piece is null and the cell is -1.
    if (cell >= 0) {
        const Piece& p = m_core->GetBoard().At(cell);
        if (p && !p.IsBlock(BlockType::Empty))
            piece = &p;
        else
            cell = -1;
    }
    // Iced pieces cannot be tapped, in either mode; prop mode stays on.
    if (cell >= 0 && m_core->GetBoard().Blocker(cell) == BlockerType::Ice) return;

    if (!propMode) {
        if (!piece) return;
        // Until the level guide is complete, the only cell that reacts is the one the guide points
        // to.
        if (ports.guide && !ports.guide->levelGuideComplete() && cell != kGuideCell) return;
        if (piece->booster) {
            m_core->SetCheckCombination(true);
            DestroyBooster(piece->id);
        } else {
            DestroyBlock(cell);
        }
        return;
    }

    // A prop is spent only when a piece was hit. The basket also needs a colour block, because it
    // collects by colour; on another kind of piece nothing is spent, yet prop mode still ends
    // below.
    if (piece && currentPropButton) {
        const PropType type = *currentPropButton;
        if (type != PropType::Basket) {
            CreateProp(type, cell);
            if (ports.propButtons) ports.propButtons->UseProp(type);
        } else if (piece->IsColorBlock()) {
            const Vector3 button =
                ports.propButtons ? ports.propButtons->WorldPosition(type) : Vector3{0.0f, 0.0f, 0.0f};
            CreateBasketProp(cell, piece->Block(), button);
            if (ports.propButtons) ports.propButtons->UseProp(type);
        }
    }
    // While the guide for props is showing, prop mode stays on whatever was tapped; otherwise one
    // tap ends it, even a tap beside the board.
    if (!(ports.guide && ports.guide->GameViewPropGuideActive())) EndPropMode();
}

// ---- Presentation --------------------------------------------------------------------------------------------

void GameScene::Present() {
    // Plays the log in order. Most cases use the piece in the record, but ColumnSorted reads the
    // live board, so the log has to be shown before the board changes again.
    const Board& board = m_core->GetBoard();
    const float stepY = settings.blockHeight + settings.verticalSpacing;
    for (const Change& c : m_log) {
        switch (c.kind) {
        case ChangeKind::Spawned: {
            const Vector3 to = m_tilePositions[static_cast<size_t>(c.to)];
            // A positive value is the number of rows above the top at which the piece starts: with
            // 2 it enters two steps above row 0 of its column and falls from there. The column
            // number serves as the index, since row 0 comes first in the positions.
            if (c.value > 0) {
                const Vector3 top = m_tilePositions[static_cast<size_t>(board.X(c.to))];
                const Vector3 from{top.x, top.y + stepY * static_cast<float>(c.value), 0.0f};
                m_presenter->PiecePlaced(c.piece, c.to, from, to, settings.blockFallSpeed);
            } else {
                // A piece that does not fall in is put straight on its cell, so it gets its draw
                // order here from its row.
                m_presenter->PiecePlaced(c.piece, c.to, to, to, 0.0f);
                m_presenter->SortingOrder(c.piece, board.Y(c.to));
                if (c.piece.booster) m_presenter->Trigger(c.piece, "appear");
            }
            break;
        }
        case ChangeKind::Moved:
            m_presenter->PieceFell(c.piece, c.to, m_tilePositions[static_cast<size_t>(c.to)], settings.blockFallSpeed);
            break;
        case ChangeKind::Destroyed:
        case ChangeKind::Collected:
            m_presenter->PieceDestroyed(c.piece, c.from, true);
            break;
        // These pieces go without an effect, unlike the destroyed and collected ones above.
        case ChangeKind::Removed:
        case ChangeKind::Replaced:
            m_presenter->PieceDestroyed(c.piece, c.from, false);
            break;
        case ChangeKind::IceBroken:
            m_presenter->IceBroken(c.from);
            break;
        case ChangeKind::GoalShown:
            if (ports.goalUi) ports.goalUi->AddGoals(c.piece, c.from, c.value == 1);
            break;
        case ChangeKind::ColumnSorted:
            // For this kind `from` is a column and `to` a row count, not cells: 3 and 5 mean rows
            // 0 to 4 of column 3. Lower rows get higher orders and so are drawn over the rows
            // above them.
            for (int row = 0; row < c.to; ++row) {
                const Piece& p = board.At(board.Index(c.from, row));
                if (p) m_presenter->SortingOrder(p, row);
            }
            break;
        case ChangeKind::Shaken:
            m_presenter->Trigger(c.piece, "shaketips");
            break;
        }
    }
    // Emptied so that the next call does not play the same changes again.
    m_log.clear();
}

void GameScene::CheckMergeTips() {
    m_steps->CheckMergeTips();
}

// Copies the waits into the steps. ResetLevelData runs it for each board, so a setting changed in
// the middle of a level does not reach the steps until it runs again.
void GameScene::ApplyWaits() {
    StepWaits& w = m_steps->waits;
    w.createBoosterMerge = settings.createBoosterMerge;
    w.afterGroupDestroyed = settings.afterGroupDestroyed;
    w.settleBeforeGravity = settings.settleBeforeGravity;
    w.settleAfterGravity = settings.settleAfterGravity;
    w.boosterAfterWaves = settings.boosterAfterWaves;
    w.mergeAniWaitTime = settings.mergeAniWaitTime;
    w.colorBombLineTail = settings.colorBombLineTail;
    w.colorBombLineSpeed = settings.colorBombLineSpeed;
    w.propBeforeScore = settings.propBeforeScore;
    w.awardStart = settings.awardStart;
    w.awardBanner = settings.awardBanner;
    w.awardSettleExtra = settings.awardSettleExtra;
    w.AwardBoosterInterval = settings.AwardBoosterInterval;
    w.AwardBoosterOnceTime = settings.AwardBoosterOnceTime;
}

// ---- 4. Groups -----------------------------------------------------------------------------------------------

bool GameScene::MakeGroupAt(int cell) {
    if (!m_core) return false;
    // Goes to the core directly and not through the steps' clock, so the outcome is on the board
    // and shown when this returns.
    const bool made = m_core->MakeGroupAt(cell, m_log);
    Present();
    CheckMergeTips();
    return made;
}

void GameScene::DestroyBlock(int cell) {
    if (!m_core->GetBoard().At(cell)) return;
    // The steps' clock stands still while nothing is due. Bringing it up to game time first makes
    // the waits of this tap count from now, not from the moment the clock last moved.
    StepsClock().AdvanceTo(plat::Time::time());
    const MoveKind kind = m_steps->Tap(cell);
    // Blocks further taps until the steps call InputFree. Other kinds of move do not raise this
    // flag.
    if (kind == MoveKind::Group) playAnimation = true;
    // Whatever may queue steps has to end with this call, or nothing would wake up to run them.
    ArmPump();
}

// ---- 5. Settle -----------------------------------------------------------------------------------------------

void GameScene::ArmPump() {
    // Keeps a single pump routine, set to wake for the earliest step that is due.
    const auto due = StepsClock().NextDue();
    if (!due) {
        if (m_pump.IsRunning()) StopCoroutine(m_pump);
        return;
    }
    // A pump that wakes early enough is left alone, since it looks up the next due time after each
    // run. If it wakes at 2.0, a new step at 3.0 changes nothing, while one at 1.5 needs the
    // restart below.
    if (m_pump.IsRunning() && m_pumpDue <= *due) return;
    if (m_pump.IsRunning()) StopCoroutine(m_pump);
    m_pumpDue = *due;
    m_pump = StartCoroutine(Pump());
}

plat::Routine GameScene::Pump() {
    // Game time catches up with the steps' clock: each wait of the steps ends on the first frame at or after it.
    constexpr double kSlack = 1e-6;
    for (;;) {
        const auto due = StepsClock().NextDue();
        // The routine ends when nothing is left to do; ArmPump starts a new one for the next move.
        if (!due) co_return;
        // Kept current because ArmPump compares new steps with it.
        m_pumpDue = *due;
        // A step that is already overdue gives a negative difference, which becomes a wait of
        // zero.
        co_await WaitForSeconds(static_cast<float>(std::max(0.0, *due - plat::Time::time())));
        // The wait is a float while the clock counts in doubles, so waking may come a hair short:
        // for a step due at 2.0, waking at 1.9999995 plus the slack gives 2.0000005, and the step
        // runs. The slack can also leave the clock slightly ahead of game time, and the max keeps
        // it from being sent back.
        StepsClock().RunUntil(std::max(plat::Time::time(), StepsClock().Now()) + kSlack);
    }
}

// ---- 6. Boosters ---------------------------------------------------------------------------------------------

void GameScene::DestroyBooster(PieceId booster) {
    StepsClock().AdvanceTo(plat::Time::time());
    // No input flag is raised here: the steps report a firing through BoosterFiring, which raises
    // it.
    m_steps->DestroyBooster(booster);
    ArmPump();
}

// ---- What the rule steps show ----------------------------------------------------------------------------------

void GameScene::Changes(ChangeLog&) {
    // The argument is not needed, because Setup gave the steps m_log as their log and Present
    // reads it from there.
    Present();
}

void GameScene::GroupMerge(const std::vector<int>& group, int cell, float seconds) {
    // The group slides into the tapped cell, drawn over the board, before it goes.
    const Vector3 at = m_tilePositions[static_cast<size_t>(cell)];
    for (const int c : group) {
        const Piece& p = m_core->GetBoard().At(c);
        if (!p) continue;
        // The piece is reported with its own cell, not the target, because only its picture moves
        // here.
        m_presenter->PieceMoved(p, c, at, seconds);
        // Pieces on the board use their row as draw order, so an order of 20 lies above rows 0 to
        // 19.
        m_presenter->SortingOrder(p, kMergeSortingOrder);
        m_presenter->Trigger(p, "merge");
    }
}

void GameScene::Trigger(const Piece& piece, std::string_view trigger) {
    m_presenter->Trigger(piece, trigger);
}

void GameScene::SortingOrder(const Piece& piece, int order) {
    m_presenter->SortingOrder(piece, order);
}

void GameScene::Slide(const Piece& piece, int fromCell, int toCell, float seconds) {
    m_presenter->PieceMoved(piece, fromCell, PositionOf(toCell), seconds);
}

void GameScene::ComboAnimation(int resId, int cell, const Piece& booster) {
    m_presenter->ComboAnimation(resId, PositionOf(cell), booster);
}

void GameScene::Effect(std::string_view pool, int cell) {
    m_presenter->Effect(pool, PositionOf(cell));
}

void GameScene::Line(int fromCell, int toCell, float seconds) {
    m_presenter->Flight("colorBombLine", PositionOf(fromCell), PositionOf(toCell), seconds);
}

void GameScene::LinesDone() {
    m_presenter->LinesDone();
}

void GameScene::ScoreChanged() {
    m_presenter->ScoreChanged(m_core->GetGameState().score);
}

void GameScene::LimitChanged() {
    UpdateLimitText();
}

// Raised by the steps' callback, so it covers boosters that were not tapped themselves as well.
void GameScene::BoosterFiring() {
    playEliminateAnimation = true;
}

// Lowers both flags, whichever of them was raised. inUseProp is separate and waits for PropDone.
void GameScene::InputFree() {
    playAnimation = false;
    playEliminateAnimation = false;
}

// An outcome found by the steps takes the same path as one found by CheckEndGame.
void GameScene::EndChecked(EndOutcome outcome) {
    OnEndOutcome(outcome);
}

void GameScene::Previews(const std::vector<int8_t>& previews) {
    m_previews = previews;
    m_presenter->Previews(m_previews);
}

void GameScene::BasketCollect(const Piece& piece, int cell) {
    // The basket object may already be gone; the presenter is told about the piece either way.
    if (auto* basket = m_basket.Get()) basket->CollectBlock(piece.Block(), PositionOf(cell));
    m_presenter->BasketCollect(piece, cell);
}

void GameScene::AwardBanner(bool shown) {
    m_presenter->AwardBanner(shown);
}

void GameScene::AwardTrail(int cell, float seconds) {
    // The trails start at the limit text and end at the cell that gets the booster.
    m_presenter->Flight("AwardBoostersFx", limitTextPosition, PositionOf(cell), seconds);
}

void GameScene::AwardPhaseEnded() {
    // Opens the popup at once, without the endPopup wait that a win without award boosters goes
    // through.
    OpenWinPopup(m_core->CulGoals());
}

// A cell outside the board gives the origin instead of a read past the end of the positions.
Vector3 GameScene::PositionOf(int cell) const {
    return cell >= 0 && static_cast<size_t>(cell) < m_tilePositions.size() ? m_tilePositions[static_cast<size_t>(cell)]
                                                                           : Vector3{};
}

// ---- 7. Props and overlay ------------------------------------------------------------------------------------

void GameScene::OnSettingsButtonPressed() {
    // With a popup open, the button closes that one instead of putting the settings on top of it.
    if (!currentPopups.empty()) {
        CloseCurrentPopup();
    } else {
        OpenPopup(kInGameSettingsPopup);
    }
}

// With a prop in stock this only enters prop mode; the prop is spent later, when HandlePress finds
// a piece for it. With none left, the panel for getting more opens.
void GameScene::OnPropButtonPressed(PropType type) {
    if (!m_core || inUseProp || m_core->CurrentlyAwardingBoosters()) return;
    if (ports.propButtons && ports.propButtons->Count(type) > 0)
        EnablePropMode(type);
    else if (ports.propButtons)
        ports.propButtons->OpenGetPropPanel(type);
}

void GameScene::EnablePropMode(PropType type) {
    const auto n = static_cast<size_t>(type);
    // The bounds check comes before the array is read, and without an analytics service the click
    // goes uncounted.
    if (auto* analytics = Analytics::Get(); analytics && n < std::size(kPropClickEvents))
        analytics->Track(kPropClickEvents[n]);
    propMode = true;
    currentPropButton = type;
    FadeInInGameBoosterOverlay();
}

// currentPropButton keeps its last value, which does no harm because HandlePress looks at it only
// while propMode is on.
void GameScene::EndPropMode() {
    propMode = false;
    FadeOutInGameBoosterOverlay();
}

void GameScene::FadeInInGameBoosterOverlay() {
    if (ingameBoosterPanel) {
        // Owned by the scene, whose members the callbacks read: the panel may come from outside and outlive it.
        const plat::Ref<plat::Object> owner(this);
        ingameBoosterBgTweenId = plat::Tween::Value(owner, 0.0f, 1.0f, settings.overlayFadeIn,
                                                    [this](float v) {
                                                        if (auto* p = ingameBoosterPanel.Get()) p->SetAlpha(v);
                                                        if (auto* t = ingameBoosterText.Get()) t->SetAlpha(v);
                                                    })
                                     .OnComplete([this] {
                                         // The panel starts to catch touches only when fully
                                         // shown, so during the fade they still pass through.
                                         if (auto* p = ingameBoosterPanel.Get()) p->SetBlocksRaycasts(true);
                                     })
                                     .id();
    }
    // Sent with or without a panel, so listeners can follow prop mode in both cases. The fade-out
    // sends the opposite value.
    EventDispatcher::instance().DispatchEvent(EventNameDef::GAME_VIEW_SHOW_MENU, {std::any(false)});
}

void GameScene::FadeOutInGameBoosterOverlay() {
    // A fade-in still running would write the same alphas as the fade-out, and its completion
    // could make the panel catch touches again.
    plat::Tween::Kill(ingameBoosterBgTweenId);
    if (ingameBoosterPanel) {
        // Owned by the scene, whose members the callbacks read: the panel may come from outside and outlive it.
        const plat::Ref<plat::Object> owner(this);
        m_fadeOutTweenId = plat::Tween::Value(owner, 1.0f, 0.0f, settings.overlayFadeOut,
                                              [this](float v) {
                                                  if (auto* p = ingameBoosterPanel.Get()) p->SetAlpha(v);
                                                  if (auto* t = ingameBoosterText.Get()) t->SetAlpha(v);
                                              })
                               .OnComplete([this] {
                                   if (auto* p = ingameBoosterPanel.Get()) p->SetBlocksRaycasts(false);
                               })
                               .id();
    }
    EventDispatcher::instance().DispatchEvent(EventNameDef::GAME_VIEW_SHOW_MENU, {std::any(true)});
}

// Takes the prop's object from the resources when they have it and otherwise makes an empty one,
// so the rules of a prop work without its artwork.
plat::GameObject* GameScene::MakeProp(PropType type) {
    const int id = GetPropPrefabs(type);
    ResourceManager& resources = ResourceManager::instance();
    plat::GameObject* object = nullptr;
    if (resources.HasItem(id)) object = resources.InstantiateGameObject(id, transform());
    if (!object) object = plat::GameObject::Create(std::string(PropTypeName(type)), transform());
    // An object from the resources may bring its own Prop component; one is added only when it is
    // missing, so there are never two from here.
    auto* prop = object->GetComponent<Prop>();
    if (!prop) {
        switch (type) {
        case PropType::Shovel:
            prop = object->AddComponent<Shovel>();
            break;
        case PropType::Rake:
            prop = object->AddComponent<Rake>();
            break;
        case PropType::LawnMower:
            prop = object->AddComponent<LawnMower>();
            break;
        case PropType::Basket:
            prop = object->AddComponent<Basket>();
            break;
        }
    }
    prop->type = type;
    prop->gameScene = this;
    return object;
}

// Starts the picture of a prop and then, through UseProp, its effect on the board. The two run
// side by side on their own timings: the tween or routine ends in PropDone, while the elimination
// runs on the steps' clock.
void GameScene::CreateProp(PropType type, int cell) {
    const Board& board = m_core->GetBoard();
    if (!board.IsValidCell(cell)) return;
    const int w = board.Width();
    const int h = board.Height();
    const int x = board.X(cell);
    const int y = board.Y(cell);
    auto* prop = MakeProp(type);
    plat::Transform* t = prop->transform();
    const PropTiming timing = TimingOf(type);
    auto pos = [&](int cx, int cy) { return m_tilePositions[static_cast<size_t>(board.Index(cx, cy))]; };
    const plat::Ref<plat::GameObject> ref(prop);
    switch (type) {
    case PropType::Shovel:
        t->SetPosition(pos(x, y));
        // The shovel stays where it is, so a plain timed routine removes it instead of a tween.
        StartCoroutine(PropLifetime(ref, timing.inUse));
        break;
    case PropType::Rake: {
        // The rake goes down its column from 0.5 to 1.5 seconds and leaves the board from 1.5 to
        // 2.5, when PropDone runs. The exit is measured from the top cell, so propExitDistance has
        // to be larger than the column's height, or the rake would turn back.
        const Vector3 top = pos(x, 0);
        t->SetPosition(top);
        plat::Tween::NewSequence()
            .Insert(0.5f, plat::Tween::Move(t, pos(x, h - 1), 1.0f))
            .Insert(1.5f, plat::Tween::Move(t, {top.x, top.y - settings.propExitDistance, top.z}, 1.0f))
            .OnComplete([self = plat::Ref<GameScene>(this), ref] {
                // The scene may be gone when the sequence ends, so it is looked up again here
                // instead of being held by a bare pointer.
                if (auto* scene = self.Get()) scene->PropDone(ref.Get());
            });
        break;
    }
    case PropType::LawnMower: {
        // The mower crosses its row from right to left between 0.2 and 1.2 seconds and is off the
        // board at 2.2. Its exit is measured from the right-hand cell, so the distance has to
        // exceed the row's width.
        const Vector3 right = pos(w - 1, y);
        t->SetPosition(right);
        plat::Tween::NewSequence()
            .Insert(0.2f, plat::Tween::Move(t, pos(0, y), 1.0f))
            .Insert(1.2f, plat::Tween::Move(t, {right.x - settings.propExitDistance, right.y, right.z}, 1.0f))
            .OnComplete([self = plat::Ref<GameScene>(this), ref] {
                if (auto* scene = self.Get()) scene->PropDone(ref.Get());
            });
        break;
    }
    case PropType::Basket:
        break; // through CreateBasketProp
    }
    m_presenter->PropUsed(type, cell);
    UseProp(type, cell, BlockType::Block1, timing.eliminateDelay, timing.startDelay);
}

// The basket rises from below its button in the first second, waits there until 3.0 and is down
// again at 3.8, when PropDone removes it. Unlike the other props it passes on the tapped colour.
void GameScene::CreateBasketProp(int cell, BlockType colour, Vector3 buttonPosition) {
    auto* prop = MakeProp(PropType::Basket);
    // Remembered so that BasketCollect can pass the collected pieces to this basket while it is
    // up.
    m_basket = prop->GetComponent<Basket>();
    plat::Transform* t = prop->transform();
    const Vector3 below{buttonPosition.x, buttonPosition.y - settings.basketDrop, buttonPosition.z};
    t->SetPosition(below);
    const plat::Ref<plat::GameObject> ref(prop);
    plat::Tween::NewSequence()
        .Insert(0.0f, plat::Tween::Move(t, buttonPosition, 1.0f))
        .Insert(3.0f, plat::Tween::Move(t, below, 0.8f))
        .OnComplete([self = plat::Ref<GameScene>(this), ref] {
            if (auto* scene = self.Get()) scene->PropDone(ref.Get());
        });
    m_presenter->PropUsed(PropType::Basket, cell);
    const PropTiming timing = TimingOf(PropType::Basket);
    UseProp(PropType::Basket, cell, colour, timing.eliminateDelay, timing.startDelay);
}

plat::Routine GameScene::PropLifetime(plat::Ref<plat::GameObject> prop, float seconds) {
    co_await WaitForSeconds(seconds);
    PropDone(prop.Get());
}

// Lowers the flag even when the object is already gone; otherwise input would stay blocked.
void GameScene::PropDone(plat::GameObject* prop) {
    inUseProp = false;
    if (prop) plat::Destroy(prop);
}

void GameScene::UseProp(PropType type, int cell, BlockType colour, float eliminateDelay, float startDelay) {
    if (cell < 0) return;
    // Stays up until PropDone, so taps and prop buttons are ignored for as long as the prop's
    // object is at work.
    inUseProp = true;
    StepsClock().AdvanceTo(plat::Time::time());
    m_steps->UseProp(type, cell, colour, eliminateDelay, startDelay);
    ArmPump();
}

// ---- 8. Limits and end of game -------------------------------------------------------------------------------

void GameScene::UpdateScore(int delta) {
    m_core->UpdateScore(delta);
    m_presenter->ScoreChanged(m_core->GetGameState().score);
}

void GameScene::UpdateLimitText() {
    m_presenter->LimitChanged(GameCore::FormatLimit(m_core->GetLevel().limitType, m_core->CurrentLimit()));
}

void GameScene::AddGameStep(int n) {
    m_core->AddGameStep(n);
    UpdateLimitText();
}

plat::Routine GameScene::StartCountdown() {
    for (;;) {
        // True means the countdown is over: the end of the game is checked and the routine stops.
        // Until then the text is refreshed before each wait.
        if (m_core->CountdownStep()) {
            CheckEndGame();
            co_return;
        }
        UpdateLimitText();
        co_await WaitForSeconds(settings.countdownStep);
    }
}

void GameScene::CheckEndGame() {
    OnEndOutcome(m_core->CheckEndGame());
}

// Decides what follows an outcome. An endGame port is asked first, and the usual follow-up runs
// only if it answers Proceed; without a port it always runs. A port that answers otherwise can
// bring it about later through the events registered below.
void GameScene::OnEndOutcome(EndOutcome outcome) {
    // A finished game must not have its time limit counted down further.
    if (m_core->GameFinished() && m_countdown.IsRunning()) StopCoroutine(m_countdown);
    EndGamePort* port = ports.endGame;
    switch (outcome) {
    case EndOutcome::None:
        break;
    case EndOutcome::Won:
        if (!port || port->OnWon(false) == EndStep::Proceed) StartCoroutine(OpenWinPopupAsync());
        break;
    case EndOutcome::WonAwardBoosters:
        // The argument tells the port that award boosters are due; a plain win passes false.
        if (!port || port->OnWon(true) == EndStep::Proceed) AwardBoosters();
        break;
    case EndOutcome::Lost:
        if (!port || port->OnLost() == EndStep::Proceed) StartCoroutine(OpenNoMovesOrTimePopupAsync());
        break;
    }
}

plat::Routine GameScene::OpenWinPopupAsync() {
    // Marks the scene as busy while the routine lives, so IsIdle stays false during the wait.
    Busy busy(m_busy);
    co_await WaitForSeconds(settings.endPopup);
    OpenWinPopup(m_core->CulGoals());
}

void GameScene::OpenWinPopup(const std::vector<CollectBlockGoal>& goals) {
    // The stars are worked out when the popup opens, so points from the award phase count towards
    // them.
    if (ports.endGame) ports.endGame->OpenWinPopup(goals, Stars(m_core->GetLevel(), m_core->GetGameState().score));
}

void GameScene::OpenNoMovesOrTimePopup() {
    StartCoroutine(OpenNoMovesOrTimePopupAsync());
}

plat::Routine GameScene::OpenNoMovesOrTimePopupAsync() {
    Busy busy(m_busy);
    co_await WaitForSeconds(settings.endPopup);
    if (ports.endGame) ports.endGame->OpenLosePopup(m_core->CulGoals(), m_core->CulReward(m_core->IsReward()));
}

void GameScene::AwardBoosters(const EventObjects&) {
    // The event can arrive at a wrong moment or twice, so it is checked against the state of the
    // game. A second one during the award phase would start the phase again.
    if (!IsWon() || m_core->CurrentlyAwardingBoosters()) {
        plat::Log::Warning("GameScene: \"AWARDBOOSTERS\" ignored, the level is not won or already awarding");
        return;
    }
    AwardBoosters();
}

void GameScene::OpenWinPopup(const EventObjects&) {
    if (!IsWon()) {
        plat::Log::Warning("GameScene: \"SPINSETTLEMENT\" ignored, the level is not won");
        return;
    }
    OpenWinPopup(m_core->CulGoals());
}

void GameScene::OpenNoMovesOrTimePopup(const EventObjects&) {
    if (!IsLost()) {
        plat::Log::Warning("GameScene: \"LOSEVIEW\" ignored, the level is not lost");
        return;
    }
    // Goes through the endPopup wait, whereas the win event above opens its popup at once.
    OpenNoMovesOrTimePopup();
}

// Registers the overloads that take event objects, which check the state first. The dispatcher
// gets a bare pointer to the scene, so the matching unregister call has to run before the scene is
// destroyed.
void GameScene::RegisterEndOfLevelEvents() {
    auto& bus = EventDispatcher::instance();
    bus.Register(EventNameDef::AWARDBOOSTERS, this, &GameScene::AwardBoosters);
    bus.Register(EventNameDef::SPINSETTLEMENT, this, &GameScene::OpenWinPopup);
    bus.Register(EventNameDef::LOSEVIEW, this, &GameScene::OpenNoMovesOrTimePopup);
}

// Has to name the same event and method pairs as the registration, so a change to one belongs in
// the other.
void GameScene::UnregisterEndOfLevelEvents() {
    auto& bus = EventDispatcher::instance();
    bus.Unregister(EventNameDef::AWARDBOOSTERS, this, &GameScene::AwardBoosters);
    bus.Unregister(EventNameDef::SPINSETTLEMENT, this, &GameScene::OpenWinPopup);
    bus.Unregister(EventNameDef::LOSEVIEW, this, &GameScene::OpenNoMovesOrTimePopup);
}

// ---- 9. Award phase ------------------------------------------------------------------------------------------

void GameScene::AwardBoosters() {
    // The phase runs on the steps' clock like a move and ends in AwardPhaseEnded, which opens the
    // win popup.
    StepsClock().AdvanceTo(plat::Time::time());
    m_steps->AwardBoosters();
    ArmPump();
}

// ---- 10. Queries ---------------------------------------------------------------------------------------------

bool GameScene::IsIdle() const {
    if (!m_core) return true;
    // Idle means that no end popup is waiting, no step is queued, no input flag is up, no booster
    // is active and neither overlay fade is running. The countdown does not count, so a timed
    // level can be idle while its time runs.
    return *m_busy == 0 && (!m_steps || m_steps->Clock().Idle()) && !playAnimation && !playEliminateAnimation &&
           !inUseProp && m_core->BoosterActiveCount() <= 0 && !plat::Tween::IsActive(ingameBoosterBgTweenId) &&
           !plat::Tween::IsActive(m_fadeOutTweenId);
}

} // namespace game
