/*
 * A test double that turns each cash screen call into a line of text, so a test can compare both
 * the order and the arguments of a whole sequence. It opens no screens and books no cash.
 */
#pragma once
// RecordingCashScreens: CashScreensPort that records each call as one line, in order.

#include "cash/ports/CashScreensPort.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace game {

class RecordingCashScreens final : public CashScreensPort {
public:
    // Arguments follow the method name, separated by spaces: AddCash(2.5) adds "AddCash 2.5".
    std::vector<std::string> calls;
    void CheckWithdrawItemStatus() override { calls.push_back("CheckWithdrawItemStatus"); }
    void CheckCashTodayStatus() override { calls.push_back("CheckCashTodayStatus"); }
    void AddNotification() override { calls.push_back("AddNotification"); }
    void AddCash(double cash) override { calls.push_back(fmt::format("AddCash {}", cash)); }
    void FlyReward(int type, double amount) override { calls.push_back(fmt::format("FlyReward {} {}", type, amount)); }
    void OpenWithdrawView() override { calls.push_back("OpenWithdrawView"); }
    // The panel is left out of the line; only the two flags are written, as in "InitMainViewCards
    // true false".
    void InitMainViewCards(BasePanel&, bool isReward, bool newWithdrawSwitch) override {
        calls.push_back(fmt::format("InitMainViewCards {} {}", isReward, newWithdrawSwitch));
    }
    void StartMainViewBroadcast(BasePanel&, bool isReward) override {
        calls.push_back(fmt::format("StartMainViewBroadcast {}", isReward));
    }
    void CheckMainViewWithdrawGuide(BasePanel&, bool isReward, bool newWithdrawSwitch) override {
        calls.push_back(fmt::format("CheckMainViewWithdrawGuide {} {}", isReward, newWithdrawSwitch));
    }
    // Keeps the guide's continuation for the test to run when it closes the guide.
    void OpenWithdrawGuide(std::function<void()> then) override {
        calls.push_back("OpenWithdrawGuide");
        // The continuation is stored and not run, so whatever waits on the guide stays pending
        // until the test calls it. A second call replaces the first continuation.
        withdrawGuideThen = std::move(then);
    }
    std::function<void()> withdrawGuideThen;
};

} // namespace game
