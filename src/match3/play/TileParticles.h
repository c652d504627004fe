#pragma once
// TileParticles: the component of a piece's burst template: `fragmentParticles` plays when the burst is placed
// (the burst object's own particle system when the template names none). Main thread.

#include "platform/engine/Behaviour.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Ref.h"

namespace game {

class TileParticles final : public plat::Behaviour {
public:
    plat::Ref<plat::ParticleSystem> fragmentParticles;
};

} // namespace game
