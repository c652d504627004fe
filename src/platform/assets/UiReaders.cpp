// Template readers of the UI toolkit's components.

#include "platform/assets/EngineReaders.h"

namespace plat {

void RegisterUiReaders() {}

} // namespace plat
