/*
 * Appends amounts to two separate lists, so the order between a flight and a booking cannot be
 * read back.
 */
#pragma once
// A recording CashBookingPort.

#include "web/ports/CashBookingPort.h"

#include <vector>

namespace game {

class FakeCashBooking final : public CashBookingPort {
public:
    std::vector<float> flown;
    std::vector<float> added;
    void FlyCash(float amount) override { flown.push_back(amount); }
    void AddCash(float amount) override { added.push_back(amount); }
};

} // namespace game
