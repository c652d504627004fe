#pragma once
// Runs a play script on a data directory the way `tapblast play --script` does, keeping the printed lines;
// seeds the first-play tutorial as done.

#include "app/GameBoot.h"
#include "app/PlayScript.h"
#include "platform/sys/Prefs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace app_test {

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
