#pragma once
// BaseMeshEffect: the base of components that change the mesh of the graphic on their object. Enabling or
// disabling one rebuilds the graphic's mesh; a derived effect changes the mesh only while IsActive().

#include "platform/engine/Behaviour.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIVertex.h"

namespace plat {

class BaseMeshEffect : public Behaviour, public IMeshModifier {
public:
    // The graphic on the same object, or null.
    Graphic* graphic() const { return GetComponent<Graphic>(); }
    bool IsActive() const { return isActiveAndEnabled(); }

    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }

protected:
    void Refresh() const {
        if (Graphic* g = graphic()) g->SetVerticesDirty();
    }
};

} // namespace plat
