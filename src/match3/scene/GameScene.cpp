#include "match3/scene/GameScene.h"

#include "framework/AppConst.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/ports/AnalyticsPort.h"
#include "match3/core/Delays.h"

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

struct GameScene::FiringState {
    BoosterFiring firing;
    int linesInFlight = 0;
};

namespace {

// Analytics events of the prop buttons, by prop type.
constexpr const char* kPropClickEvents[kPropTypeCount] = {"click_gameview_shovelbtn", "click_gameview_rankbtn",
                                                          "click_gameview_lawnmowerlbtn", "click_gameview_basketlbtn"};

// Draw order of a group piece sliding into its new booster.
constexpr int kMergeSortingOrder = 20;

} // namespace

GameScene::~GameScene() = default;

// ---- 1. Setup and life ---------------------------------------------------------------------------------------

void GameScene::Setup(Level level, GameConfiguration config, bool isReward, plat::RandomSource& random) {
    m_core = std::make_unique<GameCore>(std::move(level), std::move(config), isReward, random);
    m_setUp = true;
}

void GameScene::Start() {
    if (!m_setUp) {
        plat::Log::Error("GameScene started without a level; the board stays empty");
        return;
    }
    if (!mainCamera) mainCamera = plat::Camera::main();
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
            const float x = stepX * static_cast<float>(col) - stepX * static_cast<float>(width - 1) / 2.0f;
            const float y =
                -stepY * static_cast<float>(row) + stepY * static_cast<float>(height - 1) / 2.0f + levelLocation.y;
            m_tilePositions.emplace_back(x, y, 0.0f);
        }
    }

    m_log.clear();
    m_core->ResetLevelData(m_log);
    m_presenter->LimitChanged("");
    m_presenter->ScoreChanged(m_core->GetGameState().score);
    Present();
    BuildHitArea();

    if (auto* cam = mainCamera.Get()) {
        constexpr float ppu = static_cast<float>(AppConst::PixelsPerUnit);
        const float aspect = cam->aspect() > 0.0f ? cam->aspect() : 1.0f;
        if (plat::Screen::height() > plat::Screen::width()) {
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

void GameScene::StartGame() {
    m_core->StartGame();
    UpdateLimitText();
    if (m_core->GetLevel().limitType == LimitType::Time) m_countdown = StartCoroutine(StartCountdown());
    if (ports.goalUi) ports.goalUi->SetGoals(m_core->GetLevel().goals);
    if (EventNameDef::StartGameWithBooster) StartGameWithBooster();
}

void GameScene::StartGameWithBooster() {
    EventNameDef::StartGameWithBooster = false;
    plat::RandomSource& random = m_core->Rng();
    const auto& colours = m_core->GetLevel().availableColors;
    // Drawn in this order: the rocket's direction, its cell, the dynamite's cell, the bomb's colour, its cell.
    const BoosterType rocket = random.Range(0, 2) == 0 ? BoosterType::HorizontalBomb : BoosterType::VerticalBomb;
    if (const auto cell = m_core->RandomReturnBlock(m_log)) m_core->CreateBooster(rocket, *cell, m_log);
    if (const auto cell = m_core->RandomReturnBlock(m_log)) m_core->CreateBooster(BoosterType::Dynamite, *cell, m_log);
    if (!colours.empty()) {
        const auto colour = colours[static_cast<size_t>(random.Range(0, static_cast<int>(colours.size())))];
        const auto bomb = static_cast<BoosterType>(static_cast<int>(BoosterType::ColorBomb) + static_cast<int>(colour));
        if (const auto cell = m_core->RandomReturnBlock(m_log)) m_core->CreateBooster(bomb, *cell, m_log);
    }
    Present();
    CheckMergeTips();
}

void GameScene::BuildHitArea() {
    const Level& level = m_core->GetLevel();
    if (!m_hitArea) {
        auto* area = plat::GameObject::Create("BoardHitArea", transform());
        area->SetTag(kBlockTag);
        area->AddComponent<plat::BoxCollider2D>();
        m_hitArea = plat::Ref<plat::GameObject>(area);
    }
    const float stepX = settings.blockWidth + settings.horizontalSpacing;
    const float stepY = settings.blockHeight + settings.verticalSpacing;
    auto* box = m_hitArea->GetComponent<plat::BoxCollider2D>();
    box->SetSize({stepX * static_cast<float>(level.width), stepY * static_cast<float>(level.height)});
    m_hitArea->transform()->SetPosition({0.0f, levelLocation.y, 0.0f});
}

int GameScene::CellAt(Vector3 world) const {
    const Level& level = m_core->GetLevel();
    if (m_tilePositions.empty()) return -1;
    const float stepX = settings.blockWidth + settings.horizontalSpacing;
    const float stepY = settings.blockHeight + settings.verticalSpacing;
    const Vector3 first = m_tilePositions.front(); // column 0, row 0
    const float fx = (world.x - first.x) / stepX;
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
    if (!m_core || !m_core->GameStarted() || m_core->GameFinished() || m_core->CurrentlyAwardingBoosters()) return;
    if (playAnimation || playEliminateAnimation || inUseProp || HasOpenPopup()) return;
    if (!plat::Input::GetMouseButtonDown(0)) return;
    if (plat::EventSystem::current().IsPointerOverGameObject()) return;
    const int frame = plat::Time::frameCount();
    if (frame == m_lastTapFrame) return; // one tap per frame
    m_lastTapFrame = frame;
    HandlePress(plat::Input::mousePosition());
}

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
    const plat::RaycastHit2D hit = plat::Physics2D::Raycast({world.x, world.y}, {0.0f, 0.0f});
    int cell = hit && hit.tag() == kBlockTag && hit.gameObject() == m_hitArea.Get() ? CellAt(world) : -1;
    // A cell without a piece, or a hole, is not a tappable piece.
    const Piece* piece = nullptr;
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
        if (ports.guide && !ports.guide->levelGuideComplete() && cell != kGuideCell) return;
        if (piece->booster) {
            m_core->SetCheckCombination(true);
            StartCoroutine(DestroyBooster(piece->id));
        } else {
            DestroyBlock(cell);
        }
        return;
    }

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
    if (!(ports.guide && ports.guide->GameViewPropGuideActive())) EndPropMode();
}

