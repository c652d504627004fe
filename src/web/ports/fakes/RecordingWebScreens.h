/*
 * Overrides each port method to append its own name to calls, so a test can compare the whole
 * vector with an expected sequence. No page or manager is touched.
 */
#pragma once
// RecordingWebScreens: WebScreensPort that records each call as one line, in order.

#include "web/ports/WebScreensPort.h"

#include <string>
#include <vector>

namespace game {

class RecordingWebScreens final : public WebScreensPort {
public:
    std::vector<std::string> calls;
    void H5ManagerInit() override { calls.push_back("H5ManagerInit"); }
    void WaterfallH5ManagerInit() override { calls.push_back("WaterfallH5ManagerInit"); }
    void H5PopAdIconInit() override { calls.push_back("H5PopAdIconInit"); }
    // A null node is recorded as "CreateH5Entrance null", so tests can tell a missing node from a
    // real one.
    void CreateH5Entrance(plat::GameObject* node) override { calls.push_back(node ? "CreateH5Entrance" : "CreateH5Entrance null"); }
    void CreateH5GameEntrance(plat::GameObject* node) override {
        calls.push_back(node ? "CreateH5GameEntrance" : "CreateH5GameEntrance null");
    }
};

} // namespace game
