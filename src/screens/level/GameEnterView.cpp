/*
 * Runs the popups a player passes through before a level, and the cover shown while screens
 * change. LevelEntryPopup::OnShow binds the buttons, reads the level's configuration, has the
 * subclass fill its content, picks the plain or ad state and ends with AfterShow. A press must get
 * through BeginAction first; where an ad may come in between, the rest of the work sits in a
 * callback that compares showing numbers before it touches the popup. Subclasses supply only the
 * rules, ad names, texts and start event, so the press logic is written once.
 */
#include "screens/level/GameEnterView.h"

#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/GameLogger.h"
#include "framework/LevelFlowFlags.h"
#include "framework/PanelManager.h"
#include "framework/SpriteManager.h"
#include "match3/data/AdNameDef.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/panels/GameEnterBoosterGroup.h"
#include "screens/ScreenUtil.h"
#include "screens/guide/NewPlayerGuide.h"
#include "screens/level/LevelPopups.h"

#include "platform/sys/Localization.h"
#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

namespace {

const char* Bool(bool b) {
    return b ? "True" : "False";
}

} // namespace

// ---- Shared -------------------------------------------------------------------------------------------------

void LevelEntryPopup::OnShow(plat::GameObject* obj) {
    // The same object can be shown again, and a successful start leaves m_busy set, so it is
    // cleared here. The new number disowns callbacks of earlier showings: an ad begun in showing 3
    // that answers during showing 4 fails StillShowing(3), although m_shown is true again.
    m_busy = false;
    m_shown = true;
    ++m_showing;
    m_binder = obj->GetComponent<PrefabBinder>();
    if (m_binder == nullptr) {
        GameLogger::LogError(panelName + ": the template has no PrefabBinder");
        return;
    }
    const plat::Ref<LevelEntryPopup> self(this);
    m_binder->SetBtnClick("Button_close", [self] {
        if (self) self->OnCloseBtn();
    });
    m_binder->SetBtnClick("Button_PlayNormalState", [self] {
        if (self) self->OnPlayNormalStateBtn();
    });
    m_binder->SetBtnClick("Button_PlayAdState", [self] {
        if (self) self->OnPlayAdStateBtn();
    });
    m_binder->SetBtnClick("Button_adplay", [self] {
        if (self) self->OnAdplayBtn();
    });
    // Must come before ShowContent and LevelId, which read curLevelCfg for the title, the goals
    // and the ad rules.
    curLevelCfg = GameContext::Current().data.GetCurLevelDataOnLine();
    ShowContent(*m_binder);
    // The handler holds a copy of the name rather than the popup, and ignores its argument, so
    // whatever trigger arrives hides the panel.
    const std::string name = panelName;
    levelflow::BindAnimTrigger(*m_binder, [name](const std::string&) { PanelManager::instance().HidePanel(name); });
    animator = m_binder->GetAnimator("animator");

    adState = NeedsAdState(LevelId());
    screens::SetBoundActive(*m_binder, "normalState", !adState);
    screens::SetBoundActive(*m_binder, "adState", adState);
    screens::SetBoundActive(*m_binder, "boosterGroupBg", adState);
    if (plat::GameObject* group = screens::BoundObject(*m_binder, "boosterGroup")) {
        // Reuses the component added by an earlier showing, so repeated shows don't stack up
        // booster groups.
        auto* booster = group->GetComponent<GameEnterBoosterGroup>();
        if (booster == nullptr) booster = group->AddComponent<GameEnterBoosterGroup>();
        boosterGroup = booster;
        booster->Init(adState);
    }
    // Has to follow the state choice: the tutorial hook checks whether the plain play button is
    // active in the hierarchy, and earlier it would see the template's or the last showing's
    // state.
    AfterShow(*m_binder);
}

void LevelEntryPopup::OnHide() {
    m_shown = false;
}

