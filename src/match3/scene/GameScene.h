#pragma once
// GameScene: the level scene. It owns the rules of one level (`GameCore`) and spreads their steps over the
// board's routines with the waits of its `SceneSettings`: the tap gate, the group destruction, the settle routine, the
// booster firing cycle and its chain reactions, prop mode and the props, the in-game booster overlay, the countdown,
// the end-of-game check and the award phase. Everything visual goes to a `BoardPresenter`; the ports of ScenePorts.h
// reach the parts built around the board. Main thread only.
//
// A tap takes the pointer's path: the press at a screen point, the main camera, the 2D hit test against the
// board's hit area (tagged "Block"), the cell under the point, the ice refusal and the gate. One hit area spans
// the board and the cell comes from the point (the gaps between cells hit nothing), so a tap costs the scene's
// hit tests one object instead of one per cell. Every wait is a routine wait on game time, so
// the headless engine fast-forwards through a level with the same results as stepping every frame.
//
// Sections: 1. Setup and life  2. State flags  3. Input  4. Groups  5. Settle  6. Boosters  7. Props and overlay
//           8. Limits and end of game  9. Award phase  10. Queries

#include "framework/BaseScene.h"
#include "framework/EventDispatcher.h"
#include "match3/core/BoosterCycle.h"
#include "match3/core/GameCore.h"
#include "match3/core/Props.h"
#include "match3/core/RuleSteps.h"
#include "match3/scene/BoardPresenter.h"
#include "match3/scene/PropObject.h"
#include "match3/scene/ScenePorts.h"
#include "match3/scene/SceneSettings.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"

#include <memory>
#include <optional>
#include <vector>

namespace game {

class LevelFlowFlags;

class GameScene : public BaseScene, private StepView {
public:
    // The cell the level guide lets the player tap while it runs.
    static constexpr int kGuideCell = 21;
    static constexpr const char* kBlockTag = "Block";

    GameScene() = default;
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;
    ~GameScene() override;

    // ---- 1. Setup and life
    // Gives the scene its level, configuration, user kind and source of chance; called before the scene starts.
    // `random` outlives the scene.
    void Setup(Level level, GameConfiguration config, bool isReward, plat::RandomSource& random);
    // Where visuals go (the silent base presenter when never set); outlives the scene.
    void SetPresenter(BoardPresenter* presenter) { m_presenter = presenter ? presenter : &m_silent; }
    ScenePorts ports;
    // The game's level-flow flags (whether the level starts with boosters); the current game's when null. Outlives
    // the scene.
    LevelFlowFlags* flowFlags = nullptr;
    // Layout, speeds and waits: the settings in force when the scene is made; changes apply before it starts.
    SceneSettings settings = SceneSettings::Instance();
    // Scene data (template values); set before the scene starts.
    plat::Vector3 levelLocation;
    // The move counter's world position (where award trails start).
    plat::Vector3 limitTextPosition{0.0f, 6.0f, 0.0f};
    plat::Ref<plat::Camera> mainCamera;

    void Start() override;
    // Rebuilds the board of the same level and starts it again.
    void RestartGame() { ResetLevelData(); }
    void ResetLevelData();
    void StartGame();
    // The three free boosters of a level started through an advertisement (a rocket, a dynamite, a colour bomb of
    // an available colour) on drawn empty or colour cells; clears the flag. A board without such cells gets fewer.
    void StartGameWithBooster();

    // ---- 2. State flags (the rest live in the rules: `Core()`)
    bool playAnimation = false;          // a tapped group is being resolved, until the board has settled
    bool playEliminateAnimation = false; // a fired booster works
    bool propMode = false;               // a prop is armed
    bool inUseProp = false;              // a prop is working; no other starts
    std::optional<PropType> currentPropButton;
    bool suggestedMatch = false;
    float accTime = 0.0f;

    // ---- 3. Input
    void Update() override;
    // Taps arrive through the main-thread queue, which keeps the engine stepping the frame they land in; between
    // taps the scene needs no frame of its own.
    bool NeedsEveryFrame() const override { return false; }
    // The screen point of a cell's centre through the main camera (what a pointer press there reads).
    plat::Vector2 CellScreenPoint(int cell) const;

    // ---- 4. Groups
    void DestroyBlock(int cell);
    // Makes the cell's piece part of a group the player can tap (see `GameCore::MakeGroupAt`) and shows the
    // change; false when that cannot be done on this board.
    bool MakeGroupAt(int cell);

    // ---- 6. Boosters
    // Fires a booster from outside a chain (a tap, a prop, the award phase): spends one move.
    void DestroyBooster(PieceId booster);

    // ---- 7. Props and overlay
    void OnPropButtonPressed(PropType type);
    // The resource id of a prop's template.
    static int GetPropPrefabs(PropType type) { return PropPrefabId(type); }
    // The in-game settings control: closes the top popup when one is open, else opens the settings popup.
    void OnSettingsButtonPressed();
    static constexpr const char* kInGameSettingsPopup = "Popups/InGameSettingsPopup";
    void EnablePropMode(PropType type);
    void FadeInInGameBoosterOverlay();
    void FadeOutInGameBoosterOverlay();
    plat::Ref<plat::CanvasGroup> ingameBoosterPanel;
    plat::Ref<plat::CanvasGroup> ingameBoosterText;
    int ingameBoosterBgTweenId = 0;

