#include "framework/util/UtilText.h"

#include "framework/ports/EmailCheckPort.h"
#include "platform/codec/Codec.h"
#include "platform/sys/Localization.h"

namespace game {

namespace {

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

} // namespace

std::string Util::GetCountryCode() {
    return plat::Localization::CurrentLanguageCode();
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

std::string Util::md5(std::string_view text) {
    return plat::codec::Md5Hex(text);
}

std::string Util::Uid(std::string_view text) {
    const auto last = text.rfind('_');
    return std::string(last == std::string_view::npos ? text : text.substr(last + 1));
}

} // namespace game
