#pragma once
// RewardEffect: one reward icon that scatters from the start of its path and then flies along it into a balance
// widget, destroying itself at the end. Main thread only.

#include "framework/RewardTypes.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace plat {
class GameObject;
}

namespace game {

class RewardEffect final : public plat::Behaviour {
public:
    plat::Ref<plat::GameObject> cash; // shown for Cash
    plat::Ref<plat::GameObject> coin; // shown for Coin
    float verticalOffset = 0.0f;
    float horizontalOffset = 0.0f;
    int segmentNum = 10;
    float time = 2.0f; // seconds of the path flight
    plat::Ease ease = plat::Ease::Linear;

    // The icon's own canvas at `order`, its sorting group at order - 3.
    void SetSortingOrder(int order);
    // Scatters to path[0] plus a random point within 1.5 over `delay` seconds, then flies through the path over
    // `time`; the whole timeline out-sine eased. An empty path destroys the icon at once.
    void ShowAwardEffect(const std::vector<plat::Vector3>& path, RewardType type, float delay);
    // The same on the quadratic curve from start to end bent by the offsets, scattering within 1.
    void ShowAwardEffect(plat::Vector3 start, plat::Vector3 end, RewardType type, float delay);

    // The timeline's tween id (0 before a flight).
    int flightId() const { return m_flightId; }

private:
    void Fly(const std::vector<plat::Vector3>& path, RewardType type, float delay, float radius);
    int m_flightId = 0;
};

} // namespace game
