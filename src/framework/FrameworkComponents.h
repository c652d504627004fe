#pragma once
// The framework's component types that templates may name (binder, panels, adapters, helpers, tracking
// components), added to the template registry. Idempotent; the resource manager calls it on first use.

namespace game {

void RegisterFrameworkComponents();

} // namespace game
