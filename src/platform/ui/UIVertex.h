#pragma once
// UIVertex: one corner of a UI mesh. A mesh is a triangle list: three vertices per triangle, in the element's own
// space (the pivot at the origin).

#include "platform/engine/Math.h"

#include <vector>

namespace plat {

struct UIVertex {
    Vector3 position;
    Color color;
    Vector2 uv0;

    friend bool operator==(const UIVertex& a, const UIVertex& b) = default;
};

using UIMesh = std::vector<UIVertex>;

// Changes a graphic's mesh after it is built (a component on the graphic's object).
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(UIMesh& triangles) = 0;
};

} // namespace plat
