// The simulator: a scripted list reproduces a level exactly, a seed reproduces a whole game, bad documents are
// refused before anything is played.

#include "match3/scene/Simulator.h"

#include "support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace game::test {
namespace {

std::string ReadFixture(const std::string& name) {
    std::ifstream in(testing_support::FixturePath("match3/scene/" + name));
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SimRun {
    int code = -1;
    std::string out;
    std::string err;
    std::vector<nlohmann::json> lines;
};

SimRun Simulate(const std::string& document) {
    SimRun r;
    std::ostringstream out;
    std::ostringstream err;
    r.code = RunSimulation(document, out, err);
    r.out = out.str();
    r.err = err.str();
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) r.lines.push_back(nlohmann::json::parse(line));
    return r;
}

std::vector<std::string> Pieces(const char* row0, const char* row1, const char* row2) {
    std::vector<std::string> out;
    for (const char* row : {row0, row1, row2})
        for (const char* p = row; *p; ++p) out.push_back(std::string("Block") + *p);
    return out;
}

// The script [0, 10, 0, 80] answers every refill with a currency roll of 0 and then a colour draw of 11 (colour 1)
// or 81 (colour 2), alternately; each line is the board those draws make.
TEST(Simulator, ReproducesALevelExactlyFromAScriptedList) {
    const SimRun r = Simulate(ReadFixture("scripted_3x3.json"));
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 4u);
    struct Expected {
        std::vector<std::string> pieces;
        int score;
        int movesLeft;
    };
    const Expected expected[] = {
        {Pieces("123", "321", "232"), 20, 4}, // the pair of colour 1 goes; colours 1 and 2 drop in
        {Pieces("113", "321", "232"), 40, 3}, // the new pair of colour 2 goes; the board is back as it began
        {Pieces("111", "323", "231"), 50, 3}, // the shovel spends no move; colour 1 drops in
        {Pieces("111", "323", "231"), 50, 3}, // the iced cell refuses the tap
    };
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const auto& line = r.lines[i];
        EXPECT_EQ(line["action"], i);
        EXPECT_EQ(line["pieces"].get<std::vector<std::string>>(), expected[i].pieces) << i;
        EXPECT_EQ(line["score"], expected[i].score) << i;
        EXPECT_EQ(line["movesLeft"], expected[i].movesLeft) << i;
        EXPECT_EQ(line["state"], "playing") << i;
        EXPECT_EQ(line["blockers"][6], "Ice") << i;
        EXPECT_EQ(line["goals"][0]["goal"], "Block6") << i;
        EXPECT_FALSE(line.contains("settled")) << i;
    }
    EXPECT_EQ(Simulate(ReadFixture("scripted_3x3.json")).out, r.out);
}

TEST(Simulator, TheSameSeedGivesTheSameGame) {
    const std::string doc = ReadFixture("seeded_9x9.json");
    const SimRun first = Simulate(doc);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_TRUE(first.err.empty()) << first.err;
    ASSERT_EQ(first.lines.size(), 30u);
    EXPECT_EQ(Simulate(doc).out, first.out);

    auto other = nlohmann::json::parse(doc);
    other["seed"] = 7;
    const SimRun second = Simulate(other.dump());
    ASSERT_EQ(second.code, 0);
    EXPECT_NE(second.out, first.out);

    // The game went somewhere: moves were spent and pieces scored.
    const auto& last = first.lines.back();
    EXPECT_GT(last["score"].get<int>(), 0);
    EXPECT_LT(last["movesLeft"].get<int>(), 30);
    EXPECT_EQ(last["pieces"].size(), 81u);
}

TEST(Simulator, RefusesABadDocumentBeforePlaying) {
    auto base = nlohmann::json::parse(ReadFixture("scripted_3x3.json"));
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"no layout", [](auto& j) { j.erase("layout"); }, "\"layout\""},
        {"bad layout", [](auto& j) { j["layout"]["width"] = 4; }, "layout"},
        {"bad level row", [](auto& j) { j["level"]["availableColors"] = "9"; }, "level"},
        {"no chance", [](auto& j) { j.erase("script"); }, "\"seed\""},
        {"empty script", [](auto& j) { j["script"] = nlohmann::json::array(); }, "\"script\""},
        {"unknown prop",
         [](auto& j) {
             j["actions"][0] = {{"prop", "Hammer"}, {"cell", 1}};
         },
         "unknown prop"},
        {"bad action",
         [](auto& j) {
             j["actions"][1] = {{"tap", "one"}};
         },
         "action 1"},
        {"bad user", [](auto& j) { j["user"] = "gold"; }, "\"user\""},
    };
    for (const auto& c : cases) {
        auto doc = base;
        c.spoil(doc);
        const SimRun r = Simulate(doc.dump());
        EXPECT_EQ(r.code, 2) << c.name;
        EXPECT_TRUE(r.out.empty()) << c.name;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << ": " << r.err;
    }
    EXPECT_EQ(Simulate("{not json").code, 2);
}

TEST(Simulator, ATapOffTheBoardIsReportedAndChangesNothing) {
    auto doc = nlohmann::json::parse(ReadFixture("scripted_3x3.json"));
    doc["actions"] = {{{"tap", 99}}, {{"tap", -1}}};
    const SimRun r = Simulate(doc.dump());
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    for (const auto& line : r.lines) {
        EXPECT_EQ(line["pieces"].get<std::vector<std::string>>(), Pieces("113", "321", "232"));
        EXPECT_EQ(line["movesLeft"], 5);
    }
}

} // namespace
} // namespace game::test
