/*
 * Prints object trees as indented text, with each active object's name and, as the options ask,
 * its components and world rectangle. Dump and DumpAll first force a canvas update, then hand
 * their starting objects to DumpNode, which recurses into the children and asks Describe for each
 * component's text. The output gathers in one string passed down by reference, so entries appear
 * in depth-first order.
 */
#include "platform/ui/UiDump.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/sys/TypeName.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeshProUGUI.h"
#include "platform/ui/Toggle.h"

#include <cmath>
#include <cstdio>
#include <typeinfo>

namespace plat {

namespace {

// Escapes line breaks, tabs, quotes and backslashes so that a text of several lines stays on its
// object's line; other bytes, such as UTF-8 sequences, are copied unchanged.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
            break;
        }
    }
    return out + "\"";
}

// The class name without its namespace (game components are shown by their own names).
std::string KindName(const Component* c) {
    const std::string name = TypeName(typeid(*c));
    // For plat::Button the last separator is at index 4, so the short name starts at 6.
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

const char* ImageTypeName(Image::Type t) {
    switch (t) {
    case Image::Type::Simple:
        return "Simple";
    case Image::Type::Sliced:
        return "Sliced";
    case Image::Type::Tiled:
        return "Tiled";
    case Image::Type::Filled:
        return "Filled";
    }
    return "?";
}

// Behaviour and Renderer each carry their own flag; a component that is neither counts as on and
// so never gets the (off) mark in DumpNode.
bool Enabled(const Component* c) {
    if (const auto* b = dynamic_cast<const Behaviour*>(c)) return b->enabled();
    if (const auto* r = dynamic_cast<const Renderer*>(c)) return r->enabled();
    return true;
}

// Appends one object, then its children one level deeper. The early return for an inactive object
// leaves out its whole subtree as well.
void DumpNode(const GameObject* go, int level, const UiDumpOptions& o, std::string& out) {
    // A destroyed object still exists until the end of the frame, but it is no longer part of the screen.
    if (!go || !go->activeInHierarchy() || go->IsDestroyRequested()) return;
    out.append(static_cast<size_t>(level) * 2, ' ');
    out += go->name();
    if (o.kinds) {
        std::string kinds;
        for (int i = 0; i < go->componentCount(); ++i) {
            const Component* c = go->GetComponentAt(i);
            if (c->IsDestroyRequested()) continue;
            std::string d = UiDump::Describe(c);
            if (d.empty()) continue;
            if (!Enabled(c)) {
                const size_t space = d.find(' ');
                // The mark goes right after the kind: "Slider value=5" becomes "Slider(off)
                // value=5", and a description without a space gets it at the end.
                d.insert(space == std::string::npos ? d.size() : space, "(off)");
            }
            kinds += kinds.empty() ? "" : " | ";
            kinds += d;
        }
        if (!kinds.empty()) out += " [" + kinds + "]";
    }
    if (o.rects) {
        if (const RectTransform* rt = RectOf(go)) {
            const Rect r = rt->GetWorldRect();
            out += " @" + UiDump::Number(r.x) + "," + UiDump::Number(r.y) + " " + UiDump::Number(r.width) + "x" +
                   UiDump::Number(r.height);
        }
    }
    out += '\n';
    const Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) DumpNode(t->GetChild(i)->gameObject(), level + 1, o, out);
}

} // namespace

std::string UiDump::Number(float value) {
    // Rounds to one decimal, which is dropped when it is zero: 12.34 gives 12.3 and 12.96 gives
    // 13.
    const double rounded = std::round(static_cast<double>(value) * 10.0) / 10.0;
    char buf[64];
    if (rounded == std::floor(rounded)) {
        // A value such as -0.04 rounds to negative zero, which compares equal to 0.0 and is
        // replaced so that it prints as 0 and not -0.
        std::snprintf(buf, sizeof buf, "%.0f", rounded == 0.0 ? 0.0 : rounded);
    } else {
        std::snprintf(buf, sizeof buf, "%.1f", rounded);
    }
    return buf;
}

