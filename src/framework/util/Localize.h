#pragma once
// Localize: puts the translation of its term into the text on its object when it is enabled and whenever the
// language changes (OnLocalize), then raises LocalizeEvent so that neighbours (a localised image's resizer) can
// follow. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/ui/UIEvent.h"

#include <string>

namespace game {

class Localize final : public plat::Behaviour {
public:
    std::string term;
    plat::UIEvent<> LocalizeEvent;

    // Applies the current translation and raises LocalizeEvent.
    void OnLocalize();
    void OnEnable() override { OnLocalize(); }
};

// LocalizeTarget_ImageBack: resizes the image on its object to its sprite's native size whenever the
// localisation component next to it fires.
class LocalizeTarget_ImageBack final : public plat::Behaviour {
public:
    void Awake() override;
    // Resizes the image on `owner`'s object to its sprite's native size; no image: nothing.
    static void ResizeImage(plat::Behaviour* owner);
};

// Temp: makes a copy of its template as its own child when it starts.
class Temp final : public plat::Behaviour {
public:
    plat::Ref<plat::GameObject> temp;
    void Start() override;
};

} // namespace game
