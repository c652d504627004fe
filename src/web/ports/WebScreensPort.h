#pragma once
// WebScreensPort: what the boot, the main view and the in-level screen call of the H5 pages: the two managers'
// start, the H5 pop icons and the two entrance buttons made from a screen's nodes. The H5 subsystem implements
// it; app/ installs it. With nothing installed the entrances stay as the templates show them.

#include "framework/ports/PortSlot.h"

namespace plat {
class GameObject;
}

namespace game {

class WebScreensPort {
public:
    virtual ~WebScreensPort() = default;
    virtual void H5ManagerInit() = 0;
    virtual void WaterfallH5ManagerInit() = 0;
    virtual void H5PopAdIconInit() = 0;
    // H5EntranceRoot::CreateIcon / EnterH5GameRoot::CreateIcon on the screen's "H5Entrance" / "H5GameEntrance".
    virtual void CreateH5Entrance(plat::GameObject* node) = 0;
    virtual void CreateH5GameEntrance(plat::GameObject* node) = 0;
};

using WebScreens = PortSlot<WebScreensPort>;

} // namespace game