// Falls back to the current level when no configuration was found, so the ad rules and logs still
// get a level number.
int LevelEntryPopup::LevelId() const {
    return curLevelCfg ? curLevelCfg->id : levelflow::CurrentLevel();
}

// The gate for every button. After a successful start or close nothing clears m_busy until the
// next OnShow, so presses during the closing animation are refused too; only an unrewarded video
// releases it early.
bool LevelEntryPopup::BeginAction() {
    if (m_busy || !m_shown) return false;
    m_busy = true;
    return true;
}

void LevelEntryPopup::StartLevel() {
    EventDispatcher::instance().DispatchEvent(StartEvent());
    CloseView();
}

void LevelEntryPopup::CloseView() {
    levelflow::CloseByAnimation(animator.Get(), panelName);
}

// Callers must have passed BeginAction already. Nothing but the close happens in the callback: no
// start event is sent.
void LevelEntryPopup::CloseAfterEntryIns() {
    const int level = LevelId();
    const bool needIns =
        GameContext::Current().data.adConfiguration.gameEnter.CloseBtnNeedIns(level, plat::Prefs::Current());
    GameLogger::Log("--" + std::to_string(level) + " - GameEnterViewCloseBtnNeedIns" + Bool(needIns));
    const plat::Ref<LevelEntryPopup> self(this);
    const unsigned shown = showing();
    levelflow::AfterInterstitial(needIns, AdNameDef::ins_ad_gameEnterCloseBtn, [self, shown] {
        if (self && self->StillShowing(shown)) self->CloseView();
    });
}

void LevelEntryPopup::OnPlayNormalStateBtn() {
    if (!BeginAction()) return;
    // The flag lives in the shared context, so a plain start writes false rather than rely on what
    // an earlier rewarded start left there.
    GameContext::Current().flags.StartGameWithBooster = false;
    StartLevel();
}

void LevelEntryPopup::OnPlayAdStateBtn() {
    if (!BeginAction()) return;
    GameContext::Current().flags.StartGameWithBooster = false;
    // Asked once per press and kept, because the question itself advances the stored countdown;
    // asking again for the log would use up a second step.
    const bool needIns = PlayBtnNeedIns(LevelId());
    GameLogger::Log("--" + std::to_string(LevelId()) + PlayInsLog() + Bool(needIns));
    const plat::Ref<LevelEntryPopup> self(this);
    const unsigned shown = showing();
    levelflow::AfterInterstitial(needIns, PlayInsPlacement(), [self, shown] {
        if (self && self->StillShowing(shown)) self->StartLevel();
    });
}

// The booster flag is raised only after a reward and before StartLevel, so whoever handles the
// start event can already read it.
void LevelEntryPopup::OnAdplayBtn() {
    if (!BeginAction()) return;
    const plat::Ref<LevelEntryPopup> self(this);
    const unsigned shown = showing();
    levelflow::ShowVideo(VideoPlacement(), [self, shown](bool rewarded) {
        if (!self || !self->StillShowing(shown)) return;
        if (!rewarded) {
            self->EndAction(); // the popup stays and its buttons work again
            return;
        }
        GameContext::Current().flags.StartGameWithBooster = true;
        self->StartLevel();
    });
}

// ---- Level entry and retry ----------------------------------------------------------------------------------

GameEnterView* GameEnterView::CreateView(bool first) {
    // The argument ends up in isFirst, which every choice between entry and retry below branches
    // on.
    return PanelManager::instance().ShowPanel<GameEnterView>(std::string(kPanelName), kResId, 0, {first});
}

void GameEnterView::OnShow(plat::GameObject* obj) {
    onBtn = false;
    LevelEntryPopup::OnShow(obj);
}

// For level 12 the entry title is the translated "Level" followed by " 12"; a retry shows no
// number. Without a configuration an empty goal list is passed, as the optional must not be
// dereferenced.
void GameEnterView::ShowContent(PrefabBinder& binder) {
    const std::string title = isFirst ? plat::Localization::Translate("Level") + " " + std::to_string(LevelId())
                                      : plat::Localization::Translate("Retry");
    binder.SetText("Text_Title", title);
    levelflow::FillGoals(binder, "goalGroup", curLevelCfg ? curLevelCfg->goals : std::vector<Goal>{});
}

