/*
 * Changes the display's model first and then lets Redraw push it into whatever controls are bound,
 * so the same calls work with or without a screen. SetGoals and LayOutGoals fill the counters'
 * models, and RebuildGoalItems makes the on-screen items, matched to the models by index. A
 * destroyed piece goes through AddGoals to AddGoal, which counts it at once or starts Fly to count
 * it after the icon's flight. Fly and FlyToWheel carry the generation they started in and stop
 * after their wait if SetGoals has raised m_generation since.
 */
#include "match3/play/GameUi.h"

#include "framework/EventNameDef.h"
#include "framework/PrefabBinder.h"
#include "match3/data/GameUtil.h"
#include "match3/data/SoundManager.h"
#include "match3/play/GoalItem.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/sys/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace game {

// ---- 1. Progress bar -----------------------------------------------------------------------------------------

void ProgressBar::Fill(int s1, int s2, int s3) {
    fill = 0;
    star1 = s1;
    star2 = s2;
    star3 = s3;
    hasStarSettle = {};
    starEffect = {};
    m_effectStarted = {};
    // Scoring 0 must come after the resets and the new thresholds: it settles the stars whose
    // threshold is 0 or less, and a star left settled from the last level would be skipped.
    UpdateProgressBar(0);
}

void ProgressBar::SetOnStarEffect(std::function<void(int star)> hook) {
    onStarEffect = std::move(hook);
    StartDueEffects();
}

// Serves both orders of events: a star reached before the hook is set waits in starEffect, and one
// reached later starts from UpdateProgressBar.
void ProgressBar::StartDueEffects() {
    if (!onStarEffect) return;
    for (size_t k = 0; k < 3; ++k) {
        if (!starEffect[k] || m_effectStarted[k]) continue;
        // Marked before the call, so a hook that leads back here, for example by setting the
        // score, does not start the same star again.
        m_effectStarted[k] = true;
        onStarEffect(static_cast<int>(k) + 1);
    }
}

// Widened to 64 bits because score x 100 passes the int range from 21474837 on. The division
// truncates and nothing caps the result: with star3 at 4000, a score of 1500 gives 37 and 5000
// gives 125.
int ProgressBar::GetProgressValue(int score) const {
    return star3 == 0 ? 0 : static_cast<int>(static_cast<int64_t>(score) * 100 / star3);
}

// A settled star stays settled even if a later score is lower. With thresholds 1000, 2500 and
// 4000, a score of 2600 sets fill to 65 and settles stars 1 and 2 in one call.
void ProgressBar::UpdateProgressBar(int score) {
    fill = GetProgressValue(score);
    const int thresholds[3] = {star1, star2, star3};
    for (int k = 0; k < 3; ++k) {
        // A threshold of 0 or less is reached from the start.
        if (hasStarSettle[static_cast<size_t>(k)] || score < thresholds[k]) continue;
        hasStarSettle[static_cast<size_t>(k)] = true;
        // Asked once, as the star settles; without a level the star still settles but has no
        // effect.
        starEffect[static_cast<size_t>(k)] = level && level->IsShowStarSettlement(k + 1);
    }
    StartDueEffects();
}

// ---- 2. Goal counters ----------------------------------------------------------------------------------------

void GoalUiElement::Fill(const Goal& goal, bool isReward) {
    currentGoal = goal;
    tickShown = crossShown = isCompleted = false;
    amountShown = true;
    currentAmount = 0;
    if (auto* block = std::get_if<CollectBlockGoal>(&currentGoal)) {
        currency = block->blockType == BlockType::Coin || block->blockType == BlockType::Cash;
        // The element's own copy of the goal is rewritten to the user's currency, so GetGoalType
        // later matches only that type: a Coin goal in reward mode becomes Cash and ignores Coin
        // pieces.
        if (currency) block->blockType = isReward ? BlockType::Cash : BlockType::Coin;
        image = GameUtil::BlockTypeSpriteName(static_cast<int>(block->blockType));
        targetAmount = block->amount;
        // A currency counter starts at 0 whatever its amount; targetAmount is stored, but
        // UpdateCurrencyGoal does not read it.
        amountText = currency ? "0" : std::to_string(block->amount);
    } else if (const auto* blocker = std::get_if<CollectBlockerGoal>(&currentGoal)) {
        currency = false;
        image = GameUtil::BlockerTypeSpriteName(static_cast<int>(blocker->blockerType));
        targetAmount = blocker->amount;
        amountText = std::to_string(blocker->amount);
    }
}

