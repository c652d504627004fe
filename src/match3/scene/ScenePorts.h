#pragma once
// The level scene's ports to what other parts of the game build around it: the tutorial gate, the prop buttons,
// the goal display and the end-of-game step. Each is a small interface the owner of that part implements; the
// scene works without any of them (level guide complete, no prop in stock, nothing displayed, no popups), and
// each has a recording fake for tests.
//
// Sections: 1. Ports  2. Recording fakes

#include "match3/core/Board.h"
#include "match3/core/Goals.h"
#include "match3/core/Types.h"

#include "platform/engine/Math.h"

#include <array>
#include <string>
#include <vector>

namespace game {

// ---- 1. Ports ------------------------------------------------------------------------------------------------

// The tutorial state the board reads.
class GuideManagerPort {
public:
    virtual ~GuideManagerPort() = default;
    // While the level guide is not complete only the guided cell takes taps.
    virtual bool levelGuideComplete() const = 0;
    // True while the in-level prop guide waits for its guided use (prop mode then stays on after a tap).
    virtual bool GameViewPropGuideActive() const = 0;
};

// The four prop buttons of the in-level screen.
class PropButtonsPort {
public:
    virtual ~PropButtonsPort() = default;
    // Props of a kind in the inventory.
    virtual int Count(PropType type) const = 0;
    // The button's own use step once the prop has been applied (takes one from the inventory).
    virtual void UseProp(PropType type) = 0;
    // Opens the panel that offers a prop the player has none of.
    virtual void OpenGetPropPanel(PropType type) = 0;
    // The button's world position (where the basket rises).
    virtual plat::Vector3 WorldPosition(PropType type) const = 0;
};

// The goal display of the in-level screen.
class GoalUiPort {
public:
    virtual ~GoalUiPort() = default;
    // Shows the level's goals when a level starts.
    virtual void SetGoals(const std::vector<Goal>& goals) = 0;
    // A destroyed piece reaches its goal counter (flying there when `fly`) when it is a goal of the level.
    virtual void AddGoals(const Piece& piece, int cell, bool fly) = 0;
};

// What the end-of-game step does after the check.
enum class EndStep : uint8_t {
    Proceed, // the scene goes on: award phase, or the win or loss popup after its delay
    Deferred // the step waits (the star settlement is showing); the owner resumes it later through the scene
};

// The end of a level around the board: bookkeeping, deferral and the popups.
class EndGamePort {
public:
    virtual ~EndGamePort() = default;
    // A won level (with `awardPhase` when remaining moves are about to become boosters), after `gameFinished`.
    virtual EndStep OnWon(bool awardPhase) = 0;
    // A lost level (the limit used up with goals open).
    virtual EndStep OnLost() = 0;
    // The win popup with the collected goals and the stars of the score.
    virtual void OpenWinPopup(const std::vector<CollectBlockGoal>& goals, int stars) = 0;
    // The loss popup with the collected goals and the reward value of the collected pieces.
    virtual void OpenLosePopup(const std::vector<CollectBlockGoal>& goals, float reward) = 0;
};

// The ports one scene uses; null entries take the defaults above.
struct ScenePorts {
    GuideManagerPort* guide = nullptr;
    PropButtonsPort* propButtons = nullptr;
    GoalUiPort* goalUi = nullptr;
    EndGamePort* endGame = nullptr;
};

// ---- 2. Recording fakes --------------------------------------------------------------------------------------

class RecordingGuideManager : public GuideManagerPort {
public:
    bool levelComplete = true;
    bool propGuideActive = false;
    bool levelGuideComplete() const override { return levelComplete; }
    bool GameViewPropGuideActive() const override { return propGuideActive; }
};

class RecordingPropButtons : public PropButtonsPort {
public:
    std::array<int, kPropTypeCount> stock{};
    std::vector<PropType> used;      // UseProp calls
    std::vector<PropType> getPanels; // OpenGetPropPanel calls
    plat::Vector3 buttonPosition{0.0f, -6.0f, 0.0f};

    int Count(PropType type) const override { return stock[static_cast<size_t>(type)]; }
    void UseProp(PropType type) override {
        used.push_back(type);
        if (stock[static_cast<size_t>(type)] > 0) --stock[static_cast<size_t>(type)];
    }
    void OpenGetPropPanel(PropType type) override { getPanels.push_back(type); }
    plat::Vector3 WorldPosition(PropType) const override { return buttonPosition; }
};

class RecordingGoalUi : public GoalUiPort {
public:
    struct Added {
        PieceId piece = 0;
        int type = 0;
        bool booster = false;
        int cell = -1;
        bool fly = false;
    };
    std::vector<Goal> goals;
    std::vector<Added> added;
    void SetGoals(const std::vector<Goal>& g) override { goals = g; }
    void AddGoals(const Piece& piece, int cell, bool fly) override {
        added.push_back({piece.id, piece.type, piece.booster, cell, fly});
    }
};

class RecordingEndGame : public EndGamePort {
public:
    EndStep answer = EndStep::Proceed;
    std::vector<std::string> calls; // "won", "won+award", "lost", "winPopup", "losePopup" in order
    std::vector<CollectBlockGoal> lastGoals;
    int lastStars = -1;
    float lastReward = 0.0f;

    EndStep OnWon(bool awardPhase) override {
        calls.push_back(awardPhase ? "won+award" : "won");
        return answer;
    }
    EndStep OnLost() override {
        calls.push_back("lost");
        return answer;
    }
    void OpenWinPopup(const std::vector<CollectBlockGoal>& goals, int stars) override {
        calls.push_back("winPopup");
        lastGoals = goals;
        lastStars = stars;
    }
    void OpenLosePopup(const std::vector<CollectBlockGoal>& goals, float reward) override {
        calls.push_back("losePopup");
        lastGoals = goals;
        lastReward = reward;
    }
};

} // namespace game