// Entry and retry have separate rules, so one level can open in the plain state on entry and in
// the ad state on retry.
bool GameEnterView::NeedsAdState(int level) const {
    const bool need = isFirst ? GameContext::Current().data.adConfiguration.gameEnter.PlayBoosterBtnNeedVideo(level)
                              : GameContext::Current().data.adConfiguration.gameRetry.PlayBoosterBtnNeedVideo(level);
    GameLogger::Log(std::string(isFirst ? "--GameEnterViewNeedAdStatus - " : "--GameRetryViewNeedAdStatus - ") +
                    std::to_string(level) + "-" + Bool(need));
    return need;
}

bool GameEnterView::PlayBtnNeedIns(int level) const {
    auto& prefs = plat::Prefs::Current();
    return isFirst ? GameContext::Current().data.adConfiguration.gameEnter.PlayBtnNeedIns(level, prefs)
                   : GameContext::Current().data.adConfiguration.gameRetry.PlayBtnNeedIns(level, prefs);
}

// Branches on isFirst just as PlayBtnNeedIns does, so the placement asked for belongs to the rule
// that called for the ad.
const char* GameEnterView::PlayInsPlacement() const {
    return isFirst ? AdNameDef::ins_ad_gameEnterPlayBtn : AdNameDef::ins_ad_gameRetryPlayBtn;
}

const char* GameEnterView::VideoPlacement() const {
    return isFirst ? AdNameDef::video_ad_gameEnterBoosterPlayBtn : AdNameDef::video_ad_gameRetryBoosterPlayBtn;
}

std::string GameEnterView::PlayInsLog() const {
    return isFirst ? " - GameEnterViewPlayBtnNeedIns" : " - GameRetryViewPlayBtnNeedIns";
}

const char* GameEnterView::StartEvent() const {
    return isFirst ? EventNameDef::ENTER_GAME : EventNameDef::RESTART_GAME;
}

void GameEnterView::AfterShow(PrefabBinder& binder) {
    // A missing button arrives as null, which the guide accepts by doing nothing. The guide adds
    // its own listener beside the one bound in OnShow.
    NewPlayerGuide::CheckGameEnterView(*this, binder.GetObj<plat::Button>("Button_PlayNormalState"));
}

void GameEnterView::OnCloseBtn() {
    if (onBtn) return;
    if (!BeginAction()) return;
    onBtn = true;
    const int level = LevelId();
    auto& prefs = plat::Prefs::Current();
    const plat::Ref<GameEnterView> self(this);
    const unsigned shown = showing();
    // Leaving the entry popup only closes it; QUIT_GAME is sent on the retry path alone.
    if (isFirst) {
        CloseAfterEntryIns();
        return;
    }
    const bool needIns = GameContext::Current().data.adConfiguration.gameRetry.CloseBtnNeedIns(level, prefs);
    GameLogger::Log("--" + std::to_string(level) + " - GameRetryViewCloseBtnNeedIns" + Bool(needIns));
    // The retry popup leaves without its closing animation; the in-level screen then closes.
    auto quit = [self, shown] {
        // Checked before HidePanel, because OnHide clears m_shown and the test would fail
        // afterwards.
        if (!self || !self->StillShowing(shown)) return;
        PanelManager::instance().HidePanel(kPanelName);
        EventDispatcher::instance().DispatchEvent(EventNameDef::QUIT_GAME);
    };
    levelflow::AfterInterstitial(needIns, AdNameDef::ins_ad_gameRetryCloseBtn, quit);
}

// ---- Bonus level --------------------------------------------------------------------------------------------

