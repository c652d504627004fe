/*
 * Moves layout values between the per-orientation records and the engine components. AdaptBase
 * chooses the record and calls ApplyConfig to write it to the component, or CopyProperty to fill
 * it from the component's present state. Each method looks its component up through Component()
 * and leaves the component's values alone when there is none. A new record field that should
 * survive both capture and apply needs a line in both methods of its adapter.
 */
#include "framework/adapt/Adapters.h"

#include "platform/sys/AsciiCase.h"
#include "platform/sys/Log.h"

#include <charconv>
#include <cstdlib>

namespace game {

// The active flag is written only when useIsActive is set, and before the component lookup, so it
// takes effect even on an object without a RectTransform.
void RectTransformAdapt::ApplyConfig(const RectTransformAdaptConfig& c) {
    if (c.useIsActive) gameObject()->SetActive(c.isActive);
    plat::RectTransform* r = Component();
    if (r == nullptr) return;
    r->SetAnchorMin(c.anchorMin);
    r->SetAnchorMax(c.anchorMax);
    r->SetSizeDelta(c.sizeDelta);
    // Position is applied through the anchors; the record keeps three components, but z is not
    // used here.
    r->SetAnchoredPosition({c.anchoredPosition.x, c.anchoredPosition.y});
    r->SetLocalEulerAngles(c.localEulerAngles);
    r->SetLocalScale(c.localScale);
    r->SetPivot(c.pivot);
}

// Captures isActive but leaves useIsActive as it was, so a fresh capture does not by itself make
// the record control activation.
void RectTransformAdapt::CopyProperty(RectTransformAdaptConfig& c) {
    c.isActive = gameObject()->activeSelf();
    plat::RectTransform* r = Component();
    if (r == nullptr) return;
    c.anchorMin = r->anchorMin();
    c.anchorMax = r->anchorMax();
    c.sizeDelta = r->sizeDelta();
    c.localPosition = r->localPosition();
    c.anchoredPosition = plat::Vector3(r->anchoredPosition().x, r->anchoredPosition().y, 0.0f);
    c.localEulerAngles = r->localEulerAngles();
    c.localScale = r->localScale();
    c.pivot = r->pivot();
}

// Unlike RectTransformAdapt, activation has no opt-in here: each apply sets the object active or
// inactive.
void TransformAdapt::ApplyConfig(const TransformAdaptConfig& c) {
    gameObject()->SetActive(c.isActive);
    plat::Transform* t = Component();
    if (t == nullptr) return;
    t->SetLocalPosition(c.localPosition);
    t->SetLocalEulerAngles(c.localEulerAngles);
    t->SetLocalScale(c.localScale);
}

void TransformAdapt::CopyProperty(TransformAdaptConfig& c) {
    c.isActive = gameObject()->activeSelf();
    plat::Transform* t = Component();
    if (t == nullptr) return;
    c.localPosition = t->localPosition();
    c.localEulerAngles = t->localEulerAngles();
    c.localScale = t->localScale();
}

// With updateApply set, the record is written again on every call, so changes made elsewhere to
// position, rotation, scale or active state last only until the next one. CurrentConfig reads the
// live screen shape, so the other orientation's record takes over without waiting for the watcher.
void TransformAdapt::LateUpdate() {
    const TransformAdaptConfig* c = CurrentConfig();
    if (c != nullptr && c->updateApply) ApplyConfig(*c);
}

void GridLayoutGroupAdapt::ApplyConfig(const GridLayoutGroupAdaptConfig& c) {
    plat::GridLayoutGroup* g = Component();
    if (g == nullptr) return;
    g->SetPadding(c.padding);
    g->SetCellSize(c.cellSize);
    g->SetSpacing(c.spacing);
    g->SetStartCorner(c.startCorner);
    g->SetStartAxis(c.startAxis);
    g->SetChildAlignment(c.childAlignment);
    g->SetConstraint(c.constraint);
    g->SetConstraintCount(c.constraintCount);
}

void GridLayoutGroupAdapt::CopyProperty(GridLayoutGroupAdaptConfig& c) {
    plat::GridLayoutGroup* g = Component();
    if (g == nullptr) return;
    c.padding = g->padding();
    c.cellSize = g->cellSize();
    c.spacing = g->spacing();
    c.startCorner = g->startCorner();
    c.startAxis = g->startAxis();
    c.childAlignment = g->childAlignment();
    c.constraint = g->constraint();
    c.constraintCount = g->constraintCount();
}

void ScrollRectAdapt::ApplyConfig(const ScrollRectConfig& c) {
    plat::ScrollRect* s = Component();
    if (s == nullptr) return;
    s->SetVertical(c.vertical);
    s->SetHorizontal(c.horizontal);
}

void ScrollRectAdapt::CopyProperty(ScrollRectConfig& c) {
    plat::ScrollRect* s = Component();
    if (s == nullptr) return;
    c.vertical = s->vertical();
    c.horizontal = s->horizontal();
}

namespace {

// The whole text must be the number: "12" passes, while "", "12x", "+12" and values outside int
// fail. On failure `out` may already hold the parsed prefix (12 for "12x"), so use it only when
// the result is true.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// Same whole-text rule as ParseInt. from_chars ignores the locale, so the decimal separator is a
// point everywhere: "0.5" passes, "0,5" stops at the comma and fails.
bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

} // namespace

void AnimatorAdapt::ApplyConfig(const AnimatorAdaptConfig& c) {
    plat::Animator* animator = Component();
    if (animator == nullptr) return;
    // Entries read "type|name|value". For "int|Level|3", bar is 3 and second is 9, so the name is
    // the 5 characters from index 4 ("Level") and the value is "3". A trigger needs no value:
    // "trigger|Open" has no second bar and the name runs to the end. Further bars stay part of the
    // value.
    for (const std::string& entry : c.animParams) {
        const auto bar = entry.find('|');
        const std::string type = plat::AsciiLower(entry.substr(0, bar));
        std::string name, value;
        if (bar != std::string::npos) {
            const auto second = entry.find('|', bar + 1);
            name = entry.substr(bar + 1, second == std::string::npos ? std::string::npos : second - bar - 1);
            if (second != std::string::npos) value = entry.substr(second + 1);
        }
        // Each branch that succeeds continues with the next entry; falling out of the chain means
        // the value did not parse, which leads to the error at the bottom of the loop. A new type
        // must follow the same pattern.
        if (type == "int") {
            int v = 0;
            if (ParseInt(value, v)) {
                animator->SetInteger(name, v);
                continue;
            }
        } else if (type == "float") {
            float v = 0.0f;
            if (ParseFloat(value, v)) {
                animator->SetFloat(name, v);
                continue;
            }
        } else if (type == "bool") {
            const std::string v = plat::AsciiLower(value);
            if (v == "true" || v == "false") {
                animator->SetBool(name, v == "true");
                continue;
            }
        } else if (type == "trigger") {
            animator->SetTrigger(name);
            continue;
        } else {
            plat::Log::Error("不支持的类型：" + type);
            continue;
        }
        // A value that does not read as its type: authored data to fix, not a reason to stop.
        plat::Log::Error("AnimatorAdapt bad value in \"" + entry + "\" on " + gameObject()->name());
    }
    // Played after the loop, so the parameters are already set when the state starts. An empty
    // name starts nothing.
    if (!c.animName.empty()) animator->Play(c.animName);
}

void CameraAdapt::ApplyConfig(const CameraAdaptConfig& c) {
    if (plat::Camera* cam = Component()) cam->SetOrthographicSize(c.orthographicSize);
}

void CameraAdapt::CopyProperty(CameraAdaptConfig& c) {
    if (plat::Camera* cam = Component()) c.orthographicSize = cam->orthographicSize();
}

void CanvasAdapt::ApplyConfig(const CanvasAdaptConfig& c) {
    plat::CanvasScaler* s = Component();
    if (s == nullptr) return;
    s->SetReferenceResolution(c.referenceResolution);
    s->SetMatchWidthOrHeight(c.matchWidthOrHeight);
}

void CanvasAdapt::CopyProperty(CanvasAdaptConfig& c) {
    plat::CanvasScaler* s = Component();
    if (s == nullptr) return;
    c.referenceResolution = s->referenceResolution();
    c.matchWidthOrHeight = s->matchWidthOrHeight();
}

} // namespace game
