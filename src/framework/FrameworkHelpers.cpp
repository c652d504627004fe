#include "framework/FrameworkComponents.h"

namespace game {

void RegisterFrameworkHelpers() {}

} // namespace game
