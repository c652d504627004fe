/*
 * Turns whatever text reaches the field into a filtered value and keeps its label and placeholder
 * in step with it. SetText, typing and backspace all end in Set, which runs Filter, stores the
 * result, redraws the label and then tells the value listeners. Typing and backspace work only
 * while the focus flag is on; a left click or a selection raises it, and a deselection or
 * disabling lowers it and reports the end of the edit.
 */
#include "platform/ui/InputField.h"

#include <cctype>
#include <vector>

namespace plat {

namespace {

// Splits UTF-8 text into characters; a malformed byte counts as one character of its own.
std::vector<std::string> Characters(const std::string& s) {
    // Malformed input loses no bytes: E2 28 A1 becomes three entries, because 28 does not continue
    // E2 and A1 cannot start a character. Joining the entries gives the input back, which
    // Backspace relies on.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len = 1;
        if (c >= 0xF0 && c <= 0xF4)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC2 && c < 0xE0)
            len = 2;
        if (len > 1) {
            // A sequence cut off by the end of the string is split into single bytes; without this
            // the loop below would read past the end.
            if (i + len > s.size()) len = 1;
            for (size_t k = 1; k < len; ++k) {
                if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                    len = 1;
                    break;
                }
            }
        }
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

} // namespace

// Rebuilds the text from its start on each change, so the rules for a leading minus and a single
// dot hold for the whole value, not just for the newly typed part. Typing "-2" after "1" in an
// integer field gives "12".
std::string InputField::Filter(const std::string& text) const {
    std::string out;
    int count = 0;
    bool seenDot = false;
    for (const std::string& ch : Characters(text)) {
        // Counts kept characters, so dropped ones use up none of the limit: "a1b2" with limit 2 in
        // an integer field gives "12".
        if (m_characterLimit > 0 && count >= m_characterLimit) break;
        const bool ascii = ch.size() == 1;
        const char c = ch[0];
        bool keep = true;
        switch (m_contentType) {
        case ContentType::IntegerNumber:
            // The minus is judged against what was kept so far: "x-5" gives "-5", as the dropped x
            // leaves the output empty. The cast matters because isdigit is undefined for negative
            // char values.
            keep = ascii && (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && out.empty()));
            break;
        case ContentType::DecimalNumber:
            keep = ascii &&
                   (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && out.empty()) || (c == '.' && !seenDot));
            if (keep && c == '.') seenDot = true;
            break;
        case ContentType::Pin:
            keep = ascii && std::isdigit(static_cast<unsigned char>(c));
            break;
        case ContentType::Alphanumeric:
            keep = ascii && std::isalnum(static_cast<unsigned char>(c));
            break;
        default:
            keep = ch != "\n" && ch != "\r";
            break; // one line
        }
        if (!keep) continue;
        out += ch;
        ++count;
    }
    return out;
}

// Compares after filtering, so typing a rejected character neither redraws the label nor calls a
// listener. The text is stored and shown before listeners run, so they read the new value.
void InputField::Set(std::string text, bool notify) {
    std::string next = Filter(text);
    if (next == m_text) return;
    m_text = std::move(next);
    UpdateLabel();
    if (notify) m_onValueChanged.Invoke(m_text);
}

void InputField::UpdateLabel() {
    if (TextBase* label = m_textComponent.Get()) {
        if (m_contentType == ContentType::Password || m_contentType == ContentType::Pin) {
            // One asterisk per character, not per byte: "né1" is four bytes but shows three.
            label->SetText(std::string(Characters(m_text).size(), '*'));
        } else {
            label->SetText(m_text);
        }
    }
    if (Graphic* p = m_placeholder.Get()) p->SetEnabled(m_text.empty());
}

void InputField::SetCharacterLimit(int limit) {
    m_characterLimit = limit < 0 ? 0 : limit;
    // Filters the current text again, so a lower limit cuts it at once and listeners hear of the
    // cut.
    Set(m_text, true);
}

void InputField::SetContentType(ContentType t) {
    m_contentType = t;
    Set(m_text, true);
    // Set returns early when the text survives the new type unchanged, yet the label may still
    // have to change: "abc" going from Standard to Password must now show "***".
    UpdateLabel();
}

void InputField::SetTextComponent(TextBase* t) {
    m_textComponent = Ref<TextBase>(t);
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
    m_placeholder = Ref<Graphic>(g);
    UpdateLabel();
}

// A click and a selection can both lead here for one press; the second call just sets the flag
// again.
void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable()) return;
    m_focused = true;
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before the listeners run, so a listener that disables or deselects the field does
    // not report the same edit twice.
    m_focused = false;
    m_onEndEdit.Invoke(m_text);
}

void InputField::Type(const std::string& typed) {
    if (!m_focused) return;
    SetText(m_text + typed);
}

void InputField::Backspace() {
    if (!m_focused || m_text.empty()) return;
    auto chars = Characters(m_text);
    // Removes a whole character, so a two-byte "é" goes in one step and no half sequence is left
    // behind.
    chars.pop_back();
    std::string next;
    for (const auto& c : chars) next += c;
    SetText(next);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    ActivateInputField();
}

void InputField::OnSelect(PointerEventData& data) {
    (void)data;
    ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& data) {
    (void)data;
    DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    m_textComponent = map.Remap(m_textComponent);
    m_placeholder = map.Remap(m_placeholder);
}

} // namespace plat
