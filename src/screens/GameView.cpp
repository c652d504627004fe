#include "screens/GameView.h"

#include "framework/DelayCallMgr.h"
#include "framework/EventNameDef.h"
#include "framework/GameLogger.h"
#include "framework/LevelFlowFlags.h"
#include "framework/PanelManager.h"
#include "framework/fx/BezierSpline.h"
#include "framework/util/GameTrackUtil.h"
#include "match3/core/GameCore.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/play/PropGuide.h"
#include "platform/engine/Routine.h"
#include "platform/sys/Random.h"
#include "platform/ui/Toggle.h"
#include "screens/AudioManager.h"
#include "screens/MainView.h"
#include "screens/ScreenUtil.h"
#include "screens/effects/StarFlyEffect.h"
#include "screens/guide/NewPlayerGuide.h"
#include "screens/level/GameLoseView.h"
#include "screens/level/StarSettlementView.h"
#include "screens/ports/ScreenFlowPort.h"
#include "web/ports/WebScreensPort.h"

#include <fmt/format.h>

namespace game {

namespace {
// Points of a star's path: the spline sampled at k / 10.
constexpr int kStarPathSegments = 10;
} // namespace

namespace {

struct LevelPorts {
    LevelEndPorts ends;
    GuideManagerPort* guide = nullptr;
    UserRecordPort* user = nullptr;
};

LevelPorts& Ports() {
    static LevelPorts ports;
    return ports;
}

// After the quit's cover: one frame, then 1.0 s, then "PASS_LEVEL" and the main view.
class ReturnToMainView final : public plat::Behaviour {
public:
    void Begin() { StartCoroutine(Run()); }

private:
    plat::Routine Run() {
        co_await plat::NextFrame();
        if (auto* delays = DelayCallMgr::instance()) {
            delays->Call(1.0f, [] {
                EventDispatcher::instance().DispatchEvent(EventNameDef::PASS_LEVEL);
                MainView::CreateView();
            });
        }
        plat::Destroy(gameObject());
    }
};

// The loss popup over the board.
class OpenLoseView final : public GameLoseViewPort {
public:
    void CreateView(const std::vector<CollectBlockGoal>& goals, float reward) override {
        GameLoseView::CreateView(goals, reward);
    }
};

// Frames the set-up waits at most for the scene to build its first board.
constexpr int kStartFrames = 10;

} // namespace

void GameView::SetLevelPorts(LevelEndPorts ports, GuideManagerPort* guide, UserRecordPort* user) {
    Ports() = LevelPorts{ports, guide, user};
}

GameLoseViewPort& GameView::LoseView() {
    static OpenLoseView port;
    return port;
}

GameView* GameView::CreateView() {
    return PanelManager::instance().ShowPanel<GameView>(std::string(kPanelName), kResId, 0);
}

GameView* GameView::Current() {
    BasePanel* open = PanelManager::instance().GetPanel(kPanelName);
    auto* view = dynamic_cast<GameView*>(open);
    return view != nullptr && view->gameObject() != nullptr ? view : nullptr;
}

void GameView::CloseView() {
    const int level = m_session ? m_session->level().id : screens::LevelCounter();
    GameTrackUtil::GameTrack("game_level_exit", "level", std::to_string(level));
    PanelManager::instance().HidePanel(kPanelName);
}

void GameView::OnShow(plat::GameObject*) {
    m_ready = false;
    PrefabBinder* binder = screens::Binder(*this);
    AudioManager& audio = AudioManager::instance();
    plat::Ref<GameView> self(this);
    if (binder != nullptr) {
        MenuAnim = binder->GetObj("MenuAnim") ? binder->GetAnimator("MenuAnim") : nullptr;
        if (binder->GetObj("Toggle_stop")) {
            binder->SetToggle("Toggle_stop", [self](bool on) {
                if (self) self->OnTogStopClick(on);
            });
        }
        binder->SetBtnClick("Button_Quit", [self] {
            if (self) self->OnBtnQuitClick();
        });
        if (auto* voice = binder->SetToggle("Toggle_Voice", [self](bool on) {
                if (self) self->OnTogVoiceClick(on);
            }))
            voice->SetIsOnWithoutNotify(audio.GetSoundSwitch());
        if (auto* music = binder->SetToggle("Toggle_music", [self](bool on) {
                if (self) self->OnTogMusicClick(on);
            }))
            music->SetIsOnWithoutNotify(audio.GetBgmSwitch());
        mask = binder->GetObj("Mask") ? screens::BoundObject(*binder, "Mask") : nullptr;
        menuUI = binder->GetObj("menu") ? screens::BoundObject(*binder, "menu") : nullptr;
        if (auto* web = WebScreens::Get()) {
            web->CreateH5Entrance(binder->GetGameObject("H5Entrance"));
            web->CreateH5GameEntrance(binder->GetGameObject("H5GameEntrance"));
        }
        if (mask) mask->SetActive(false);
    }

    LevelSessionOptions options;
    options.levelNumber = screens::LevelCounter();
    options.isReward = Ports().user ? Ports().user->IsReward() : screens::IsRewardUser();
    options.random = &plat::Random::Shared().Stream("board");
    options.ports = Ports().ends;
    options.guide = Ports().guide;
    options.screen = binder; // the display on "gameUI", the prop buttons under "BoosterButtons"
    m_session = std::make_unique<LevelSession>();
    std::string error;
    if (!m_session->Open(options, error)) {
        GameLogger::LogError("GameView: " + error);
        m_session.reset();
    } else {
        if (auto* scene = m_session->scene()) scene->currentPopupCount = 0;
        if (auto* ui = m_session->ui()) {
            ui->progressBar.SetOnStarEffect([self](int star) {
                if (self) self->SendStar(star);
            });
        }
    }
    StartCoroutine(SetUp());
    audio.PlayBgm("gamebgm");
    SyncDisplay();
}

plat::Routine GameView::SetUp() {
    // The scene starts on the next frame and builds its board then.
    co_await plat::NextFrame();
    for (int frames = 0; m_session && !m_session->Started() && frames < kStartFrames; ++frames)
        co_await plat::NextFrame();
    m_ready = true;
    EventDispatcher::instance().DispatchEvent(EventNameDef::ENTER_LEVEL_FINISH);
    GameScene* scene = m_session ? m_session->scene() : nullptr;
    if (scene == nullptr || !m_session->Started()) co_return;
    if (Ports().guide != nullptr) {
        if (plat::GameObject* guide = NewPlayerGuide::CheckGameView(*this, *scene)) guideObj = guide;
    }
    GameTrackUtil::GameTrack("game_level_enter", "level", std::to_string(m_session->level().id));
    PropGuide::CheckGameView(transform(), *scene, m_session->props());
}

void GameView::SendStar(int star) {
    // Once the level's outcome is decided its own end runs; a star of the award phase opens no settlement over it.
    GameScene* scene = m_session ? m_session->scene() : nullptr;
    if (scene == nullptr || scene->Core().GameFinished()) return;
    // The star flies under the progress bar's star along that star's authored spline, sampled in its own space.
    plat::GameObject* image = m_session->ui() ? m_session->ui()->starImage(star) : nullptr;
    const BezierSpline* spline = image ? image->GetComponent<BezierSpline>() : nullptr;
    if (spline && spline->points.size() >= 4) {
        std::vector<plat::Vector3> path;
        for (int i = 0; i <= kStarPathSegments; ++i)
            path.push_back(spline->GetLocalPoint(static_cast<float>(i) / static_cast<float>(kStarPathSegments)));
        StarFlyEffect::Create(image->transform(), path);
        return;
    }
    // A screen without the star's spline: from the bar's star down to the middle of the board.
    const float x = -200.0f + 200.0f * static_cast<float>(star - 1);
    StarFlyEffect::Create(transform(), {{x, 760.0f, 0.0f}, {x * 0.5f, 400.0f, 0.0f}, {0.0f, 0.0f, 0.0f}});
}

void GameView::OnHide() {
    if (guideObj) plat::Destroy(guideObj.Get());
    guideObj = nullptr;
    // The star settlement belongs to the level: no step waits for it any more, and it goes with the level.
    GameContext::Current().flags.isWaitForAwardBoosters = false;
    GameContext::Current().flags.isWaitForSpinSettlementView = false;
    GameContext::Current().flags.isWaitForLoseView = false;
    if (PanelManager::instance().GetPanel(StarSettlementView::kPanelName))
        PanelManager::instance().HidePanel(StarSettlementView::kPanelName);
    GameContext::Current().flags.isStarSettlementShowing = false;
    // A prop guide under way holds the level's buttons and scene: it ends before they go.
    PropGuide::Reset();
    if (m_session) m_session->Close();
    m_session.reset();
    m_ready = false;
    AudioManager::instance().StopBgm("gamebgm");
}

void GameView::RegisterEvent() {
    auto& bus = EventDispatcher::instance();
    bus.Register(EventNameDef::START_GAME, this, &GameView::OnStartGame);
    bus.Register(EventNameDef::WIN_GAME, this, &GameView::OnWinGame);
    bus.Register(EventNameDef::QUIT_GAME, this, &GameView::OnQuitGame);
    bus.Register(EventNameDef::RESTART_GAME, this, &GameView::OnRestartGame);
    bus.Register(EventNameDef::ADD_LIMIT_GAME, this, &GameView::AddGameStep);
    bus.Register(EventNameDef::GAME_VIEW_SHOW_CLICK_MASK, this, &GameView::OnShowMask);
    bus.Register(EventNameDef::GAME_VIEW_SHOW_MENU, this, &GameView::OnShowMenu);
    bus.Register(EventNameDef::GAME_VIEW_POPUP_VIEW, this, &GameView::OnPopupView);
}

void GameView::UnregisterEvent() {
    auto& bus = EventDispatcher::instance();
    bus.Unregister(EventNameDef::START_GAME, this, &GameView::OnStartGame);
    bus.Unregister(EventNameDef::WIN_GAME, this, &GameView::OnWinGame);
    bus.Unregister(EventNameDef::QUIT_GAME, this, &GameView::OnQuitGame);
    bus.Unregister(EventNameDef::RESTART_GAME, this, &GameView::OnRestartGame);
    bus.Unregister(EventNameDef::ADD_LIMIT_GAME, this, &GameView::AddGameStep);
    bus.Unregister(EventNameDef::GAME_VIEW_SHOW_CLICK_MASK, this, &GameView::OnShowMask);
    bus.Unregister(EventNameDef::GAME_VIEW_SHOW_MENU, this, &GameView::OnShowMenu);
    bus.Unregister(EventNameDef::GAME_VIEW_POPUP_VIEW, this, &GameView::OnPopupView);
    // The scene's three end-of-level handlers go with the session (OnHide closed it).
}

void GameView::OnTogStopClick(bool on) {
    if (PropGuide::GameViewPropGuideActive()) return;
    GameLogger::Log("OnTogStopClick");
    if (MenuAnim) MenuAnim->SetTrigger(on ? "open" : "close");
}

void GameView::OnBtnQuitClick() {
    if (PropGuide::GameViewPropGuideActive()) return;
    EventDispatcher::instance().DispatchEvent(EventNameDef::QUIT_GAME);
}

void GameView::OnTogVoiceClick(bool on) {
    if (PropGuide::GameViewPropGuideActive()) return;
    AudioManager::instance().SetSoundSwitch(on);
}

void GameView::OnTogMusicClick(bool on) {
    if (PropGuide::GameViewPropGuideActive()) return;
    AudioManager::instance().SetBgmSwitch(on);
}

void GameView::OnStartGame(const EventObjects&) {
    GameLogger::Log("OnStartGame");
}

void GameView::OnQuitGame(const EventObjects&) {
    CloseView();
    auto back = [] {
        auto* obj = plat::GameObject::Create("ReturnToMainView");
        plat::DontDestroyOnLoad(obj);
        obj->AddComponent<ReturnToMainView>()->Begin();
    };
    if (auto* flow = ScreenFlow::Get()) {
        flow->OpenLevelLoading(back);
        return;
    }
    back();
}

void GameView::OnWinGame(const EventObjects&) {
    CloseView();
}

void GameView::OnRestartGame(const EventObjects&) {
    if (!m_session) return;
    // The level starts again from its own layout and limit; a popup count left by a closing popup goes too.
    m_session->Restart();
    if (auto* scene = m_session->scene()) scene->currentPopupCount = 0;
}

void GameView::AddGameStep(const EventObjects& objs) {
    if (!m_session || !m_session->scene() || objs.empty()) return;
    if (const int* n = std::any_cast<int>(&objs[0])) m_session->scene()->AddGameStep(*n);
}

void GameView::OnShowMask(const EventObjects& objs) {
    const bool* on = objs.empty() ? nullptr : std::any_cast<bool>(&objs[0]);
    if (on && mask) mask->SetActive(*on);
}

void GameView::OnShowMenu(const EventObjects& objs) {
    const bool* on = objs.empty() ? nullptr : std::any_cast<bool>(&objs[0]);
    if (on && menuUI) menuUI->SetActive(*on);
}

void GameView::OnPopupView(const EventObjects& objs) {
    const bool* opened = objs.empty() ? nullptr : std::any_cast<bool>(&objs[0]);
    GameScene* scene = m_session ? m_session->scene() : nullptr;
    if (opened == nullptr || scene == nullptr) return;
    scene->currentPopupCount += *opened ? 1 : -1;
    // A close without its open (a popup of the level before a restart) never leaves the count below nothing.
    if (scene->currentPopupCount < 0) scene->currentPopupCount = 0;
}

void GameView::SyncDisplay() {
    PrefabBinder* binder = screens::Binder(*this);
    if (binder == nullptr || !m_session || !m_session->scene()) return;
    const GameCore& core = m_session->scene()->Core();
    const Level& level = m_session->level();
    if (binder->GetObj("levelText")) binder->SetText("levelText", fmt::format("Level {}", level.id));
    if (binder->GetObj("limitText"))
        binder->SetText("limitText", (level.limitType == LimitType::Time ? "Time " : "Moves ") +
                                         GameCore::FormatLimit(level.limitType, core.CurrentLimit()));
    if (binder->GetObj("scoreText")) binder->SetText("scoreText", fmt::format("Score {}", core.GetGameState().score));
    if (binder->GetObj("goalsText")) {
        std::string goals;
        for (const Goal& goal : level.goals) {
            std::string name;
            int have = 0;
            int want = 0;
            if (const auto* b = std::get_if<CollectBlockGoal>(&goal)) {
                name = BlockTypeName(b->blockType);
                have = core.GetGameState().Blocks(b->blockType);
                want = b->amount;
            } else if (const auto* c = std::get_if<CollectBlockerGoal>(&goal)) {
                name = BlockerTypeName(c->blockerType);
                have = core.GetGameState().Blockers(c->blockerType);
                want = c->amount;
            }
            goals += fmt::format("{}{} {}/{}", goals.empty() ? "" : "  ", name, std::min(have, want), want);
        }
        binder->SetText("goalsText", goals);
    }
}

} // namespace game