// The first matching test wins, so the order matters: Toggle and Slider derive from Selectable and
// must be tested before it, or they would lose their state and value in the text. An empty result,
// as for transforms, tells DumpNode to leave the component out.
std::string UiDump::Describe(const Component* c) {
    if (dynamic_cast<const Transform*>(c)) return {};
    if (const auto* canvas = dynamic_cast<const Canvas*>(c)) {
        std::string s = "Canvas order=" + std::to_string(canvas->renderOrder());
        if (canvas->overrideSorting() && !canvas->isRootCanvas()) s += " override";
        return s;
    }
    if (const auto* g = dynamic_cast<const CanvasGroup*>(c)) {
        std::string s = "CanvasGroup alpha=" + Number(g->alpha());
        if (!g->interactable()) s += " noninteractable";
        if (!g->blocksRaycasts()) s += " passthrough";
        return s;
    }
    if (const auto* img = dynamic_cast<const Image*>(c)) {
        std::string s = "Image";
        if (img->activeSprite()) s += " sprite=" + img->activeSprite()->name;
        if (img->type() != Image::Type::Simple) s += std::string(" ") + ImageTypeName(img->type());
        if (img->type() == Image::Type::Filled) s += " fill=" + Number(img->fillAmount() * 100.0f) + "%";
        return s;
    }
    if (const auto* raw = dynamic_cast<const RawImage*>(c)) {
        return raw->texture().empty() ? std::string("RawImage") : "RawImage texture=" + raw->texture();
    }
    if (const auto* text = dynamic_cast<const TextBase*>(c)) {
        // KindName keeps Text and TextMeshProUGUI apart, though both are read through TextBase.
        return KindName(c) + " " + Quote(text->text()) + " size=" + std::to_string(text->fontSize());
    }
    if (const auto* toggle = dynamic_cast<const Toggle*>(c)) {
        std::string s = toggle->isOn() ? "Toggle on" : "Toggle off";
        if (!toggle->IsInteractable()) s += " noninteractable";
        return s;
    }
    if (const auto* slider = dynamic_cast<const Slider*>(c)) {
        std::string s = "Slider value=" + Number(slider->value());
        if (!slider->IsInteractable()) s += " noninteractable";
        return s;
    }
    if (const auto* field = dynamic_cast<const InputField*>(c)) {
        std::string s = "InputField " + Quote(field->text());
        if (!field->IsInteractable()) s += " noninteractable";
        return s;
    }
    if (const auto* sel = dynamic_cast<const Selectable*>(c)) {
        std::string s = KindName(c);
        if (!sel->IsInteractable()) s += " noninteractable";
        return s;
    }
    if (const auto* scroll = dynamic_cast<const ScrollRect*>(c)) {
        const Vector2 p = scroll->normalizedPosition();
        // Number keeps one decimal, so positions of 0.25 and 0.3 both print as 0.3.
        return "ScrollRect pos=" + Number(p.x) + "," + Number(p.y);
    }
    if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c)) {
        return "SpriteRenderer sprite=" + (sr->spriteName().empty() ? std::string("none") : sr->spriteName()) +
               " layer=" + sr->sortingLayerName() + " order=" + std::to_string(sr->sortingOrder());
    }
    if (const auto* ps = dynamic_cast<const ParticleSystem*>(c)) {
        return ps->isPlaying() ? "ParticleSystem playing" : "ParticleSystem";
    }
    return KindName(c);
}

std::string UiDump::Dump(const GameObject* root, const UiDumpOptions& options) {
    // Runs before the walk so that the rectangles read there include whatever the update changes.
    // A null root then gives an empty string.
    Canvas::ForceUpdateCanvases();
    std::string out;
    DumpNode(root, 0, options, out);
    return out;
}

std::string UiDump::DumpAll(const UiDumpOptions& options) {
    Canvas::ForceUpdateCanvases();
    std::string out;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return out;
    const std::vector<Transform*> roots = engine->roots();
    for (Transform* root : roots) {
        GameObject* go = root->gameObject();
        // The canvas test admits whole trees: once a root passes, its objects outside the canvas
        // are printed too, so sprite renderers and particle systems can appear.
        if (go->activeInHierarchy() && go->GetComponentInChildren<Canvas>()) DumpNode(go, 0, options, out);
    }
    return out;
}

} // namespace plat