bool GoalUiElement::GetGoalType(BlockType t) const {
    const auto* block = std::get_if<CollectBlockGoal>(&currentGoal);
    return block && block->blockType == t;
}

// With a target of 3 the text goes from 3 to 2, 1 and 0, and the third piece swaps the amount for
// the tick. A fourth, already in the air when the goal was met, is clamped back to 3, and
// isCompleted keeps the sound from playing twice.
void GoalUiElement::UpdateGoal(BlockType t) {
    if (!GetGoalType(t)) return;
    currentAmount += 1;
    if (currentAmount >= targetAmount) {
        currentAmount = targetAmount;
        if (!isCompleted) {
            SetCompletedTick(true);
            if (auto* sounds = SoundManager::instance.Get()) sounds->PlaySound("ReachedGoal", false);
        }
    }
    amountText = std::to_string(targetAmount - currentAmount);
}

void GoalUiElement::UpdateCurrencyGoal(BlockType t) {
    if (!GetGoalType(t)) return;
    currentAmount += 1;
    amountText = std::to_string(currentAmount);
}

// Both outcomes hide the amount: true leaves the tick, false the cross. Fill shows the amount
// again.
void GoalUiElement::SetCompletedTick(bool done) {
    isCompleted = done;
    amountShown = false;
    tickShown = done;
    crossShown = !done;
}

// ---- 3. The display ------------------------------------------------------------------------------------------

void GameUi::ShowLevel(const Level& level) {
    // Cleared before Redraw, so that the new level's stars can trigger their animation again.
    m_starActivated = {};
    Text_CurLevel = plat::Localization::Translate("Lv") + std::to_string(level.id);
    limitTitleText = plat::Localization::Translate(level.limitType == LimitType::Time ? "Time" : "Moves");
    // Set before Fill, whose scoring of 0 may already ask the level about a star's effect. Only
    // the pointer is kept, so the level must outlive its use here.
    progressBar.level = &level;
    progressBar.Fill(level.score1, level.score2, level.score3);
    scoreText = "0";
    Redraw();
}

void GameUi::SetGoals(const std::vector<Goal>& list) {
    // Makes the routines still waiting give up: their counter indexes refer to the list cleared
    // below.
    ++m_generation;
    goals.clear();
    flights.clear();
    for (const Goal& g : list) {
        GoalUiElement element;
        element.Fill(g, isReward);
        goals.push_back(std::move(element));
    }
    goalHeadline = true;
    RebuildGoalItems();
}

void GameUi::Awake() {
    EventDispatcher::instance().Register(EventNameDef::FLYGOALTOSPINWHEEL, this, &GameUi::FlyGoalsToSpinWheel);
}

void GameUi::OnDestroy() {
    EventDispatcher::instance().Unregister(EventNameDef::FLYGOALTOSPINWHEEL, this, &GameUi::FlyGoalsToSpinWheel);
    // The counters belong to this display, not to the screen node they stand under.
    for (auto& item : m_goalItems)
        if (auto* g = item.Get()) plat::Destroy(g->gameObject());
    m_goalItems.clear();
}

// Appends to the counters already there and leaves m_generation alone, so a flight to the wheel
// under way still finishes and removes only the older models.
void GameUi::LayOutGoals(const std::vector<CollectBlockGoal>& list) {
    for (const CollectBlockGoal& g : list) {
        GoalUiElement element;
        element.Fill(g, isReward);
        goals.push_back(std::move(element));
    }
    RebuildGoalItems();
}

void GameUi::FlyGoalsToSpinWheel(const EventObjects&) {
    if (goals.empty()) return;
    // The number is taken now, because LayOutGoals may add counters before the flight ends.
    flyingToWheel = static_cast<int>(goals.size());
    StartCoroutine(FlyToWheel(m_generation));
}

