/*
 * Puts a countdown overlay on screen and calls back when it ends. Show takes the packaged template
 * or the built-in JSON, instantiates it and hands the duration and the completion to Layout; Start
 * then launches the CountDown coroutine, which updates the text, runs the completion and destroys
 * the object. The component type is registered first because the template names it by string. When
 * no overlay can be built, the same countdown runs on a bare object.
 */
#include "ads/ADLoadingView.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"
#include "platform/engine/GameObject.h"
#include "platform/sys/Log.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Tarnwick {

namespace {

// The overlay as it ships when no packaged "LoadingCanvas" replaces it: a full-screen canvas above the game's
// screens with a dimmed background and the countdown text in its middle.
constexpr const char* kDefaultTemplate = R"({
  "name": "LoadingCanvas",
  "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Canvas", "sortingOrder": 5000},
    {"type": "ADLoadingView", "m_timeText": {"path": "timeText", "component": "Text"}}
  ],
  "children": [
    {"name": "background", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0.6]}
    ]},
    {"name": "timeText", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 160]},
      {"type": "Text", "text": "", "fontSize": 96, "alignment": 4}
    ]}
  ]
})";

std::shared_ptr<plat::Template> OverlayTemplate() {
    if (auto packaged = plat::Resources::Load<plat::Template>(ADLoadingView::kResourceName)) return packaged;
    // Parsed on first need and kept. A failed parse is kept too, so later calls get the same null
    // and Show falls back to its bare object.
    static std::shared_ptr<plat::Template> builtIn = [] {
        std::string error;
        auto t = plat::Template::Parse(ADLoadingView::kResourceName, kDefaultTemplate, error);
        if (!t) plat::Log::Error("ADLoadingView: the built-in overlay does not read: " + error);
        return t;
    }();
    return builtIn;
}

void Install() {
    plat::ComponentRegistry::Register<ADLoadingView>(
        "ADLoadingView", [](ADLoadingView& view, const plat::Json& p, plat::TemplateContext& ctx) {
            if (auto it = p.find("m_timeText"); it != p.end()) {
                plat::Json reference = *it;
                plat::Ref<ADLoadingView> self(&view);
                // The text sits in a child object, so the reference is resolved later rather than
                // while the root's components are read. The JSON is copied for that, but ctx is
                // captured by reference and must outlive the deferred call.
                ctx.Defer([self, reference, &ctx] {
                    if (!self) return;
                    // The cast gives null when the path leads to another component type; the
                    // countdown then runs without text.
                    self->m_timeText = plat::Ref<plat::Text>(dynamic_cast<plat::Text*>(ctx.Resolve(reference)));
                });
            }
        });
}

} // namespace

void ADLoadingView::RegisterComponent() {
    static const bool once = [] {
        plat::ComponentRegistry::AddInstaller(&Install);
        return true;
    }();
    (void)once;
}

void ADLoadingView::Show(int duration, std::function<void()> completeAction) {
    RegisterComponent();
    ADLoadingView* view = nullptr;
    if (auto t = OverlayTemplate())
        if (auto* object = t->Instantiate(nullptr)) view = object->GetComponent<ADLoadingView>();
    if (view == nullptr) {
        // Without its overlay the countdown still runs, so the show it guards still happens.
        plat::Log::Error("ADLoadingView: no overlay with the countdown; counting without it");
        view = plat::GameObject::Create(kResourceName)->AddComponent<ADLoadingView>();
    }
    // Must come before Start, because CountDown copies m_duration when it begins.
    view->Layout(duration, std::move(completeAction));
}

void ADLoadingView::Layout(int duration, std::function<void()> completeAction) {
    m_duration = duration;
    if (m_timeText) m_timeText->SetText(std::to_string(duration));
    m_completeAction = std::move(completeAction);
}

void ADLoadingView::Start() {
    StartCoroutine(CountDown());
}

plat::Routine ADLoadingView::CountDown() {
    // The bound is a copy because the loop lowers m_duration. A duration of 3 shows 3, 2, 1, 0;
    // against the live value the loop would end after two ticks. Zero or less completes without
    // waiting.
    const int count = m_duration;
    for (int i = 0; i < count; ++i) {
        co_await plat::WaitForSeconds(1.0f);
        --m_duration;
        if (m_timeText) m_timeText->SetText(std::to_string(m_duration));
    }
    // Runs before the last wait, so the overlay still covers the game while the completion starts
    // its work.
    if (m_completeAction) m_completeAction();
    co_await plat::WaitForSeconds(0.3f);
    plat::Destroy(gameObject());
}

} // namespace Tarnwick
