/*
 * Takes authored JSON through ValueConfigText and back: encoding to the packed text, decoding it,
 * and reading it with ConfigMgr as a login would. A configuration that cannot be used is refused
 * with a message already at encoding. Module files from a folder are merged into the JSON tree in
 * place before it is read.
 */
#include "RewardsTestSupport.h"

#include "rewards/ValueConfigText.h"

#include "platform/sys/Files.h"

using namespace rewards_test;

// What an author writes comes back member for member after a trip through the text, and logs in.
TEST(ValueConfigText, EncodesAndDecodesTheAuthoredJson) {
    const OJ authored = OJ::parse(testing_support::ReadFixture("rewards/value_config.json"));
    std::string error;
    const auto text = Oriel::ValueConfigText::Encode(authored, &error);
    ASSERT_TRUE(text) << error;
    const auto back = Oriel::ValueConfigText::Decode(*text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, authored);
    EXPECT_EQ(back->dump(), authored.dump()); // member order kept

    const auto config = Oriel::ConfigMgr::Decode(*text, &error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->valueConfig.weightConfigs[0].weights, (std::vector<int>{70, 30}));
    EXPECT_EQ(config->moduleConfigs[0].rewardTypes, std::vector<int>{8});
    // A module without reward types keeps an empty optional, and extraJson becomes compact text
    // although it is authored as an object.
    EXPECT_FALSE(config->moduleConfigs[2].rewardTypes.has_value());
    EXPECT_EQ(config->moduleConfigs[3].extraJson, "{\"maxLevel\":500}");
}

TEST(ValueConfigText, RefusesToEncodeAnUnusableConfiguration) {
    OJ broken = OJ::parse(testing_support::ReadFixture("rewards/value_config.json"));
    broken["valueConfig"]["typeConfigs"][1]["type"] = 8;
    std::string error;
    EXPECT_FALSE(Oriel::ValueConfigText::Encode(broken, &error).has_value());
    EXPECT_NE(error.find("repeated type"), std::string::npos) << error;

    // Two different stages fail here: the first text cannot be unpacked, while the second unpacks
    // well but does not hold valid JSON.
    EXPECT_FALSE(Oriel::ValueConfigText::Decode("not base64!", &error).has_value());
    EXPECT_FALSE(Oriel::ValueConfigText::Decode(plat::codec::PackText("{oops").value(), &error).has_value());
}

// Module files fill the extraJson of the module of the same name, or become configuration-only modules.
TEST(ValueConfigText, AddsModuleFilesByName) {
    testing_support::TempDir dir;
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("star.json"), R"({"starMultiple":[1,2,5]})"));
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("gameCommon.json"), R"({"maxLevel":900})"));
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("notes.txt"), "not a module"));
    OJ root = OJ::parse(testing_support::ReadFixture("rewards/value_config.json"));
    // The array is left with three modules, so the fourth one found below, at index 3, was
    // appended from its file.
    root["moduleConfigs"].erase(3); // no gameCommon entry yet
    std::string error;
    ASSERT_TRUE(Oriel::ValueConfigText::AddModuleFiles(root, dir.Path(), &error)) << error;
    const auto config = Oriel::ConfigMgr::Read(root, &error);
    ASSERT_TRUE(config) << error;
    // The existing "star" entry is filled and not duplicated, and notes.txt is passed over because
    // it is not a .json file.
    ASSERT_EQ(config->moduleConfigs.size(), 4u);
    EXPECT_EQ(config->moduleConfigs[0].extraJson, R"({"starMultiple":[1,2,5]})");
    EXPECT_EQ(config->moduleConfigs[0].isWithholding, 1); // the reward settings stay
    EXPECT_EQ(config->moduleConfigs[3].name, "gameCommon");
    EXPECT_EQ(config->moduleConfigs[3].total, -1);
    EXPECT_EQ(config->moduleConfigs[3].extraJson, R"({"maxLevel":900})");

    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("broken.json"), "{"));
    EXPECT_FALSE(Oriel::ValueConfigText::AddModuleFiles(root, dir.Path(), &error));
    // The message names the file, so an author with many module files can find the bad one.
    EXPECT_NE(error.find("broken.json"), std::string::npos);
}