plat::Routine GameUi::FlyToWheel(int generation) {
    for (auto& item : m_goalItems)
        if (auto* g = item.Get()) g->FlyThisGoalToSpinWheel();
    co_await plat::WaitForSeconds(kWheelFlightSeconds);
    // SetGoals has replaced the list meanwhile; erasing now would take the new counters.
    if (generation != m_generation) co_return;
    // The counters that flew are gone; any laid out since stay.
    const auto n = static_cast<size_t>(std::min<int>(flyingToWheel, static_cast<int>(goals.size())));
    // New counters are appended, so the flown ones are the first n: with 2 flying and 3 laid out
    // during the wait, the first 2 of 5 go and 3 stay.
    goals.erase(goals.begin(), goals.begin() + static_cast<std::ptrdiff_t>(n));
    flyingToWheel = 0;
    RebuildGoalItems();
}

void GameUi::SetScore(int score) {
    scoreText = std::to_string(score);
    progressBar.UpdateProgressBar(score);
    Redraw();
}

void GameUi::SetLimit(std::string_view text) {
    limitText = std::string(text);
    Redraw();
}

void GameUi::Bind(const PrefabBinder& binder) {
    // Redraw and RebuildGoalItems do nothing until this is set, so it comes before the rebuild at
    // the end, which also draws the model as it stands.
    m_bound = true;
    m_limitTitleText = binder.GetObj<plat::Text>("limitTitleText");
    m_limitText = binder.GetObj<plat::Text>("limitText");
    m_curLevelText = binder.GetObj<plat::Text>("Text_CurLevel");
    m_scoreText = binder.GetObj<plat::Text>("scoreText");
    m_progressBarImage = binder.GetObj<plat::Image>("progressBarImage");
    for (size_t k = 0; k < m_starImages.size(); ++k)
        m_starImages[k] = binder.GetGameObject("star" + std::to_string(k + 1) + "Image");
    m_goalUi = binder.GetGameObject("goalUi");
    m_goalHeadline = binder.GetGameObject("goalHeadline");
    m_scoreGoalHeadline = binder.GetGameObject("scoreGoalHeadline");
    // At start both headlines are hidden; SetGoals shows the goal one.
    if (m_scoreGoalHeadline) m_scoreGoalHeadline->SetActive(false);
    RebuildGoalItems();
}

void GameUi::BindGoalGroup(plat::GameObject* group) {
    m_bound = true;
    m_goalUi = group;
    RebuildGoalItems();
}

void GameUi::Redraw() {
    if (!m_bound) return;
    if (m_limitTitleText) m_limitTitleText->SetText(limitTitleText);
    if (m_limitText) m_limitText->SetText(limitText);
    if (m_curLevelText) m_curLevelText->SetText(Text_CurLevel);
    if (m_scoreText) m_scoreText->SetText(scoreText);
    if (m_goalHeadline) m_goalHeadline->SetActive(goalHeadline);
    if (auto* bar = m_progressBarImage.Get()) {
        bar->SetFillAmount(static_cast<float>(progressBar.fill) / 100.0f);
        // Each star stands at its threshold's share of the bar (star 3 at its end), 10 units back, 58 above.
        auto* rect = dynamic_cast<plat::RectTransform*>(bar->transform());
        const int thresholds[3] = {progressBar.star1, progressBar.star2, progressBar.star3};
        for (size_t k = 0; k < m_starImages.size(); ++k) {
            plat::GameObject* star = m_starImages[k].Get();
            if (!star) continue;
            star->SetActive(progressBar.hasStarSettle[k]);
            if (progressBar.hasStarSettle[k] && !m_starActivated[k]) {
                // Once per level, as the star is reached.
                m_starActivated[k] = true;
                if (auto* animator = star->GetComponent<plat::Animator>();
                    animator && animator->HasParameter("activate"))
                    animator->SetTrigger("activate");
            }
            auto* starRect = dynamic_cast<plat::RectTransform*>(star->transform());
            if (!rect || !starRect) continue;
            // With star1 at 1000, star3 at 4000 and a bar 400 wide, star 1 has share 0.25 and
            // stands at the bar's x + 100 - 10. The sum takes the bar's local position as its left
            // end and places the star in the same parent space.
            const float share = static_cast<float>(progressBar.GetProgressValue(thresholds[k])) / 100.0f;
            const plat::Vector3 at = rect->localPosition();
            starRect->SetLocalPosition({at.x + rect->rect().width * share - 10.0f, at.y + 58.0f, 0.0f});
        }
    }
    // The lists can differ in length when a counter could not be made, so both bounds are needed.
    for (size_t i = 0; i < m_goalItems.size() && i < goals.size(); ++i)
        if (auto* item = m_goalItems[i].Get()) item->Show(goals[i]);
}

