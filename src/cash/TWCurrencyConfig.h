#pragma once
// TWCurrencyConfig: the packaged currency presentation asset ("TWCurrencyConfig" among the packaged resources):
// per device language, the pictures and display names of the payout services. Loaded once and kept. Main thread
// only.

#include "framework/RewardTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct RedeemInfo {
    std::string redeemTypeSprite;        // sprite names
    std::string redeemTypeSmallSprite;
    std::string redeemTypeToggleSprite;
    std::string redeemTypeCashOutItemBg;
    std::string redeemTypeAccountViewBg;
    std::string redeemTypeName;
    WithDrawTypes redeemType = WithDrawTypes::None;
    std::string color; // "#RRGGBB" or "#RRGGBBAA"
};

struct CurrencyLocalization {
    int languageIndex = 0;
    std::string language; // compared with the current language code
    std::string redeemTypesSprite;
    std::vector<RedeemInfo> redeemInfos;
};

// The picture kinds of GetWithDrawTypeSprite.
enum class WithDrawSpriteKind { Card = 0, Icon = 1, Toggle = 2 };

class TWCurrencyConfig {
public:
    static constexpr const char* kAssetName = "TWCurrencyConfig";

    std::vector<CurrencyLocalization> currencyLocalizations;

    // The packaged asset, loaded on first use; null (logged "货币资源丢失 TWCurrencyConfig") when it is missing or
    // does not read.
    static const TWCurrencyConfig* Instance();
    // The entry of the current language, else the first; null when there is none.
    const CurrencyLocalization* GetCurrencyLocalization() const;
    // The sprite name of a payout way's picture in the current language; nullopt when the language has no such way.
    std::optional<std::string> GetWithDrawTypeSprite(WithDrawTypes way, WithDrawSpriteKind kind) const;

    // Reads the asset's JSON text; nullopt and `error` when it is not an object with a non-empty
    // "currencyLocalizations" list. Entries of the wrong shape are left out and named in `error`.
    static std::optional<TWCurrencyConfig> Read(const std::string& text, std::string& error);
    // Forgets the loaded asset (tests).
    static void Reset();
};

} // namespace game
