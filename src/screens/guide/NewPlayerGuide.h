#pragma once
// NewPlayerGuide: the first-play tutorial. A finger on the main view's play button, a finger on the level entry
// popup's play button (which completes the entry step), a finger on a piece of the first board, then a note on
// the move counter (which completes the level step). Steps whose flag is not yet set run again at the next
// occasion. Main thread only.

#include "framework/BasePanel.h"

#include "platform/engine/GameObject.h"

namespace plat {
class Button;
}

namespace game {

class GameScene;

class NewPlayerGuide {
public:
    NewPlayerGuide() = delete;

    static constexpr int kGuideCell = 21;
    static constexpr const char* kTapTerm = "Tap a group of two or more pieces of the same color to collect them!";
    static constexpr const char* kMovesTerm = "Complete the objective before you run out of moves.";

    // Every showing of the main view: the finger on its play button until the entry step is complete.
    static void CheckMainView(BasePanel& mainView, plat::Button* playBtn);
    // The level entry popup: the finger on its plain play button; the press completes the entry step. Nothing
    // when the plain button is not shown (the popup's ad state), so the overlay never hides every way on.
    static void CheckGameEnterView(BasePanel& popup, plat::Button* playBtn);
    // The first board, once its pieces exist: the overlay on the guided piece, or null. A board without a piece
    // in the guided cell cannot show the step; it is marked complete so the board takes every tap.
    static plat::GameObject* CheckGameView(BasePanel& screen, GameScene& scene);
    // The move counter note after the guided group has gone; a tap anywhere completes the level step.
    static plat::GameObject* CheckShowStep(BasePanel& screen, GameScene& scene);
};

} // namespace game
