#pragma once
// FakeToast: ToastPort that records every text asked for, in order.

#include "framework/ports/ToastPort.h"

#include <string>
#include <vector>

namespace game {

class FakeToast final : public ToastPort {
public:
    void Show(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

} // namespace game
