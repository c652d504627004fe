#pragma once
// Small screens built in code for the front-end tests and fuzz targets: a root canvas that takes taps, centred
// boxes, and a text field with its label.

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace testing_support {

// The scene's root canvas "Canvas", taking taps, on a screen of `width` x `height` pixels.
inline plat::GameObject* TapCanvas(int width = 1080, int height = 1920) {
    plat::Screen::SetResolution(width, height);
    plat::GameObject* canvas = plat::CreateUIObject("Canvas");
    canvas->AddComponent<plat::Canvas>();
    canvas->AddComponent<plat::GraphicRaycaster>();
    return canvas;
}

// A box of `size` centred at `at` from its parent's centre (a root without a parent).
inline plat::RectTransform* Box(const std::string& name, plat::GameObject* parent, plat::Vector2 size,
                                plat::Vector2 at) {
    plat::GameObject* go = plat::CreateUIObject(name, parent ? parent->transform() : nullptr);
    plat::RectTransform* rt = plat::RectOf(go);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

// A text field with its background and a "Text" label filling it.
inline plat::InputField* TextField(const std::string& name, plat::GameObject* parent, plat::Vector2 size,
                                   plat::Vector2 at) {
    plat::RectTransform* field = Box(name, parent, size, at);
    field->gameObject()->AddComponent<plat::Image>();
    auto* input = field->gameObject()->AddComponent<plat::InputField>();
    input->SetTextComponent(Box("Text", field->gameObject(), size, {})->gameObject()->AddComponent<plat::Text>());
    return input;
}

} // namespace testing_support