GameBonusLevelEnterView* GameBonusLevelEnterView::CreateView() {
    return PanelManager::instance().ShowPanel<GameBonusLevelEnterView>(std::string(kPanelName), kResId, 0);
}

// Images and text follow a single answer about the user, so they can't disagree. No goal rows are
// filled for a bonus level.
void GameBonusLevelEnterView::ShowContent(PrefabBinder& binder) {
    const bool cash = levelflow::IsRewardUser();
    screens::SetBoundActive(binder, "Image_Cash", cash);
    screens::SetBoundActive(binder, "Image_Coins", !cash);
    binder.SetText("Text_Target", cash ? "Collect as many cash as you can!" : "Collect as many coins as you can!");
}

// The bonus entry has no retry form, so it shares the gameEnter rules of the ordinary level entry.
bool GameBonusLevelEnterView::NeedsAdState(int level) const {
    return GameContext::Current().data.adConfiguration.gameEnter.PlayBoosterBtnNeedVideo(level);
}

bool GameBonusLevelEnterView::PlayBtnNeedIns(int level) const {
    return GameContext::Current().data.adConfiguration.gameEnter.PlayBtnNeedIns(level, plat::Prefs::Current());
}

std::string GameBonusLevelEnterView::PlayInsLog() const {
    return " - GameBonusLevelEnterViewPlayBtnNeedIns";
}

const char* GameBonusLevelEnterView::StartEvent() const {
    return EventNameDef::ENTER_GAME;
}

void GameBonusLevelEnterView::OnCloseBtn() {
    if (!BeginAction()) return;
    CloseAfterEntryIns();
}

// ---- Level loading cover ------------------------------------------------------------------------------------

GameLevelLoadingView* GameLevelLoadingView::CreateView(std::function<void()> action) {
    return PanelManager::instance().ShowPanel<GameLevelLoadingView>(std::string(kPanelName), kResId, 0,
                                                                    {std::move(action)});
}

// Static, so it closes the cover by name without needing the instance.
void GameLevelLoadingView::CloseView() {
    PanelManager::instance().HidePanel(kPanelName);
}

void GameLevelLoadingView::OnShow(plat::GameObject* obj) {
    if (auto* binder = obj->GetComponent<PrefabBinder>()) {
        const int n = plat::Random::Shared().Stream("screens").Range(1, 4);
        if (auto* tips = binder->GetObj<plat::Image>("tips")) {
            // A draw of 2 selects "img_loading_02". The native size is applied after the sprite,
            // since it is taken from the sprite in place.
            tips->SetSprite(SpriteManager::instance().GetSprite("img_loading_0" + std::to_string(n)));
            tips->SetNativeSize();
        }
    }
    // Outside the binder check, so the action still runs when the template has no binder and no
    // tip can be set.
    StartCoroutine(RunAction());
}

plat::Routine GameLevelLoadingView::RunAction() {
    co_await plat::NextFrame();
    if (openAction) {
        // Taken out and cleared before the call, so an action that sets a new openAction doesn't
        // have it wiped afterwards. The explicit null matters because a moved-from std::function
        // has an unspecified value. If the cover is shown twice within a frame, the first routine
        // runs the latest action and the second finds none.
        auto action = std::move(openAction);
        openAction = nullptr;
        action();
    }
}

void GameLevelLoadingView::RegisterEvent() {
    EventDispatcher::instance().Register(EventNameDef::ENTER_LEVEL_FINISH, this,
                                         &GameLevelLoadingView::OnEnterLevelFinish);
}

// Must name the same event, object and method as RegisterEvent for the pair to match.
void GameLevelLoadingView::UnregisterEvent() {
    EventDispatcher::instance().Unregister(EventNameDef::ENTER_LEVEL_FINISH, this,
                                           &GameLevelLoadingView::OnEnterLevelFinish);
}

void GameLevelLoadingView::OnEnterLevelFinish(const std::vector<std::any>&) {
    CloseView();
}

} // namespace game
