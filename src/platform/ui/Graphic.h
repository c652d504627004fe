#pragma once
// Graphic: the base of every visible UI element (images, texts). It has a colour, may take taps
// (raycastTarget) and builds a mesh: a triangle list that the mesh modifiers on its object may change. Headless
// nothing is drawn; the mesh exists so that layouts and mesh effects can be checked.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Rect.h"
#include "platform/ui/UIVertex.h"

namespace plat {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color() const { return m_color; }
    void SetColor(Color c);
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above (or on) this graphic's object.
    Canvas* canvas() const;
    // The rectangle the mesh covers, in the element's own space.
    Rect GetPixelAdjustedRect() const;

    // The mesh, rebuilt when it was marked dirty or the rectangle changed.
    const UIMesh& mesh() const;
    // Marks the mesh for a rebuild (a change of sprite, colour, fill or a mesh effect).
    void SetVerticesDirty() { m_meshDirty = true; }
    void SetAllDirty() { m_meshDirty = true; }
    // Gives the element the natural size of its content (images: the sprite's).
    virtual void SetNativeSize() {}

    // Whether a tap at this screen point counts for this graphic once it lies in its rectangle (a filter for
    // shapes; every point by default).
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const {
        (void)screenPoint;
        return true;
    }

    void OnEnable() override { SetVerticesDirty(); }

protected:
    // Fills `triangles` with the element's mesh (the base: one quad of the colour over the rectangle).
    virtual void OnPopulateMesh(UIMesh& triangles) const;
    // Appends the quad (bl, tl, tr, br) as two triangles.
    static void AddQuad(UIMesh& triangles, Vector2 posMin, Vector2 posMax, Vector2 uvMin, Vector2 uvMax, Color c);

private:
    Color m_color = Color::White();
    bool m_raycastTarget = true;
    mutable UIMesh m_mesh;
    mutable bool m_meshDirty = true;
    mutable Rect m_meshRect;
};

} // namespace plat