// ---- Presentation --------------------------------------------------------------------------------------------

void GameScene::Present() {
    const Board& board = m_core->GetBoard();
    const float stepY = settings.blockHeight + settings.verticalSpacing;
    for (const Change& c : m_log) {
        switch (c.kind) {
        case ChangeKind::Spawned: {
            const Vector3 to = m_tilePositions[static_cast<size_t>(c.to)];
            if (c.value > 0) {
                const Vector3 top = m_tilePositions[static_cast<size_t>(board.X(c.to))];
                const Vector3 from{top.x, top.y + stepY * static_cast<float>(c.value), 0.0f};
                m_presenter->PiecePlaced(c.piece, c.to, from, to, settings.blockFallSpeed);
            } else {
                m_presenter->PiecePlaced(c.piece, c.to, to, to, 0.0f);
                m_presenter->SortingOrder(c.piece, board.Y(c.to));
                if (c.piece.booster) m_presenter->Trigger(c.piece, "appear");
            }
            break;
        }
        case ChangeKind::Moved:
            m_presenter->PieceMoved(c.piece, c.to, m_tilePositions[static_cast<size_t>(c.to)], settings.blockFallSpeed);
            break;
        case ChangeKind::Destroyed:
        case ChangeKind::Collected:
            m_presenter->PieceDestroyed(c.piece, c.from, true);
            break;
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
    m_log.clear();
}

void GameScene::CheckMergeTips() {
    m_core->CheckMergeTips(m_previews);
    m_presenter->Previews(m_previews);
}

// ---- 4. Groups -----------------------------------------------------------------------------------------------

void GameScene::DestroyBlock(int cell) {
    const Piece tapped = m_core->GetBoard().At(cell);
    if (!tapped) return;
    m_group.clear();
    m_core->GetMatches(cell, m_group);
    if (m_group.empty()) {
        m_presenter->Trigger(tapped, "shaketips");
        return;
    }
    playAnimation = true;
    StartCoroutine(EliminateBlock(cell, m_group, GameCore::GroupColor(tapped)));
}

plat::Routine GameScene::EliminateBlock(int cell, std::vector<int> group, ColorBlockType colour) {
    Busy busy(m_busy);
    playAnimation = true;
    const auto merges = m_core->Config().GetMergeBoosters(static_cast<int>(group.size()));
    if (!merges.empty()) {
        // The group slides into the tapped cell, drawn over the board, before it goes.
        const Vector3 at = m_tilePositions[static_cast<size_t>(cell)];
        for (const int c : group) {
            const Piece& p = m_core->GetBoard().At(c);
            if (!p) continue;
            m_presenter->PieceMoved(p, c, at, settings.createBoosterMerge);
            m_presenter->SortingOrder(p, kMergeSortingOrder);
            m_presenter->Trigger(p, "merge");
        }
        co_await WaitForSeconds(settings.createBoosterMerge);
    }
    const int score = m_core->DestroyGroup(group, m_log);
    Present();
    co_await WaitForSeconds(settings.afterGroupDestroyed);
    UpdateScore(score);
    const Piece created = m_core->CreateBooster(merges, cell, colour, m_log);
    Present();
    if (created) m_presenter->Trigger(created, "appear");
    m_core->PerformMove(true);
    UpdateLimitText();
    StartSettle();
}

// ---- 5. Settle -----------------------------------------------------------------------------------------------

void GameScene::StartSettle() {
    StartCoroutine(ApplyGravityAsync());
}

plat::Routine GameScene::ApplyGravityAsync() {
    Busy busy(m_busy);
    co_await WaitForSeconds(settings.settleBeforeGravity);
    m_core->ApplyGravity(m_log);
    Present();
    co_await WaitForSeconds(settings.settleAfterGravity);
    const bool collected = m_core->CheckForCollectables(m_log);
    Present();
    if (collected) StartSettle();
    CheckEndGame();
    CheckMergeTips();
    if (m_core->BoosterActiveCount() <= 0) {
        playAnimation = false;
        playEliminateAnimation = false;
    }
}

// ---- 6. Boosters ---------------------------------------------------------------------------------------------

plat::Routine GameScene::DestroyBooster(PieceId booster) {
    Busy busy(m_busy);
    playEliminateAnimation = true;
    m_core->PerformMove(true);
    UpdateLimitText();
    m_core->BoosterCycleStarted();
    co_await FiringRoutine(booster);
}

plat::Routine GameScene::FiringRoutine(PieceId booster) {
    Busy busy(m_busy);
    auto state = std::make_shared<FiringState>();
    BoosterFiring& f = state->firing;
    std::vector<PieceId> usedBoosters;
    const int cell = m_core->GetBoard().FindCell(booster);
    if (cell < 0 || !Resolve(*m_core, cell, m_core->CheckCombination(), f)) {
        DestroyBoosterFinish(*m_core, booster, usedBoosters, m_log);
        Present();
        CheckEliminateFinish(f.type, false, usedBoosters);
        co_return;
    }
    co_await ShowFx(state);
    SetAside(*m_core, f, usedBoosters);
    int score = 0;
    for (size_t i = 0; i < f.WaveCount(); ++i) {
        score += DestroyWave(*m_core, f.Wave(i), usedBoosters, m_log);
        Present();
        if (f.waitTime > 0.0f) co_await WaitForSeconds(f.waitTime);
    }
    co_await WaitForSeconds(settings.boosterAfterWaves);
    UpdateScore(score);
    DestroyBoosterFinish(*m_core, booster, usedBoosters, m_log);
    Present();
    CheckEliminateFinish(f.type, true, usedBoosters);
}

void GameScene::CheckEliminateFinish(BoosterType finished, bool resolved, std::vector<PieceId>& usedBoosters) {
    // The gravity pass begins before any set-aside booster fires.
    StartSettle();
    if (usedBoosters.empty()) return;
    const std::vector<PieceId> next = usedBoosters;
    for (const PieceId id : next) {
        usedBoosters.erase(std::remove(usedBoosters.begin(), usedBoosters.end(), id), usedBoosters.end());
        if (m_core->GetBoard().FindCell(id) < 0) continue;
        if (resolved) ChangeBombType(*m_core, finished, id);
        // A chained booster never combines; the flag stays off until the next tap on a booster.
        m_core->SetCheckCombination(false);
        m_core->BoosterCycleStarted();
        StartCoroutine(FiringRoutine(id));
    }
}

plat::Routine GameScene::ShowFx(std::shared_ptr<FiringState> state) {
    BoosterFiring& f = state->firing;
    const Board& board = m_core->GetBoard();
    const Vector3 at = m_tilePositions[static_cast<size_t>(f.cell)];
    const Piece self = board.At(f.cell);
    const int row = board.Y(f.cell);

    if (f.combination != Combination::Lone) {
        const bool otherMerge = f.combination == Combination::BigBlast && f.type == BoosterType::Dynamite;
        m_presenter->Trigger(self, otherMerge ? "mergeother" : "merge");
        bool colourPartner = false;
        for (const PieceId partner : f.partners) {
            const int pc = board.FindCell(partner);
            if (pc < 0) continue;
            const Piece p = board.At(pc);
            m_presenter->PieceMoved(p, pc, at, settings.mergeAniWaitTime);
            if (p.IsColorBomb()) {
                colourPartner = true;
                m_presenter->SortingOrder(p, row + 3);
            }
            StartCoroutine(PartnerSlide(state, partner));
        }
        if (!colourPartner)
            m_presenter->SortingOrder(self, row + 2);
        else if (self.IsColorBomb())
            m_presenter->SortingOrder(self, row + 6);
        co_await WaitForSeconds(settings.mergeAniWaitTime);
        if (f.comboAnimation != 0) m_presenter->ComboAnimation(f.comboAnimation, at);
    }

    if (f.lineEffect) {
        if (f.colorBombPartner) {
            ClearColorBombPartner(*m_core, f, m_log);
            Present();
        }
        m_presenter->Trigger(self, "trigger");
        const float flight = delays::ColorBombLineFlightTime(settings.colorBombLineSpeed);
        for (const size_t target : LineTargets(f)) {
            const int tc = board.FindCell(f.blocksToDestroy[target]);
            if (tc < 0) continue;
            m_presenter->Flight("colorBombLine", at, m_tilePositions[static_cast<size_t>(tc)], flight);
            ++state->linesInFlight;
            StartCoroutine(LineLanding(state, target, flight));
        }
        co_await WaitForSeconds(f.effectTime);
        if (state->linesInFlight > 0) {
            plat::WaitUntil landed([state] { return state->linesInFlight <= 0; });
            co_await landed;
        }
        co_await WaitForSeconds(settings.colorBombLineTail);
        co_return;
    }

    if (f.combination == Combination::Lone) {
        m_presenter->Trigger(self, "trigger");
        if (IsRocket(f.type))
            m_presenter->Effect(f.direction == 1 ? "verticalBombParticlesPool" : "horizontalBombParticlesPool", at);
        co_await WaitForSeconds(f.effectTime);
        co_return;
    }

    if (f.combination == Combination::ColorBombRings && self.IsColorBomb()) m_presenter->Trigger(self, "trigger");
    co_await WaitForSeconds(f.effectTime);
    const int x = board.X(f.cell);
    const int y = board.Y(f.cell);
    auto rocketAt = [&](int cx, int cy, const char* pool) {
        if (board.IsValid(cx, cy)) m_presenter->Effect(pool, m_tilePositions[static_cast<size_t>(board.Index(cx, cy))]);
    };
    if (f.combination == Combination::WideCross) {
        for (int d = -1; d <= 1; ++d) rocketAt(x, y + d, "horizontalBombParticlesPool");
        for (int d = -1; d <= 1; ++d) rocketAt(x + d, y, "verticalBombParticlesPool");
    } else if (f.combination == Combination::DoubleCross) {
        rocketAt(x, y, "horizontalBombParticlesPool");
        rocketAt(x, y, "verticalBombParticlesPool");
    }
}

plat::Routine GameScene::LineLanding(std::shared_ptr<FiringState> state, size_t target, float flight) {
    Busy busy(m_busy);
    const int cell = m_core->GetBoard().FindCell(state->firing.blocksToDestroy[target]);
    const Vector3 noted = cell >= 0 ? m_tilePositions[static_cast<size_t>(cell)] : Vector3{};
    co_await WaitForSeconds(flight);
    if (state->firing.replaceTargets) {
        ReplacementTileEntity(*m_core, state->firing, target, m_log);
        Present();
        m_presenter->ScoreChanged(m_core->GetGameState().score);
    }
    m_presenter->Effect("colorBombExplodeParticlesPool", noted);
    --state->linesInFlight;
}

plat::Routine GameScene::PartnerSlide(std::shared_ptr<FiringState> state, PieceId partner) {
    Busy busy(m_busy);
    co_await WaitForSeconds(settings.mergeAniWaitTime);
    RemovePartner(*m_core, state->firing, partner, m_log);
    Present();
}

// ---- 7. Props and overlay ------------------------------------------------------------------------------------

void GameScene::OnPropButtonPressed(PropType type) {
    if (!m_core || inUseProp || m_core->CurrentlyAwardingBoosters()) return;
    if (ports.propButtons && ports.propButtons->Count(type) > 0)
        EnablePropMode(type);
    else if (ports.propButtons)
        ports.propButtons->OpenGetPropPanel(type);
}

void GameScene::EnablePropMode(PropType type) {
    const auto n = static_cast<size_t>(type);
    if (auto* analytics = Analytics::Get(); analytics && n < std::size(kPropClickEvents))
        analytics->Track(kPropClickEvents[n]);
    propMode = true;
    currentPropButton = type;
    FadeInInGameBoosterOverlay();
}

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
                                         if (auto* p = ingameBoosterPanel.Get()) p->SetBlocksRaycasts(true);
                                     })
                                     .id();
    }
    EventDispatcher::instance().DispatchEvent(EventNameDef::GAME_VIEW_SHOW_MENU, {std::any(false)});
}

