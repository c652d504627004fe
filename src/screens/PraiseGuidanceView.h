#pragma once
// PraiseGuidanceView: the rate-us popup. Five stars store "lifeTimeLimit" = -1 (the main view never opens it
// again) and open the app's store page; one to four stars show a thank-you toast; close does nothing more. One
// press per showing counts; the closing animation's "close" event hides it. Main thread only.

#include "framework/BasePanel.h"

#include <string>

namespace game {

class PraiseGuidanceView final : public BasePanel {
public:
    static constexpr const char* kPanelName = "PraiseGuidanceView";
    static constexpr int kResId = 50;
    bool onBtn = false; // a button was pressed during this showing

    static void CreateView();
    void CloseView();
    void OnShow(plat::GameObject* obj) override;

    void Button_FiveStarClick();
    void Button_OneToFourStar();
    void Button_CloseClick();
    void AnimEvent(const std::string& evt);

private:
    // Takes the press when none was taken this showing, and starts the closing animation.
    bool TakePress();
};

} // namespace game
