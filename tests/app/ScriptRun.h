#pragma once
// Runs a play script on a data directory the way `tapblast play --script` does, keeping the printed lines;
// seeds the first-play tutorial as done.

#include "app/GameBoot.h"
#include "app/PlayScript.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace app_test {

// The game booted on `dataDir` against its embedded backend and run to its main view; null, with a failure
// recorded, when it does not start or reach its main view.
inline std::unique_ptr<game::GameBoot> BootToMainView(const std::string& dataDir) {
    game::BootOptions options;
    options.dataDir = dataDir;
    auto boot = std::make_unique<game::GameBoot>(options);
    std::string error;
    if (!boot->Start(error)) {
        ADD_FAILURE() << "the game did not start: " << error;
        return nullptr;
    }
    if (!boot->RunUntilMainView(60.0)) {
        ADD_FAILURE() << "the game did not reach its main view";
        return nullptr;
    }
    return boot;
}

// The whole game on a fresh data directory `dir`: the log kept off the terminal, and the game's process-wide state
// forgotten after the test.
class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override { plat::Log::SetEcho(false); }
    void TearDown() override {
        game::ForgetGameState();
        plat::Log::Reset();
    }
    testing_support::TempDir dir;
};

struct ScriptRun {
    int code = -1;
    std::string out;
};

inline ScriptRun Play(const std::string& dataDir, const std::string& text) {
    std::string error;
    auto script = game::ParsePlayScript(text, error);
    EXPECT_TRUE(script.has_value()) << error;
    if (!script) return {};
    game::BootOptions options;
    options.dataDir = dataDir;
    std::ostringstream out;
    ScriptRun run;
    run.code = game::RunPlayScript(*script, options, out);
    run.out = out.str();
    return run;
}

// The first-play tutorial done, as a player who has played before left it.
inline void SeedTutorialDone(const std::string& dataDir) {
    auto prefs = plat::Prefs::OpenFile(dataDir + "/prefs.sqlite");
    ASSERT_NE(prefs, nullptr);
    prefs->SetString("GuideData", R"({"enterLevelGuideComplete":true,"levelGuideComplete":true})");
}

} // namespace app_test
