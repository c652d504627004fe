#pragma once
// ParticleSystemRenderer: the drawing order of a particle system (its sorting layer and order).

#include "platform/engine/Renderer.h"

namespace plat {

class ParticleSystemRenderer : public Renderer {};

} // namespace plat
