#pragma once
// The framework's component types that templates may name (binder, panels, popups, adapters, helpers, tracking
// components), added to the template registry. Idempotent; the resource manager calls it on first use.

namespace game {

void RegisterFrameworkComponents();
// The adapters, UI helpers and tracking components (FrameworkHelpers.cpp); called by the above.
void RegisterFrameworkHelpers();

} // namespace game
