/*
 * Splits typed text into keys in one pass: printable bytes gather in a run, and a control byte
 * ends the run and becomes a key of its own. "c4\n" gives the characters c and 4, then Enter.
 */
#include "app/terminal/TerminalKeys.h"

#include "app/terminal/TerminalGrid.h"

namespace game {

std::vector<TerminalKey> KeysOfText(std::string_view text) {
    using Kind = TerminalKey::Kind;
    std::vector<TerminalKey> keys;
    size_t start = 0; // the printable run since the last control byte
    auto flush = [&](size_t end) {
        for (std::string& ch : Utf8Characters(text.substr(start, end - start))) {
            TerminalKey k;
            k.text = std::move(ch);
            keys.push_back(std::move(k));
        }
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != 0x7F) continue;
        // The run goes out before the control key, which keeps the keys in typing order. UTF-8
        // bytes from 0x80 up never stop a run, so characters stay whole.
        flush(i);
        start = i + 1;
        if (c == '\n' || c == '\r') keys.push_back(TerminalKey::Of(Kind::Enter));
        else if (c == '\t') keys.push_back(TerminalKey::Of(Kind::Tab));
        else if (c == 0x7F || c == 0x08) keys.push_back(TerminalKey::Of(Kind::Backspace));
        else if (c == 0x1B) keys.push_back(TerminalKey::Of(Kind::Escape));
        else if (c == 0x03 || c == 0x04) keys.push_back(TerminalKey::Of(Kind::Interrupt));
    }
    flush(text.size());
    return keys;
}

} // namespace game
