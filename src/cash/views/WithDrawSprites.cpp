#include "cash/views/WithDrawSprites.h"

namespace game {

std::optional<std::string> WithDrawSprites::GetWithDrawCardSprite(WithDrawTypes type) {
    return GetWithDrawTypeSprite(type, static_cast<int>(WithDrawSpriteKind::Card));
}

std::optional<std::string> WithDrawSprites::GetWithDrawIconSprite(WithDrawTypes type) {
    return GetWithDrawTypeSprite(type, static_cast<int>(WithDrawSpriteKind::Icon));
}

std::optional<std::string> WithDrawSprites::GetWithDrawToggleSprite(WithDrawTypes type) {
    return GetWithDrawTypeSprite(type, static_cast<int>(WithDrawSpriteKind::Toggle));
}

std::optional<std::string> WithDrawSprites::GetWithDrawTypeSprite(WithDrawTypes type, int kind) {
    if (kind < 0 || kind > 2) return std::nullopt;
    const TWCurrencyConfig* config = TWCurrencyConfig::Instance();
    if (config == nullptr) return std::nullopt;
    return config->GetWithDrawTypeSprite(type, static_cast<WithDrawSpriteKind>(kind));
}

} // namespace game
