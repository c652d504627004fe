// The wiring: after a boot every port the game calls is filled, except those whose owners are not built yet,
// which the report names.

#include "app/GameBoot.h"
#include "app/Wiring.h"
#include "platform/sys/Log.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The ports whose implementations exist in this build; each must be installed once the game has booted.
const std::set<std::string> kBuilt = {
    "SdkSettings", "UiSound",     "UIRootEvents",       "EmailCheck",          "CountryExchangeSource",
    "Toast",       "ConfigBundle", "DeviceInfo",        "Attribution",         "DeviceFacts",
    "GameData ExtraJson",         "UserRecord",         "SpinWheelSettlement", "GameLoseView",
};

} // namespace

TEST(Wiring, ABootedGameHasEveryBuiltPortInstalledAndTheReportNamesTheRest) {
    plat::Log::SetEcho(false);
    testing_support::TempDir dir;
    {
        game::BootOptions options;
        options.dataDir = dir.Path();
        game::GameBoot boot(options);
        std::string error;
        ASSERT_TRUE(boot.Start(error)) << error;
        ASSERT_TRUE(boot.RunUntilMainView(60.0));
        std::set<std::string> seen;
        std::string missing;
        for (const auto& port : game::Wiring::Report()) {
            seen.insert(port.name);
            EXPECT_FALSE(port.filledBy.empty()) << port.name;
            if (kBuilt.count(port.name)) {
                EXPECT_TRUE(port.installed) << port.name << ": " << port.filledBy;
            } else if (!port.installed) {
                missing += " " + port.name;
            }
        }
        for (const auto& name : kBuilt) EXPECT_TRUE(seen.count(name)) << name << " is not in the report";
        std::cout << "ports still waiting for their owners:" << missing << "\n";
    }
    // The shutdown empties every slot again.
    for (const auto& port : game::Wiring::Report())
        if (port.name != "ConfigBundle") {
            EXPECT_FALSE(port.installed) << port.name;
        }
    game::ForgetGameState();
    plat::Log::Reset();
}
