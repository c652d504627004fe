#pragma once
// The reward types and payout services that the framework's formats and account checks name. RewardType is the
// game's one reward type enumeration (the value service names it as Oriel::RewardType); the withdrawal models
// extend the payout services, never renumber them.

namespace game {

enum class RewardType : int {
    Coin = 0,
    Prop = 2,
    Cash = 8,
    Amazon = 9,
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
