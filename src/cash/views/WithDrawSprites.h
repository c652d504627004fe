#pragma once
// The payout services' picture names of the current language entry of the currency presentation asset: the
// card, the small icon and the toggle picture of a payout way. Static; main thread only.

#include "cash/TWCurrencyConfig.h"

#include <optional>
#include <string>

namespace game {

class WithDrawSprites {
public:
    WithDrawSprites() = delete;
    // The first payout service of the current language whose way is `type`; nullopt when none is (or there is no
    // asset).
    static std::optional<std::string> GetWithDrawCardSprite(WithDrawTypes type);
    static std::optional<std::string> GetWithDrawIconSprite(WithDrawTypes type);
    static std::optional<std::string> GetWithDrawToggleSprite(WithDrawTypes type);
    // Card 0, Icon 1, Toggle 2; nullopt for any other kind.
    static std::optional<std::string> GetWithDrawTypeSprite(WithDrawTypes type, int kind);
};

} // namespace game
