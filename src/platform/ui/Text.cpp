/*
 * Stores new text and marks the vertices dirty, but only when the text differs.
 */
#include "platform/ui/Text.h"

namespace plat {

void TextBase::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    SetVerticesDirty();
}

} // namespace plat
