#pragma once
// CommonTips: the toast, a short text that shows and hides itself by its animation (its "close" event). A toast
// asked for while one is open leaves the open one as it is. Also the screens' ToastPort. Main thread only.

#include "framework/BasePanel.h"
#include "framework/ports/ToastPort.h"

#include <string>

namespace game {

class CommonTips final : public BasePanel {
public:
    static constexpr const char* kPanelName = "CommonTips";
    static constexpr int kResId = 46;
    struct Args {
        std::string tips;
    };
    void ReceiveArgs(Args args) { tips = std::move(args.tips); }

    static void CreateView(const std::string& text);
    static void HideView();

    void OnShow(plat::GameObject* obj) override;

    std::string tips;
};

// The toast for the libraries below the screens.
class CommonTipsToast final : public ToastPort {
public:
    void Show(const std::string& text) override { CommonTips::CreateView(text); }
};

} // namespace game
