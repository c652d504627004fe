#pragma once
// UiDump: a text rendering of the live UI tree for tests and the terminal front end. One line per active
// object (objects destroyed in this frame are left out), indented two spaces per level, in hierarchy order:
//
//   Name [Kind detail | Kind detail ...] @x,y wxh
//
// Kinds are the object's components other than its transform, in component order, with what matters about
// them (texts in double quotes, canvas orders, fill amounts, interactable and isOn states); a component that is
// switched off is shown as "Kind(off)". The rectangle is the screen rectangle in pixels from the lower left,
// written with at most one decimal. The text depends only on the tree, so two dumps of the same screen are equal
// and a change shows as a small diff.

#include "platform/engine/GameObject.h"

#include <string>

namespace plat {

struct UiDumpOptions {
    bool rects = true;
    bool kinds = true;
};

class UiDump {
public:
    // The subtree of `root` (nothing when it is null or inactive).
    static std::string Dump(const GameObject* root, const UiDumpOptions& options = {});
    // Every root object that holds a canvas, in scene order.
    static std::string DumpAll(const UiDumpOptions& options = {});
    // How one component is described ("" leaves it out: transforms).
    static std::string Describe(const Component* component);
    // A number as the dump writes it: rounded to one decimal (halves away from zero), no trailing ".0", never
    // "-0".
    static std::string Number(float value);
};

} // namespace plat
