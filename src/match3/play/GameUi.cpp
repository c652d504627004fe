#include "match3/play/GameUi.h"

#include "framework/EventNameDef.h"
#include "match3/data/GameUtil.h"

#include "platform/engine/Time.h"
#include "platform/sys/Localization.h"

#include <algorithm>

namespace game {

// ---- 1. Progress bar -----------------------------------------------------------------------------------------

void ProgressBar::Fill(int s1, int s2, int s3) {
    fill = 0;
    star1 = s1;
    star2 = s2;
    star3 = s3;
    hasStarSettle = {};
    starEffect = {};
    UpdateProgressBar(0);
}

int ProgressBar::GetProgressValue(int score) const {
    return star3 == 0 ? 0 : static_cast<int>(static_cast<int64_t>(score) * 100 / star3);
}

void ProgressBar::UpdateProgressBar(int score) {
    fill = GetProgressValue(score);
    const int thresholds[3] = {star1, star2, star3};
    for (int k = 0; k < 3; ++k) {
        // A level without a threshold (0) has no star to earn at a score of 0.
        if (hasStarSettle[static_cast<size_t>(k)] || thresholds[k] <= 0 || score < thresholds[k]) continue;
        hasStarSettle[static_cast<size_t>(k)] = true;
        starEffect[static_cast<size_t>(k)] = level && level->IsShowStarSettlement(k + 1);
    }
}

// ---- 2. Goal counters ----------------------------------------------------------------------------------------

void GoalUiElement::Fill(const Goal& goal, bool isReward) {
    currentGoal = goal;
    tickShown = crossShown = isCompleted = false;
    amountShown = true;
    currentAmount = 0;
    if (auto* block = std::get_if<CollectBlockGoal>(&currentGoal)) {
        currency = block->blockType == BlockType::Coin || block->blockType == BlockType::Cash;
        if (currency) block->blockType = isReward ? BlockType::Cash : BlockType::Coin;
        image = GameUtil::BlockTypeSpriteName(static_cast<int>(block->blockType));
        targetAmount = block->amount;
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

void GoalUiElement::UpdateGoal(BlockType t) {
    if (!GetGoalType(t)) return;
    currentAmount += 1;
    if (currentAmount >= targetAmount) {
        currentAmount = targetAmount;
        if (!isCompleted) SetCompletedTick(true);
    }
    amountText = std::to_string(targetAmount - currentAmount);
}

void GoalUiElement::UpdateCurrencyGoal(BlockType t) {
    if (!GetGoalType(t)) return;
    currentAmount += 1;
    amountText = std::to_string(currentAmount);
}

void GoalUiElement::SetCompletedTick(bool done) {
    isCompleted = done;
    amountShown = false;
    tickShown = done;
    crossShown = !done;
}

// ---- 3. The display ------------------------------------------------------------------------------------------

void GameUi::ShowLevel(const Level& level) {
    Text_CurLevel = plat::Localization::Translate("Lv") + std::to_string(level.id);
    limitTitleText = plat::Localization::Translate(level.limitType == LimitType::Time ? "Time" : "Moves");
    progressBar.level = &level;
    progressBar.Fill(level.score1, level.score2, level.score3);
    scoreText = "0";
}

void GameUi::SetGoals(const std::vector<Goal>& list) {
    ++m_generation;
    goals.clear();
    flights.clear();
    for (const Goal& g : list) {
        GoalUiElement element;
        element.Fill(g, isReward);
        goals.push_back(std::move(element));
    }
    goalHeadline = true;
}

void GameUi::Awake() {
    EventDispatcher::instance().Regist(EventNameDef::FLYGOALTOSPINWHEEL, this, &GameUi::FlyGoalsToSpinWheel);
}

void GameUi::OnDestroy() {
    EventDispatcher::instance().UnRegist(EventNameDef::FLYGOALTOSPINWHEEL, this, &GameUi::FlyGoalsToSpinWheel);
}

void GameUi::LayOutGoals(const std::vector<CollectBlockGoal>& list) {
    for (const CollectBlockGoal& g : list) {
        GoalUiElement element;
        element.Fill(g, isReward);
        goals.push_back(std::move(element));
    }
}

void GameUi::FlyGoalsToSpinWheel(const EventObjects&) {
    if (goals.empty()) return;
    flyingToWheel = static_cast<int>(goals.size());
    StartCoroutine(FlyToWheel(m_generation));
}

plat::Routine GameUi::FlyToWheel(int generation) {
    co_await plat::WaitForSeconds(kWheelFlightSeconds);
    if (generation != m_generation) co_return;
    // The counters that flew are gone; any laid out since stay.
    const auto n = static_cast<size_t>(std::min<int>(flyingToWheel, static_cast<int>(goals.size())));
    goals.erase(goals.begin(), goals.begin() + static_cast<std::ptrdiff_t>(n));
    flyingToWheel = 0;
}

void GameUi::SetScore(int score) {
    scoreText = std::to_string(score);
    progressBar.UpdateProgressBar(score);
}

void GameUi::AddGoals(const Piece& piece, int cell, bool fly) {
    if (!piece || piece.booster) return;
    const BlockType type = piece.Block();
    for (size_t i = 0; i < goals.size(); ++i) {
        if (!goals[i].GetGoalType(type)) continue;
        AddGoal(static_cast<int>(i), piece, cell, fly, type == BlockType::Coin || type == BlockType::Cash);
    }
}

void GameUi::AddGoal(int counter, const Piece& piece, int cell, bool fly, bool currencyGoal) {
    GoalUiElement& element = goals[static_cast<size_t>(counter)];
    // A met goal takes no more pieces and shows no flight; currency goals have no cap.
    if (!currencyGoal && element.currentAmount >= element.targetAmount) return;
    if (!fly || !gameObject()) {
        if (currencyGoal)
            element.UpdateCurrencyGoal(piece.Block());
        else
            element.UpdateGoal(piece.Block());
        return;
    }
    flights.push_back({counter, cell, plat::Time::time()});
    StartCoroutine(Fly(counter, cell, piece.Block(), currencyGoal, m_generation));
}

plat::Routine GameUi::Fly(int counter, int cell, BlockType type, bool currencyGoal, int generation) {
    co_await plat::WaitForSeconds(kFlightSeconds);
    if (generation != m_generation) co_return;
    const auto it = std::find_if(flights.begin(), flights.end(),
                                 [&](const GoalFlight& f) { return f.counter == counter && f.cell == cell; });
    if (it != flights.end()) flights.erase(it);
    GoalUiElement& element = goals[static_cast<size_t>(counter)];
    if (currencyGoal)
        element.UpdateCurrencyGoal(type);
    else
        element.UpdateGoal(type);
}

} // namespace game
