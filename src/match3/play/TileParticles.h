#pragma once
// TileParticles: the component of a piece's burst template: `fragmentParticles` plays when the burst is placed
// (the burst object's own particle system when the template names none). A plain component: it has no hooks, so
// lending and taking back a burst does not pass it through the engine's enable and disable steps. Main thread.

#include "platform/engine/Component.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Ref.h"

namespace game {

class TileParticles final : public plat::Component {
public:
    plat::Ref<plat::ParticleSystem> fragmentParticles;
};

} // namespace game