    // ---- 8. Limits and end of game
    void UpdateScore(int delta);
    void UpdateLimitText();
    void AddGameStep(int n);
    void CheckEndGame();
    // The deferred steps the end-of-game owner resumes: the award phase, the win popup at once, the loss popup
    // after its delay.
    void AwardBoosters();
    void OpenWinPopup(const std::vector<CollectBlockGoal>& goals);
    void OpenNoMovesOrTimePopup();
    // The same three steps as handlers of the bus events the star settlement raises when it closes on a level
    // that finished under it: "AWARDBOOSTERS" starts the award phase, "SPINSETTLEMENT" opens the win popup at
    // once, "LOSEVIEW" opens the loss popup after its delay. The payload is ignored; a step that does not fit the
    // level's outcome (a flag left over from a level closed under the settlement) is logged and ignored.
    void AwardBoosters(const EventObjects& objs);
    void OpenWinPopup(const EventObjects& objs);
    void OpenNoMovesOrTimePopup(const EventObjects& objs);
    // Registers the three handlers above on the bus, and removes them; the screen that shows the level does both.
    void RegisterEndOfLevelEvents();
    void UnregisterEndOfLevelEvents();

    // ---- 10. Queries
    GameCore& Core() { return *m_core; }
    const GameCore& Core() const { return *m_core; }
    const std::vector<plat::Vector3>& tilePositions() const { return m_tilePositions; }
    // True when nothing of the board is under way: no routine of the board's flow, no lock, no prop at work.
    bool IsIdle() const;
    // True when the level's outcome is decided: won (every goal met) or lost.
    bool IsWon() const { return m_core && m_core->GameFinished() && m_core->AllGoalsComplete(); }
    bool IsLost() const { return m_core && m_core->GameFinished() && !m_core->AllGoalsComplete(); }
    // The latest booster previews.
    const std::vector<int8_t>& Previews() const { return m_previews; }

private:
    void BuildHitArea();
    void HandlePress(plat::Vector2 screenPoint);
    // The cell whose box holds a world point on the board, or -1 (off the board, or between two cells).
    int CellAt(plat::Vector3 world) const;
    plat::Vector3 PositionOf(int cell) const;
    // Shows what the rules changed since the last call and forgets it.
    void Present();
    void CheckMergeTips();
    void ApplyWaits();
    void OnEndOutcome(EndOutcome outcome);

    // The rule steps run on their own clock; game time catches up with it between them (`Pump`).
    RuleSteps& Steps() { return *m_steps; }
    StepClock& StepsClock() { return m_steps->Clock(); }
    void ArmPump();
    plat::Routine Pump();

    // What the rule steps show (StepView).
    void Changes(ChangeLog& log) override;
    void GroupMerge(const std::vector<int>& group, int cell, float seconds) override;
    void Trigger(const Piece& piece, std::string_view trigger) override;
    void SortingOrder(const Piece& piece, int order) override;
    void Slide(const Piece& piece, int fromCell, int toCell, float seconds) override;
    void ComboAnimation(int resId, int cell, const Piece& booster) override;
    void Effect(std::string_view pool, int cell) override;
    void Line(int fromCell, int toCell, float seconds) override;
    void LinesDone() override;
    void ScoreChanged() override;
    void LimitChanged() override;
    void BoosterFiring() override;
    void InputFree() override;
    void EndChecked(EndOutcome outcome) override;
    void Previews(const std::vector<int8_t>& previews) override;
    void BasketCollect(const Piece& piece, int cell) override;
    void AwardBanner(bool shown) override;
    void AwardTrail(int cell, float seconds) override;
    void AwardPhaseEnded() override;

    // A prop's object from its template (a plain object with the prop's component without the resource table).
    plat::GameObject* MakeProp(PropType type);
    void CreateProp(PropType type, int cell);
    void CreateBasketProp(int cell, BlockType colour, plat::Vector3 buttonPosition);
    void UseProp(PropType type, int cell, BlockType colour, float eliminateDelay, float startDelay);
    plat::Routine PropLifetime(plat::Ref<plat::GameObject> prop, float seconds);
    void PropDone(plat::GameObject* prop);
    void EndPropMode();

    plat::Routine StartCountdown();
    plat::Routine OpenWinPopupAsync();
    plat::Routine OpenNoMovesOrTimePopupAsync();

    // Counts the board's flow routines alive (shared, so a routine torn down after the scene writes safely).
    struct Busy {
        explicit Busy(std::shared_ptr<int> n) : count(std::move(n)) { ++*count; }
        ~Busy() { --*count; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        std::shared_ptr<int> count;
    };

    std::unique_ptr<GameCore> m_core;
    std::unique_ptr<RuleSteps> m_steps;
    plat::RoutineHandle m_pump;
    plat::Ref<Basket> m_basket; // the basket at work
    double m_pumpDue = 0.0;
    BoardPresenter m_silent;
    BoardPresenter* m_presenter = &m_silent;
    ChangeLog m_log;
    std::vector<plat::Vector3> m_tilePositions;
    plat::Ref<plat::GameObject> m_hitArea; // spans the board, tagged "Block"
    std::vector<int8_t> m_previews;
    std::vector<int> m_group;
    std::shared_ptr<int> m_busy = std::make_shared<int>(0);
    plat::RoutineHandle m_countdown;
    int m_lastTapFrame = -1;
    int m_fadeOutTweenId = 0;
    bool m_setUp = false;
};

} // namespace game
