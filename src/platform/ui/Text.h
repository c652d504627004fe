#pragma once
// Text: the toolkit's plain text control. Headless no glyphs are drawn (its mesh is empty); it keeps what the
// game writes and the dump shows: the text, font, size, style, alignment and colour.

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

#include <string>

namespace plat {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// The fields that both text controls share.
class TextBase : public Graphic {
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string text);
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    const std::string& font() const { return m_font; }
    void SetFont(std::string font) { m_font = std::move(font); }
    FontStyle fontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyle style) { m_fontStyle = style; }
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a) { m_alignment = a; }
    bool supportRichText() const { return m_richText; }
    void SetSupportRichText(bool on) { m_richText = on; }
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float s) { m_lineSpacing = s; }

protected:
    void OnPopulateMesh(UIMesh& triangles) const override { (void)triangles; }

private:
    std::string m_text;
    int m_fontSize = 14;
    std::string m_font = "Arial";
    FontStyle m_fontStyle = FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_richText = true;
    float m_lineSpacing = 1.0f;
};

class Text : public TextBase {};

} // namespace plat