void GameScene::FadeOutInGameBoosterOverlay() {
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

void GameScene::CreateProp(PropType type, int cell) {
    const Board& board = m_core->GetBoard();
    if (!board.IsValidCell(cell)) return;
    const int w = board.Width();
    const int h = board.Height();
    const int x = board.X(cell);
    const int y = board.Y(cell);
    auto* prop = plat::GameObject::Create(std::string(PropTypeName(type)), transform());
    plat::Transform* t = prop->transform();
    const PropTiming timing = TimingOf(type);
    auto pos = [&](int cx, int cy) { return m_tilePositions[static_cast<size_t>(board.Index(cx, cy))]; };
    const plat::Ref<plat::GameObject> ref(prop);
    switch (type) {
    case PropType::Shovel:
        t->SetPosition(pos(x, y));
        StartCoroutine(PropLifetime(ref, timing.inUse));
        break;
    case PropType::Rake: {
        const Vector3 top = pos(x, 0);
        t->SetPosition(top);
        plat::Tween::NewSequence()
            .Insert(0.5f, plat::Tween::Move(t, pos(x, h - 1), 1.0f))
            .Insert(1.5f, plat::Tween::Move(t, {top.x, top.y - settings.propExitDistance, top.z}, 1.0f))
            .OnComplete([self = plat::Ref<GameScene>(this), ref] {
                if (auto* scene = self.Get()) scene->PropDone(ref.Get());
            });
        break;
    }
    case PropType::LawnMower: {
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
    StartCoroutine(UseProp(type, cell, BlockType::Block1, timing.eliminateDelay, timing.startDelay));
}

void GameScene::CreateBasketProp(int cell, BlockType colour, Vector3 buttonPosition) {
    auto* prop = plat::GameObject::Create(std::string(PropTypeName(PropType::Basket)), transform());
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
    StartCoroutine(UseProp(PropType::Basket, cell, colour, timing.eliminateDelay, timing.startDelay));
}

plat::Routine GameScene::PropLifetime(plat::Ref<plat::GameObject> prop, float seconds) {
    co_await WaitForSeconds(seconds);
    PropDone(prop.Get());
}

void GameScene::PropDone(plat::GameObject* prop) {
    inUseProp = false;
    if (prop) plat::Destroy(prop);
}

plat::Routine GameScene::UseProp(PropType type, int cell, BlockType colour, float eliminateDelay, float startDelay) {
    Busy busy(m_busy);
    if (cell < 0) co_return;
    inUseProp = true;
    if (startDelay > 0.0f) co_await WaitForSeconds(startDelay);
    const bool basket = type == PropType::Basket;
    const std::vector<PieceId> pieces = PropResolve(*m_core, type, cell, colour);
    std::vector<PieceId> usedBoosters;
    int total = 0;
    for (const PieceId id : pieces) {
        const Piece* p = m_core->GetBoard().Find(id);
        if (!basket && p && p->booster) {
            // kept: each booster in a prop's area fires through the booster cycle and so spends a move.
            usedBoosters.push_back(id);
            StartCoroutine(DestroyBooster(id));
        } else {
            if (basket && p) m_presenter->BasketCollect(*p, m_core->GetBoard().FindCell(id));
            total += DestroyPropPiece(*m_core, id, !basket, usedBoosters, m_log);
            Present();
        }
        if (eliminateDelay > 0.0f) co_await WaitForSeconds(eliminateDelay);
    }
    co_await WaitForSeconds(settings.propBeforeScore);
    UpdateScore(total);
    // A fired booster starts the gravity itself when its chain ends.
    if (basket || usedBoosters.empty()) StartSettle();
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
        if (m_core->CountdownStep()) {
            CheckEndGame();
            co_return;
        }
        UpdateLimitText();
        co_await WaitForSeconds(settings.countdownStep);
    }
}

void GameScene::CheckEndGame() {
    const EndOutcome outcome = m_core->CheckEndGame();
    if (m_core->GameFinished() && m_countdown.IsRunning()) StopCoroutine(m_countdown);
    EndGamePort* port = ports.endGame;
    switch (outcome) {
    case EndOutcome::None:
        break;
    case EndOutcome::Won:
        if (!port || port->OnWon(false) == EndStep::Proceed) StartCoroutine(OpenWinPopupAsync());
        break;
    case EndOutcome::WonAwardBoosters:
        if (!port || port->OnWon(true) == EndStep::Proceed) AwardBoosters();
        break;
    case EndOutcome::Lost:
        if (!port || port->OnLost() == EndStep::Proceed) StartCoroutine(OpenNoMovesOrTimePopupAsync());
        break;
    }
}

plat::Routine GameScene::OpenWinPopupAsync() {
    Busy busy(m_busy);
    co_await WaitForSeconds(settings.endPopup);
    OpenWinPopup(m_core->CulGoals());
}

void GameScene::OpenWinPopup(const std::vector<CollectBlockGoal>& goals) {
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
    OpenNoMovesOrTimePopup();
}

void GameScene::RegistEndOfLevelEvents() {
    auto& bus = EventDispatcher::instance();
    bus.Regist(EventNameDef::AWARDBOOSTERS, this, &GameScene::AwardBoosters);
    bus.Regist(EventNameDef::SPINSETTLEMENT, this, &GameScene::OpenWinPopup);
    bus.Regist(EventNameDef::LOSEVIEW, this, &GameScene::OpenNoMovesOrTimePopup);
}

void GameScene::UnRegistEndOfLevelEvents() {
    auto& bus = EventDispatcher::instance();
    bus.UnRegist(EventNameDef::AWARDBOOSTERS, this, &GameScene::AwardBoosters);
    bus.UnRegist(EventNameDef::SPINSETTLEMENT, this, &GameScene::OpenWinPopup);
    bus.UnRegist(EventNameDef::LOSEVIEW, this, &GameScene::OpenNoMovesOrTimePopup);
}

// ---- 9. Award phase ------------------------------------------------------------------------------------------

void GameScene::AwardBoosters() {
    StartCoroutine(AwardBoostersRoutine());
}

plat::Routine GameScene::AwardBoostersRoutine() {
    Busy busy(m_busy);
    co_await WaitForSeconds(settings.awardStart);
    m_presenter->AwardBanner(true);
    co_await WaitForSeconds(settings.awardBanner);
    m_presenter->AwardBanner(false);
    auto chosen = std::make_shared<std::vector<bool>>(static_cast<size_t>(m_core->GetBoard().CellCount()), false);
    m_core->BeginAwardPhase();
    while (m_core->CurrentLimit() > 0) {
        StartCoroutine(CreatAwardBooseterFx(chosen));
        m_core->SpendRemainingMove();
        UpdateLimitText();
        co_await WaitForSeconds(settings.AwardBooseterInterval);
    }
    co_await WaitForSeconds(settings.AwardBooseterOnceTime + settings.awardSettleExtra);
    // Each firing takes its booster off the board and fired award boosters never convert pieces, so the loop
    // ends; it is bounded all the same.
    const int guard = m_core->GetBoard().CellCount() * 64;
    for (int i = 0; i < guard; ++i) {
        const int cell = m_core->FirstBoosterCell();
        if (cell < 0) break;
        m_core->SetCheckCombination(false);
        co_await DestroyBooster(m_core->GetBoard().At(cell).id);
        m_core->ApplyGravity(m_log);
        Present();
    }
    OpenWinPopup(m_core->CulGoals());
}

plat::Routine GameScene::CreatAwardBooseterFx(std::shared_ptr<std::vector<bool>> chosen) {
    Busy busy(m_busy);
    if (m_core->GetLevel().limitType != LimitType::Moves) co_return;
    // No eligible cell left: this move awards nothing.
    const auto cell = m_core->DrawAwardCell(*chosen);
    if (!cell) co_return;
    m_presenter->Flight("AwardBoostersFx", limitTextPosition, m_tilePositions[static_cast<size_t>(*cell)],
                        settings.AwardBooseterOnceTime);
    co_await WaitForSeconds(settings.AwardBooseterOnceTime);
    m_core->AwardBoosterAt(*cell, m_log);
    Present();
}

// ---- 10. Queries ---------------------------------------------------------------------------------------------

bool GameScene::IsIdle() const {
    if (!m_core) return true;
    return *m_busy == 0 && !playAnimation && !playEliminateAnimation && !inUseProp &&
           m_core->BoosterActiveCount() <= 0 && !plat::Tween::IsActive(ingameBoosterBgTweenId) &&
           !plat::Tween::IsActive(m_fadeOutTweenId);
}

} // namespace game
