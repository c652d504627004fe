#pragma once
// FakeEmailCheck: EmailCheckPort that records every text it is asked about and answers with a plain rule
// (some text, one "@", a dot after it), or with a fixed answer when one is set.

#include "framework/ports/EmailCheckPort.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class FakeEmailCheck final : public EmailCheckPort {
public:
    bool IsEmail(std::string_view text) const override {
        asked.emplace_back(text);
        if (answer) return *answer;
        const auto at = text.find('@');
        if (at == std::string_view::npos || at == 0 || text.find('@', at + 1) != std::string_view::npos) return false;
        const auto dot = text.find('.', at + 1);
        return dot != std::string_view::npos && dot > at + 1 && dot + 1 < text.size();
    }

    std::optional<bool> answer;
    mutable std::vector<std::string> asked;
};

} // namespace game
