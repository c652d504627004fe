#pragma once
// PushAdapterPort: the push-message adapter, which a later part of the device library builds. The start-up asks it
// to attach itself to the SDK host object when push messages are switched on.

#include "framework/ports/PortSlot.h"

namespace plat {
class GameObject;
}

namespace Tarnwick {

class PushAdapterPort {
public:
    virtual ~PushAdapterPort() = default;
    // Adds the push component to `host` (the SDK host object).
    virtual void AddTo(plat::GameObject& host) = 0;
};

using PushAdapterSlot = game::PortSlot<PushAdapterPort>;

} // namespace Tarnwick
