#include "framework/util/Util.h"

#include "framework/ports/CountryExchangePort.h"
#include "framework/ports/EmailCheckPort.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TextExtension.h"
#include "platform/codec/Codec.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Culture.h"
#include "platform/sys/Files.h"
#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"

#include <cmath>

namespace game {

namespace {

std::string CountrySymbol() {
    const CountryExchangePort* source = CountryExchangeSource::Get();
    return source == nullptr ? std::string() : source->GetCountryExchange().symbol;
}

bool IsShortFormCountry() {
    return Util::GetCountryCode() == Util::kShortFormCountry;
}

// The length of a UTF-8 text in UTF-16 code units, as the account length rule counts characters: a character
// beyond the basic plane (a four-byte sequence) counts twice.
size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;
        count += (c >= 0xF0) ? 2 : 1;
    }
    return count;
}

std::optional<plat::DateTime> ParseDate(std::string_view text, const plat::Culture& culture) {
    if (auto general = plat::DateTime::Parse(text, culture)) return general;
    for (const std::string_view pattern : {std::string_view(culture.shortDatePattern),
                                           std::string_view("yyyy-MM-dd HH:mm:ss"), std::string_view("yyyy-MM-dd")}) {
        if (pattern.empty()) continue;
        if (auto parsed = plat::DateTime::Parse(text, culture, pattern)) return parsed;
    }
    return std::nullopt;
}

} // namespace

std::string Util::GetCountryCode() {
    return plat::Localization::CurrentLanguageCode();
}

std::string Util::CurrencyFormat(bool isCash, double value, int decimals) {
    if (!isCash) return StringUtils::ThousandthDigit(value, decimals);
    return CountrySymbol() + CurrencyFormatNoSymbol(value, decimals);
}

std::string Util::CurrencyFormat(bool isCash, float value, int decimals) {
    if (!isCash) return StringUtils::ThousandthDigit(value, decimals);
    return CountrySymbol() + CurrencyFormatNoSymbol(value, decimals);
}

std::string Util::CurrencyFormatNoSymbol(double value, int decimals) {
    return IsShortFormCountry() ? TextExtension::NumberToUnit(value) : StringUtils::ThousandthDigit(value, decimals);
}

std::string Util::CurrencyFormatNoSymbol(float value, int decimals) {
    return IsShortFormCountry() ? TextExtension::NumberToUnit(value) : StringUtils::ThousandthDigit(value, decimals);
}

bool Util::CheckAvailable(std::string_view account, WithDrawTypes type) {
    if (account.empty()) return false;
    switch (type) {
    case WithDrawTypes::CashApp:
        return CharacterCount(account) <= 20;
    case WithDrawTypes::DANA: {
        if (account.size() < 9 || account.size() > 14 || account.substr(0, 2) != "08") return false;
        for (char c : account.substr(2)) {
            if (c < '0' || c > '9') return false;
        }
        return true;
    }
    case WithDrawTypes::Pix:
    case WithDrawTypes::OVO:
    case WithDrawTypes::Livin:
        return true;
    default: {
        const EmailCheckPort* check = EmailCheck::Get();
        return check != nullptr && check->IsEmail(account);
    }
    }
}

std::optional<int> Util::DateDiff(std::string_view start, std::string_view end) {
    const plat::Culture& culture = plat::Culture::Current();
    const auto from = ParseDate(start, culture);
    const auto to = ParseDate(end, culture);
    if (!from || !to) {
        plat::Log::Error("Util DateDiff: not a date: \"" + std::string(!from ? start : end) + "\"");
        return std::nullopt;
    }
    constexpr int64_t ticksPerDay = 86400LL * plat::DateTime::kTicksPerSecond;
    // Integer division cuts toward zero, as whole days of a time span do.
    return static_cast<int>((to->ticks - from->ticks) / ticksPerDay);
}

std::string Util::md5(std::string_view text) {
    return plat::codec::Md5Hex(text);
}

std::optional<std::string> Util::md5file(const std::string& path) {
    const auto bytes = plat::ReadFile(path);
    if (!bytes) {
        plat::Log::Error("md5file() fail, error:cannot read " + path);
        return std::nullopt;
    }
    return plat::codec::Md5Hex(*bytes);
}

std::string Util::Uid(std::string_view text) {
    const auto last = text.rfind('_');
    return std::string(last == std::string_view::npos ? text : text.substr(last + 1));
}

int Util::Random(int min, int max) {
    return plat::Random::Shared().Range(min, max);
}

float Util::Random(float min, float max) {
    return plat::Random::Shared().Range(min, max);
}

int64_t Util::GetTime() {
    return static_cast<int64_t>(std::floor(plat::Clock::Source().WallSeconds() * 1000.0));
}

} // namespace game
