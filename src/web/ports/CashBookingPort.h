#pragma once
// CashBookingPort: what the H5 pages do after the value service has booked a cash reward: fly the reward into
// the balance widget and add it to the daily-cash withdrawal model. The cash library provides both; app/
// installs the port. With nothing installed both steps are skipped (the booking itself still happens).

#include "framework/ports/PortSlot.h"

namespace game {

class CashBookingPort {
public:
    virtual ~CashBookingPort() = default;
    // The reward flight of `amount` cash from the screen's origin.
    virtual void FlyCash(float amount) = 0;
    // `amount` added to the daily-cash model.
    virtual void AddCash(float amount) = 0;
};

using CashBooking = PortSlot<CashBookingPort>;

} // namespace game
