#pragma once
// PortSlot: the process-wide install point of one port. app/ installs the real implementation at start-up;
// tests install a recording fake and reset the slot afterwards. Main thread only.

#include <memory>
#include <utility>

namespace game {

template <class Port> class PortSlot {
public:
    // Makes `port` the implementation every caller reaches (nullptr uninstalls).
    static void Install(std::shared_ptr<Port> port) { Holder() = std::move(port); }
    // The installed implementation, or nullptr when none is installed.
    static Port* Get() { return Holder().get(); }
    // Forgets the installed implementation (tests).
    static void Reset() { Holder().reset(); }

private:
    static std::shared_ptr<Port>& Holder() {
        static std::shared_ptr<Port> port;
        return port;
    }
};

} // namespace game
