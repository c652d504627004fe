/*
 * Reads the packaged JSON text into per-language records and answers sprite look-ups from them.
 * Instance() loads the text asset on demand and hands it to Read(), which builds the records; the
 * result stays in one function-local static until Reset() empties it. The look-ups start from the
 * current language's entry and go on to its payout list. Malformed entries are dropped with a
 * note, so a partly damaged asset can still yield a configuration.
 */
#include "cash/TWCurrencyConfig.h"

#include "cash/WithdrawTypes.h"

#include "platform/assets/Asset.h"
#include "platform/assets/Resources.h"
#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

constexpr size_t kMaxText = 1u << 20;

// An empty optional means nothing has been loaded yet, or that the last attempt failed; Instance()
// then tries again on its next call.
std::optional<TWCurrencyConfig>& Loaded() {
    static std::optional<TWCurrencyConfig> loaded;
    return loaded;
}

// A missing key and a value of another type both give an empty string, so a wrong field does not
// cost the whole entry.
std::string Text(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The payout way may be written by name or by number. The range test comes before the cast: 6 is
// accepted, 7 gives nullopt, and Read() then leaves the entry out.
std::optional<WithDrawTypes> Way(const nlohmann::json& v) {
    if (v.is_string()) return WithDrawTypesFromName(v.get<std::string>());
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        if (n >= -1 && n <= 6) return static_cast<WithDrawTypes>(n);
    }
    return std::nullopt;
}

} // namespace

std::optional<TWCurrencyConfig> TWCurrencyConfig::Read(const std::string& text, std::string& error) {
    error.clear();
    if (text.size() > kMaxText) {
        error = "the text is larger than 1 MiB";
        return std::nullopt;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // turns into an ordinary error.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const auto list = j.find("currencyLocalizations");
    if (list == j.end() || !list->is_array()) {
        error = "no currencyLocalizations list";
        return std::nullopt;
    }
    auto note = [&error](const std::string& what) { error += (error.empty() ? "" : "; ") + what; };
    TWCurrencyConfig config;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& e = (*list)[i];
        if (!e.is_object()) {
            note("language entry " + std::to_string(i) + " is not an object");
            continue;
        }
        CurrencyLocalization loc;
        if (const auto it = e.find("languageIndex"); it != e.end() && it->is_number_integer())
            loc.languageIndex = static_cast<int>(it->get<long long>());
        loc.language = Text(e, "language");
        loc.redeemTypesSprite = Text(e, "redeemTypesSprite");
        if (const auto infos = e.find("redeemInfos"); infos != e.end() && infos->is_array()) {
            for (size_t k = 0; k < infos->size(); ++k) {
                const auto& r = (*infos)[k];
                // The object test comes first because a key look-up on another JSON type would
                // throw.
                const auto type = r.is_object() && r.contains("redeemType") ? Way(r["redeemType"]) : std::nullopt;
                if (!type) {
                    note("payout entry " + std::to_string(k) + " of language " + std::to_string(i) +
                         " has no payout way");
                    continue;
                }
                RedeemInfo info;
                info.redeemType = *type;
                info.redeemTypeSprite = Text(r, "redeemTypeSprite");
                info.redeemTypeSmallSprite = Text(r, "redeemTypeSmallSprite");
                info.redeemTypeToggleSprite = Text(r, "redeemTypeToggleSprite");
                info.redeemTypeCashOutItemBg = Text(r, "redeemTypeCashOutItemBg");
                info.redeemTypeAccountViewBg = Text(r, "redeemTypeAccountViewBg");
                info.redeemTypeName = Text(r, "redeemTypeName");
                info.color = Text(r, "color");
                loc.redeemInfos.push_back(std::move(info));
            }
        }
        config.currencyLocalizations.push_back(std::move(loc));
    }
    // Reached also when the list held entries but none was an object; `error` then carries their
    // notes too.
    if (config.currencyLocalizations.empty()) {
        note("no language entry");
        return std::nullopt;
    }
    return config;
}

const TWCurrencyConfig* TWCurrencyConfig::Instance() {
    auto& loaded = Loaded();
    if (!loaded) {
        const auto asset = plat::Resources::Load<plat::TextAsset>(kAssetName);
        // This text reaches the log only when the asset is absent; Read() clears it at once.
        std::string error = "missing";
        if (asset) loaded = Read(asset->text(), error);
        if (!loaded) {
            plat::Log::Error(std::string("货币资源丢失 TWCurrencyConfig (") + error + ")");
            return nullptr;
        }
        // Here the load succeeded, so a non-empty text names the entries that were left out.
        if (!error.empty()) plat::Log::Error("TWCurrencyConfig: " + error);
    }
    return &*loaded;
}

const CurrencyLocalization* TWCurrencyConfig::GetCurrencyLocalization() const {
    if (currencyLocalizations.empty()) return nullptr;
    const std::string code = plat::Localization::CurrentLanguageCode();
    for (const auto& loc : currencyLocalizations)
        if (loc.language == code) return &loc;
    return &currencyLocalizations.front();
}

// The first entry with this way wins. If it was read without a sprite name, the answer is an empty
// string, not nullopt.
std::optional<std::string> TWCurrencyConfig::GetWithDrawTypeSprite(WithDrawTypes way, WithDrawSpriteKind kind) const {
    const CurrencyLocalization* loc = GetCurrencyLocalization();
    if (loc == nullptr) return std::nullopt;
    for (const auto& info : loc->redeemInfos) {
        if (info.redeemType != way) continue;
        switch (kind) {
        case WithDrawSpriteKind::Card:
            return info.redeemTypeSprite;
        case WithDrawSpriteKind::Icon:
            return info.redeemTypeSmallSprite;
        case WithDrawSpriteKind::Toggle:
            return info.redeemTypeToggleSprite;
        }
    }
    return std::nullopt;
}

// Pointers obtained through Instance() dangle after this.
void TWCurrencyConfig::Reset() {
    Loaded().reset();
}

} // namespace game
