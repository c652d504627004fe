#pragma once
// Manager: the empty base of the game's managers (panels, resources, audio, ads, H5).

namespace game {

class Manager {
public:
    virtual ~Manager() = default;
};

} // namespace game
