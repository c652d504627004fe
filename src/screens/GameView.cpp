#include "screens/GameView.h"

#include "framework/DelayCallMgr.h"
#include "framework/EventNameDef.h"
#include "framework/GameLogger.h"
#include "framework/PanelManager.h"
#include "framework/util/GameTrackUtil.h"
#include "match3/core/GameCore.h"
#include "match3/data/GameData.h"
#include "platform/engine/Routine.h"
#include "platform/sys/Random.h"
#include "platform/ui/Toggle.h"
#include "screens/AudioManager.h"
#include "screens/MainView.h"
#include "screens/ScreenUtil.h"
#include "screens/ports/ScreenFlowPort.h"
#include "web/ports/WebScreensPort.h"

#include <fmt/format.h>

namespace game {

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

} // namespace

void GameView::SetLevelPorts(LevelEndPorts ports, GuideManagerPort* guide, UserRecordPort* user) {
    Ports() = LevelPorts{ports, guide, user};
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
    PrefabBinder* binder = screens::Binder(*this);
    AudioManager& audio = AudioManager::instance();
    plat::Ref<GameView> self(this);
    if (binder != nullptr) {
        binder->SetBtnClick("Button_Quit", [self] {
            if (self) self->OnBtnQuitClick();
        });
        if (auto* voice = binder->SetToggle("Toggle_Voice", [self](bool on) {
                if (self) self->OnTogVoiceClick(on);
            }))
            voice->SetIsOnWithoutNotify(audio.GetSoundSwtch());
        if (auto* music = binder->SetToggle("Toggle_music", [self](bool on) {
                if (self) self->OnTogMusicClick(on);
            }))
            music->SetIsOnWithoutNotify(audio.GetBgmSwtch());
        if (auto* web = WebScreens::Get()) {
            web->CreateH5Entrance(binder->GetGameObject("H5Entrance"));
            web->CreateH5GameEntrance(binder->GetGameObject("H5GameEntrance"));
        }
    }

    LevelSessionOptions options;
    options.levelNumber = screens::LevelCounter();
    options.isReward = Ports().user ? Ports().user->IsReward() : screens::IsRewardUser();
    options.random = &plat::Random::Shared().Stream("board");
    options.ports = Ports().ends;
    options.guide = Ports().guide;
    options.backgroundSprites = false; // the front ends draw the board and its frame from the rules
    options.screen = binder; // the display on "gameUI", the prop buttons under "BoosterButtons"
    m_session = std::make_unique<LevelSession>();
    std::string error;
    if (!m_session->Open(options, error)) {
        GameLogger::LogError("GameView: " + error);
        m_session.reset();
    } else {
        GameTrackUtil::GameTrack("game_level_enter", "level", std::to_string(m_session->level().id));
    }
    EventDispatcher::instance().DispatchEvent(EventNameDef::ENTER_LEVEL_FINISH);
    audio.PlayBgm("gamebgm");
    SyncDisplay();
}

void GameView::OnHide() {
    if (m_session) m_session->Close();
    m_session.reset();
    AudioManager::instance().StopBgm("gamebgm");
}

void GameView::RegistEvent() {
    auto& bus = EventDispatcher::instance();
    bus.Regist(EventNameDef::QUIT_GAME, this, &GameView::OnQuitGame);
    bus.Regist(EventNameDef::WIN_GAME, this, &GameView::OnWinGame);
    bus.Regist(EventNameDef::RESTART_GAME, this, &GameView::OnRestartGame);
    bus.Regist(EventNameDef::ADD_LIMIT_GAME, this, &GameView::AddGameStep);
}

void GameView::UnRegistEvent() {
    auto& bus = EventDispatcher::instance();
    bus.UnRegist(EventNameDef::QUIT_GAME, this, &GameView::OnQuitGame);
    bus.UnRegist(EventNameDef::WIN_GAME, this, &GameView::OnWinGame);
    bus.UnRegist(EventNameDef::RESTART_GAME, this, &GameView::OnRestartGame);
    bus.UnRegist(EventNameDef::ADD_LIMIT_GAME, this, &GameView::AddGameStep);
}

void GameView::OnBtnQuitClick() {
    EventDispatcher::instance().DispatchEvent(EventNameDef::QUIT_GAME);
}

void GameView::OnTogVoiceClick(bool on) {
    AudioManager::instance().SetSoundSwtch(on);
}

void GameView::OnTogMusicClick(bool on) {
    AudioManager::instance().SetBgmSwtch(on);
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
    if (m_session) m_session->Restart();
}

void GameView::AddGameStep(const EventObjects& objs) {
    if (!m_session || !m_session->scene() || objs.empty()) return;
    if (const int* n = std::any_cast<int>(&objs[0])) m_session->scene()->AddGameStep(*n);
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
