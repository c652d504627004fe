#pragma once
// The eight orientation adapters and their configuration records (see AdaptManager.h). Each writes its record
// into its component in a fixed order; CopyProperty reads the component's present state into a record.

#include "framework/adapt/AdaptManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIEvent.h"

#include <string>
#include <vector>

namespace game {

struct RectTransformAdaptConfig {
    bool useIsActive = false;
    bool isActive = true;
    plat::Vector2 anchorMin{0.5f, 0.5f};
    plat::Vector2 anchorMax{0.5f, 0.5f};
    plat::Vector2 sizeDelta{100.0f, 100.0f};
    plat::Vector3 localPosition;    // recorded, never written back
    plat::Vector3 anchoredPosition; // the third component is stored as 0 and not applied
    plat::Vector3 localEulerAngles;
    plat::Vector3 localScale = plat::Vector3::One();
    plat::Vector2 pivot{0.5f, 0.5f};
};

// Writes: the active state (only with useIsActive), anchors, size, anchored position, turn, scale, pivot last.
class RectTransformAdapt final : public AdaptBase<RectTransformAdaptConfig, plat::RectTransform> {
protected:
    void ApplyConfig(const RectTransformAdaptConfig& c) override;
    void CopyProperty(RectTransformAdaptConfig& c) override;
};

struct TransformAdaptConfig {
    bool updateApply = false;
    bool isActive = true;
    plat::Vector3 localPosition;
    plat::Vector3 localEulerAngles;
    plat::Vector3 localScale = plat::Vector3::One();
};

// Writes: the active state (always), local position, turn, scale. With updateApply the transform is held at the
// authored values after every frame's updates.
class TransformAdapt final : public AdaptBase<TransformAdaptConfig, plat::Transform> {
public:
    void LateUpdate() override;

protected:
    void ApplyConfig(const TransformAdaptConfig& c) override;
    void CopyProperty(TransformAdaptConfig& c) override;
};

struct GridLayoutGroupAdaptConfig {
    plat::RectOffset padding;
    plat::Vector2 cellSize{100.0f, 100.0f};
    plat::Vector2 spacing;
    plat::GridLayoutGroup::Corner startCorner = plat::GridLayoutGroup::Corner::UpperLeft;
    plat::GridLayoutGroup::Axis startAxis = plat::GridLayoutGroup::Axis::Horizontal;
    plat::TextAnchor childAlignment = plat::TextAnchor::UpperLeft;
    plat::GridLayoutGroup::Constraint constraint = plat::GridLayoutGroup::Constraint::Flexible;
    int constraintCount = 2;
};

class GridLayoutGroupAdapt final : public AdaptBase<GridLayoutGroupAdaptConfig, plat::GridLayoutGroup> {
protected:
    void ApplyConfig(const GridLayoutGroupAdaptConfig& c) override;
    void CopyProperty(GridLayoutGroupAdaptConfig& c) override;
};

struct ScrollRectConfig {
    bool vertical = true;
    bool horizontal = true;
};

class ScrollRectAdapt final : public AdaptBase<ScrollRectConfig, plat::ScrollRect> {
protected:
    void ApplyConfig(const ScrollRectConfig& c) override;
    void CopyProperty(ScrollRectConfig& c) override;
};

struct AnimatorAdaptConfig {
    // Entries "type|name|value": int, float, bool ("True"/"False", any case) or trigger (no value).
    std::vector<std::string> animParams;
    std::string animName;
};

// Sets each parameter in order, then plays animName when given. An unknown type is logged and skipped; a
// malformed number or boolean is reported and skipped too, and the remaining entries still apply.
class AnimatorAdapt final : public AdaptBase<AnimatorAdaptConfig, plat::Animator> {
protected:
    void ApplyConfig(const AnimatorAdaptConfig& c) override;
};

struct CameraAdaptConfig {
    float orthographicSize = 5.0f;
};

class CameraAdapt final : public AdaptBase<CameraAdaptConfig, plat::Camera> {
protected:
    void ApplyConfig(const CameraAdaptConfig& c) override;
    void CopyProperty(CameraAdaptConfig& c) override;
};

struct CanvasAdaptConfig {
    plat::Vector2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;
};

class CanvasAdapt final : public AdaptBase<CanvasAdaptConfig, plat::CanvasScaler> {
protected:
    void ApplyConfig(const CanvasAdaptConfig& c) override;
    void CopyProperty(CanvasAdaptConfig& c) override;
};

struct CallbackAdaptConfig {
    std::string param;
};

// Calls its authored event with the configuration's text.
class CallbackAdapt final : public AdaptBase<CallbackAdaptConfig, plat::Transform> {
public:
    // One event for both orientations; code (or the template's owner) adds the listeners.
    plat::UIEvent<const std::string&> changeCallback;

protected:
    void ApplyConfig(const CallbackAdaptConfig& c) override { changeCallback.Invoke(c.param); }
};

} // namespace game