void GameUi::RebuildGoalItems() {
    if (!m_bound) return;
    for (auto& item : m_goalItems)
        if (auto* g = item.Get()) plat::Destroy(g->gameObject());
    m_goalItems.clear();
    if (m_goalUi) {
        for (size_t i = 0; i < goals.size(); ++i) {
            GoalItem* item = GoalItem::Create(m_goalUi->transform());
            // Stops rather than skips, so that item i stands for goals[i]; Redraw, FlyIcon and
            // AfterUpdate use one index for both lists.
            if (!item) break;
            m_goalItems.emplace_back(item);
        }
    }
    // Runs even with no goals or no group, because Bind relies on it to draw the texts and the
    // bar.
    Redraw();
}

void GameUi::AddGoals(const Piece& piece, int cell, bool fly) {
    if (!piece || piece.booster) return;
    const BlockType type = piece.Block();
    // No early exit: two counters of the same block type both take the piece.
    for (size_t i = 0; i < goals.size(); ++i) {
        if (!goals[i].GetGoalType(type)) continue;
        AddGoal(static_cast<int>(i), piece, cell, fly, type == BlockType::Coin || type == BlockType::Cash);
    }
}

void GameUi::AddGoal(int counter, const Piece& piece, int cell, bool fly, bool currencyGoal) {
    GoalUiElement& element = goals[static_cast<size_t>(counter)];
    // A met goal takes no more pieces and shows no flight; currency goals have no cap.
    if (!currencyGoal && element.currentAmount >= element.targetAmount) return;
    // Without a flight, or without a game object, the piece counts at once. wasCompleted is read
    // before the update so that AfterUpdate can tell the piece that met the goal from later ones.
    if (!fly || !gameObject()) {
        const bool wasCompleted = element.isCompleted;
        if (currencyGoal)
            element.UpdateCurrencyGoal(piece.Block());
        else
            element.UpdateGoal(piece.Block());
        Redraw();
        AfterUpdate(counter, wasCompleted);
        return;
    }
    // The amount does not change until landing, so a goal at 2 of 3 can still launch several
    // icons; UpdateGoal caps the surplus.
    flights.push_back({counter, cell, plat::Time::time()});
    FlyIcon(counter, cell, currencyGoal);
    StartCoroutine(Fly(counter, cell, piece.Block(), currencyGoal, m_generation));
}

// On a screen at least as wide as tall both kinds agree: 1628 x 750 with ortho 5 gives 7.5 / 10 /
// 1 = 0.75. On 750 x 1500 they part: a block icon gets 15 / 10 / (1500 / 1628) = 1.628, a currency
// icon 7.5 / 10 / (1500 / 750) = 0.375.
float GameUi::FlightScale(float width, float height, float ortho, bool currency) {
    // FlyIcon passes ortho 0 when there is no main camera; the icon then starts at scale 1 instead
    // of dividing by zero.
    if (width <= 0.0f || height <= 0.0f || ortho <= 0.0f) return 1.0f;
    if (!currency) return (height / 100.0f) / (2.0f * ortho) / (std::max(width, height) / 1628.0f);
    if (height > width) return (width / 100.0f) / (2.0f * ortho) / (height / 750.0f);
    return (height / 100.0f) / (2.0f * ortho) / (width / 1628.0f);
}

