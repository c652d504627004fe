#pragma once
// EmailCheckPort: the SDK's e-mail test, used by the payout account check.

#include "framework/ports/PortSlot.h"

#include <string_view>

namespace game {

class EmailCheckPort {
public:
    virtual ~EmailCheckPort() = default;
    // Whether the SDK's e-mail pattern matches somewhere in `text`.
    virtual bool IsEmail(std::string_view text) const = 0;
};

// Install point; with nothing installed no text counts as an e-mail address.
using EmailCheck = PortSlot<EmailCheckPort>;

} // namespace game
