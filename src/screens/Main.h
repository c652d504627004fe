#pragma once
// Main: the behaviour on the boot object of the first scene. It keeps its object across scene changes and shows
// the loading panel, whose first frame adds the start-up loader (GameLoader) to the boot object. Main thread only.

#include "platform/engine/Behaviour.h"

namespace game {

class Main final : public plat::Behaviour {
public:
    static constexpr const char* kObjectName = "Main";
    void Start() override;
};


} // namespace game
