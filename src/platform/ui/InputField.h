#pragma once
// InputField: a one-line text entry. A press selects and focuses it; a press elsewhere ends the edit; typed text (from
// the front end) is filtered by the content type and cut at the character limit (in characters, not bytes). Its text
// control shows the text (dots for a password) and its placeholder shows while the text is empty. Ending the edit calls
// onEndEdit.

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

#include <string>

namespace plat {

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };

    const std::string& text() const { return m_text; }
    // Sets the text (filtered and cut as typed text is); the value listeners hear of a change.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    // 0: no limit.
    int characterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return m_contentType; }
    void SetContentType(ContentType t);

    TextBase* textComponent() const { return m_textComponent.Get(); }
    void SetTextComponent(TextBase* t);
    Graphic* placeholder() const { return m_placeholder.Get(); }
    void SetPlaceholder(Graphic* g);

    UIEvent<const std::string&>& onValueChanged() { return m_onValueChanged; }
    UIEvent<const std::string&>& onEndEdit() { return m_onEndEdit; }

    bool isFocused() const { return m_focused; }
    void ActivateInputField();
    // Ends the edit: onEndEdit with the text.
    void DeactivateInputField();
    // Typed text (UTF-8) appended at the end while focused.
    void Type(const std::string& typed);
    // Removes the last character while focused.
    void Backspace();

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect(PointerEventData& data) override;
    void OnDeselect(PointerEventData& data) override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Set(std::string text, bool notify);
    std::string Filter(const std::string& text) const;
    void UpdateLabel();

    std::string m_text;
    int m_characterLimit = 0;
    ContentType m_contentType = ContentType::Standard;
    Ref<TextBase> m_textComponent;
    Ref<Graphic> m_placeholder;
    UIEvent<const std::string&> m_onValueChanged;
    UIEvent<const std::string&> m_onEndEdit;
    bool m_focused = false;
};

} // namespace plat
