#pragma once
// The reward types and payout services that the framework's formats and account checks name. The value service
// and the withdrawal models own the full enumerations; they extend these values, never renumber them.

namespace game {

enum class RewardType : int {
    Coin = 0,
    Prop = 2,
    Cash = 8,
    Amzon = 9,
    Walmart = 10,
};

enum class WithDrawTypes : int {
    None = -1,
    CashApp = 0,
    Paypal = 1,
    Pagbank = 2,
    Pix = 3,
    DANA = 4,
    OVO = 5,
    Livin = 6,
};

} // namespace game