void GameUi::FlyIcon(int counter, int cell, bool currencyGoal) {
    // Only the picture depends on this method: when it returns early, Fly still counts the piece.
    if (!m_bound || static_cast<size_t>(counter) >= m_goalItems.size()) return;
    GoalItem* item = m_goalItems[static_cast<size_t>(counter)].Get();
    plat::Image* icon = item ? item->icon() : nullptr;
    if (!icon) return;
    const plat::Camera* camera = plat::Camera::main();
    // The icon starts over the piece's cell: its screen point, which is where the overlay canvas draws.
    plat::Vector3 from = icon->transform()->position();
    if (camera && cell >= 0 && static_cast<size_t>(cell) < m_cellPositions.size()) {
        const plat::Vector3 p = camera->WorldToScreenPoint(m_cellPositions[static_cast<size_t>(cell)]);
        from = {p.x, p.y, 0.0f};
    }
    // Stands under the display and not under the counter, so rebuilding the counters does not
    // destroy an icon in the air.
    auto* object = plat::GameObject::Create("FlyGoalIcon", transform());
    auto* rect = object->AddComponent<plat::RectTransform>();
    if (auto* iconRect = dynamic_cast<plat::RectTransform*>(icon->transform()))
        rect->SetSizeDelta(iconRect->sizeDelta());
    auto* image = object->AddComponent<plat::Image>();
    image->SetSprite(icon->sprite());
    // Kept out of hit tests, so the icon does not block touches on controls it passes over.
    image->SetRaycastTarget(false);
    const float s = FlightScale(static_cast<float>(plat::Screen::width()), static_cast<float>(plat::Screen::height()),
                                camera ? camera->orthographicSize() : 0.0f, currencyGoal);
    rect->SetPosition(from);
    rect->SetLocalScale({s, s, s});
    // A Ref rather than the raw pointer, because the icon may be destroyed with the display before
    // the sequence completes.
    const plat::Ref<plat::GameObject> ref(object);
    // The icon reaches the counter at 1.2 s, 0.2 s before its last scaling ends and Fly counts the
    // piece.
    plat::Tween::NewSequence()
        .Insert(0.3f, plat::Tween::Scale(rect, {1.5f, 1.5f, 1.5f}, 0.4f))
        .Insert(0.7f, plat::Tween::Scale(rect, {1.0f, 1.0f, 1.0f}, 0.7f))
        .Insert(0.3f, plat::Tween::Move(rect, icon->transform()->position(), 0.9f).SetEase(plat::Ease::OutCubic))
        .OnComplete([ref] {
            if (auto* o = ref.Get()) plat::Destroy(o);
        });
}

// Called after Redraw, which has already switched the tick on through GoalItem::Show, so Achieved
// animates a tick that is active. Only the change from unmet to met gets through, so the
// achievement plays once.
void GameUi::AfterUpdate(int counter, bool wasCompleted) {
    const GoalUiElement& element = goals[static_cast<size_t>(counter)];
    if (wasCompleted || !element.isCompleted || static_cast<size_t>(counter) >= m_goalItems.size()) return;
    if (auto* item = m_goalItems[static_cast<size_t>(counter)].Get()) item->Achieved();
}

// Takes its arguments by value, since the piece that AddGoal referred to may be gone when the wait
// ends.
plat::Routine GameUi::Fly(int counter, int cell, BlockType type, bool currencyGoal, int generation) {
    co_await plat::WaitForSeconds(kFlightSeconds);
    if (generation != m_generation) co_return;
    // Two flights can share a counter and a cell; the first match is the one launched earlier.
    const auto it = std::find_if(flights.begin(), flights.end(),
                                 [&](const GoalFlight& f) { return f.counter == counter && f.cell == cell; });
    if (it != flights.end()) flights.erase(it);
    // The counter may have flown to the spin wheel meanwhile.
    if (static_cast<size_t>(counter) >= goals.size()) co_return;
    GoalUiElement& element = goals[static_cast<size_t>(counter)];
    const bool wasCompleted = element.isCompleted;
    // The update checks the type again, so if the list has shifted and this index now holds a
    // counter of another type, nothing is counted.
    if (currencyGoal)
        element.UpdateCurrencyGoal(type);
    else
        element.UpdateGoal(type);
    Redraw();
    AfterUpdate(counter, wasCompleted);
}

} // namespace game
