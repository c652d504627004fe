#pragma once
// GameUi: the in-level display above the board: the level caption, the limit and its title, the score with its
// three-star progress bar, and one counter per goal. A destroyed piece that counts for a goal flies to its counter
// (a routine on game time), which then counts down and shows a tick when the goal is met; currency goals count up
// and never complete. It is the scene's goal display port; the play presenter feeds it the score. The display is
// a text model (what the terminal reads); bound to its template's controls (`Bind`), it writes the same model into
// them: texts, the filled bar and its stars, the headlines, and one counter (`GoalItem`) per goal. Main thread.
//
// Sections: 1. Progress bar  2. Goal counters  3. The display

#include "framework/EventDispatcher.h"
#include "match3/core/Goals.h"
#include "match3/core/Level.h"
#include "match3/scene/ScenePorts.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace game {

class GoalItem;
class PrefabBinder;

// ---- 1. Progress bar -----------------------------------------------------------------------------------------

class ProgressBar {
public:
    // Fill 0, the thresholds stored, the stars reset for a new level.
    void Fill(int star1, int star2, int star3);
    // Fill = the integer percent of `star3`; each star whose threshold is reached activates once per level.
    void UpdateProgressBar(int score);
    // score x 100 div `star3` (0 when `star3` is 0).
    int GetProgressValue(int score) const;

    int star1 = 0, star2 = 0, star3 = 0;
    int fill = 0;                        // percent
    std::array<bool, 3> hasStarSettle{}; // hasStar1Settle .. hasStar3Settle
    // A star's effect runs when the level shows the star settlement for that star count.
    std::array<bool, 3> starEffect{};
    const Level* level = nullptr;
    // Runs with the star (1 to 3) whose effect starts; the level's screen sends the star on its way.
    std::function<void(int star)> onStarEffect;
    // Sets `onStarEffect`; a star already reached whose effect found no hook (a threshold of 0 or less is reached
    // as the level opens, before its screen sets the hook) has its effect started now, once.
    void SetOnStarEffect(std::function<void(int star)> hook);

private:
    void StartDueEffects();
    std::array<bool, 3> m_effectStarted{};
};

// ---- 2. Goal counters ----------------------------------------------------------------------------------------

struct GoalUiElement {
    Goal currentGoal;
    std::string image; // the icon's sprite name
    std::string amountText;
    bool amountShown = true;
    bool tickShown = false;
    bool crossShown = false;
    bool isCompleted = false;
    int targetAmount = 0;
    int currentAmount = 0;
    bool currency = false; // a coin or cash goal: counts up from 0

    void Fill(const Goal& goal, bool isReward);
    // True for a block goal of type `t`.
    bool GetGoalType(BlockType t) const;
    void UpdateGoal(BlockType t);
    void UpdateCurrencyGoal(BlockType t);
    void SetCompletedTick(bool done);
};

// An icon on its way from the board to a counter.
struct GoalFlight {
    int counter = 0;
    int cell = -1;
    double startTime = 0.0; // game time
};

// ---- 3. The display ------------------------------------------------------------------------------------------

class GameUi final : public plat::Behaviour, public GoalUiPort {
public:
    // Seconds from a piece's destruction to its icon reaching the counter: the icon grows to 1.5 from 0.3 s over
    // 0.4 s and back to 1 from 0.7 s over 0.7 s while it moves from 0.3 s over 0.9 s, so its timeline ends at 1.4 s.
    static constexpr float kFlightSeconds = 1.4f;
    // The flying icon's scale on the screen canvas for a board of orthographic size `ortho` on a `width` x `height`
    // screen: block goals (H / 100) / (2 o) / (max(W, H) / 1628); currency goals (W / 100) / (2 o) / (H / 750) on
    // a screen taller than wide, else (H / 100) / (2 o) / (W / 1628).
    static float FlightScale(float width, float height, float ortho, bool currency);

    bool isReward = false;

    // The level's caption, limit title and progress thresholds, before the scene starts it.
    void ShowLevel(const Level& level);
    void SetGoals(const std::vector<Goal>& goals) override;
    void AddGoals(const Piece& piece, int cell, bool fly) override;
    // One counter per collected goal, filled with the collected amounts (the settlement's row); nothing for none.
    void LayOutGoals(const std::vector<CollectBlockGoal>& list);
    void SetScore(int score);
    void SetLimit(std::string_view text);
    // The board's cell positions in world space (where flying icons start).
    void SetCellPositions(std::vector<plat::Vector3> positions) { m_cellPositions = std::move(positions); }

    // Binds the display's controls by name through `binder` (the template's "limitTitleText", "limitText",
    // "Text_CurLevel", "scoreText", "progressBarImage", "star1Image".."star3Image", "goalUi", "goalHeadline",
    // "scoreGoalHeadline"; a missing name is left out; levels have no score goal, so that headline stays hidden) and
    // draws the model into them.
    void Bind(const PrefabBinder& binder);
    // Binds only the node that the goal counters stand under (a row of counters without the rest of the display,
    // as the spin-wheel settlement shows the collected goals); the counters are made there from now on.
    void BindGoalGroup(plat::GameObject* group);
    // Writes the model into the bound controls (nothing when unbound).
    void Redraw();
    // The progress bar's star k (1 to 3) on screen, or null.
    plat::GameObject* starImage(int k) const {
        return k >= 1 && k <= 3 ? m_starImages[static_cast<size_t>(k - 1)].Get() : nullptr;
    }
    // The goal counters on screen, one per goal (empty when unbound).
    const std::vector<plat::Ref<GoalItem>>& goalItems() const { return m_goalItems; }

    std::string limitTitleText;
    std::string limitText;
    std::string Text_CurLevel;
    std::string scoreText = "0";
    bool goalHeadline = false;
    ProgressBar progressBar;
    std::vector<GoalUiElement> goals;
    std::vector<GoalFlight> flights; // icons in the air
    // Counters on their way to the spin wheel (they go once they arrive).
    int flyingToWheel = 0;
    static constexpr float kWheelFlightSeconds = 1.5f; // starts after 0.5 s, moves and fades over 1 s

    void Awake() override;
    void OnDestroy() override;

private:
    // "FLYGOALTOSPINWHEEL": every counter alive flies to the world origin and is then removed.
    void FlyGoalsToSpinWheel(const EventObjects& objs);
    plat::Routine FlyToWheel(int generation);
    void AddGoal(int counter, const Piece& piece, int cell, bool fly, bool currencyGoal);
    plat::Routine Fly(int counter, int cell, BlockType type, bool currencyGoal, int generation);

    void RebuildGoalItems();
    // The icon's image that flies from the board's cell to the counter's icon (bound display only).
    void FlyIcon(int counter, int cell, bool currencyGoal);
    // After a counter's update: the achievement shows on its counter once it is met.
    void AfterUpdate(int counter, bool wasCompleted);
    std::vector<plat::Vector3> m_cellPositions; // the board's cells, for the icons' start

    int m_generation = 0; // counters of an earlier SetGoals ignore their late flights
    // The bound controls.
    bool m_bound = false;
    plat::Ref<plat::Text> m_limitTitleText, m_limitText, m_curLevelText, m_scoreText;
    plat::Ref<plat::Image> m_progressBarImage;
    std::array<plat::Ref<plat::GameObject>, 3> m_starImages;
    std::array<bool, 3> m_starActivated{}; // "activate" set on the star's animator this level
    plat::Ref<plat::GameObject> m_goalUi, m_goalHeadline, m_scoreGoalHeadline;
    std::vector<plat::Ref<GoalItem>> m_goalItems;
};

} // namespace game
