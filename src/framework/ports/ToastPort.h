#pragma once
// ToastPort: the short self-hiding notice ("No Ad Available. Please check back later.", the withdrawal screens'
// messages) that libraries below the screens open. The screens' toast installs it at start-up.

#include "framework/ports/PortSlot.h"

#include <string>

namespace game {

class ToastPort {
public:
    virtual ~ToastPort() = default;
    // Opens the toast with `text`; while one is open the open one stays as it is.
    virtual void Show(const std::string& text) = 0;
};

// Install point; with nothing installed the notice is only logged by the caller, if at all.
using Toast = PortSlot<ToastPort>;

} // namespace game
