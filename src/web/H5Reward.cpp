/*
 * Books H5 cash through the SDK and updates the balance once the SDK calls back; the other
 * functions are thin wrappers for the label, the node search and the exchange rate.
 */
#include "web/H5Reward.h"

#include "framework/EventDispatcher.h"
#include "framework/RewardTypes.h"
#include "framework/util/TransformExtension.h"
#include "framework/util/UtilNumbers.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/sys/Localization.h"
#include "sdk/device/SDK.h"
#include "web/H5Env.h"
#include "web/WebConstants.h"
#include "web/ports/CashBookingPort.h"

namespace game {

bool BookH5Cash(float amount) {
    // Written as a negation so that NaN is refused along with 0 and negatives.
    if (!(amount > 0.0f)) return false;
    Tarnwick::SDK::Increase(8, 0, static_cast<double>(amount), [amount](const auto&) {
        // The port may be absent; the refresh events go out either way, and after AddCash when it
        // is there.
        if (auto* port = CashBooking::Get()) {
            port->FlyCash(amount);
            port->AddCash(amount);
        }
        EventDispatcher::instance().DispatchEvent(kEvtRefreshBalance);
        EventDispatcher::instance().DispatchEvent(kEvtRefreshWithdrawStatus);
    });
    // True means the request was made, not that the callback has run.
    return true;
}

std::string H5RewardLabel(float amount) {
    if (amount > 0.0f) return Util::CurrencyFormat(true, amount, 2);
    return plat::Localization::Translate(kTermOpen);
}

plat::GameObject* FindDescendant(plat::Transform* root, const std::string& name) {
    return TransformExtension::FindDescendant(root, name);
}

float H5ExchangeRate() { return H5Env::exchangeRate(); }

} // namespace game
