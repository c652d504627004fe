#pragma once
// Canvas: the root of a UI tree and the unit of drawing order. A root canvas (one with no canvas above it) spans
// the screen: its rectangle is the screen's size in canvas units (pixels divided by the scale of a CanvasScaler
// on the same object) and it follows every change of the screen. A nested canvas is drawn in its parent canvas's
// order unless it overrides sorting, in which case its own sorting order counts, as for a root.
//
// Graphics take taps only through a canvas that carries an enabled GraphicRaycaster (see EventSystem).
// Main thread only.

#include "platform/engine/Behaviour.h"

#include <string>

namespace plat {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
public:
    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    RenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode);
    // The authored order (what SetSortingOrder stored).
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool on) { m_overrideSorting = on; }
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }

    // True when no enabled canvas on an active object lies above this one.
    bool isRootCanvas() const;
    // The top-most canvas of this one's tree (itself for a root).
    Canvas* rootCanvas() const;
    // The order this canvas is drawn and hit-tested in: its own for a root or an override, else its parent
    // canvas's.
    int renderOrder() const;
    // Screen pixels per canvas unit (from a CanvasScaler on the root canvas; 1 without one).
    float scaleFactor() const;
    // Sprite pixels per canvas unit at scale 1 (a CanvasScaler's setting; 100 without one).
    float referencePixelsPerUnit() const;

    // Re-checks whether this canvas is a root and spans the screen (after moves in the hierarchy, changes of the
    // screen or of a scaler).
    void RefreshRoot();
    // Brings every root canvas in line with the screen and lays out every layout group again (before hit tests
    // and dumps, which must see the layout of this frame).
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
    std::string m_sortingLayerName = "Default";
    int m_screenListener = 0;
};

// The nearest enabled canvas on `object` or above it (active objects only), or null.
Canvas* FindCanvasOf(const GameObject* object);

} // namespace plat
