#include "RewardsTestSupport.h"

#include "rewards/KEngineExtensions.h"
#include "rewards/Util.h"

using namespace rewards_test;
using Oriel::ConfigMgr;

namespace {

OJ WithModule(OJ module) {
    return ServerConfigJson(BaseValueConfig(), OJ::array({std::move(module)}));
}

// Reads a module given as JSON text, so that member order is exactly as written.
std::optional<Oriel::BaseModuleConfig> ReadModule(const std::string& moduleJson, std::string* error = nullptr) {
    OJ root = ServerConfigJson(BaseValueConfig());
    root["moduleConfigs"] = OJ::array({OJ::parse(moduleJson)});
    auto config = ConfigMgr::Read(root, error);
    if (!config) return std::nullopt;
    return config->moduleConfigs.at(0);
}

} // namespace

// Where a list key and its text key set the same field, the later member wins; a null or empty text does nothing.
TEST(ConfigMgr, ListAndTextKeysApplyInMemberOrder) {
    struct Case {
        const char* json;
        std::optional<std::vector<int>> expected;
    };
    const Case cases[] = {
        {R"({"name":"m","rewardTypes":[1,2],"rewardTypeStr":"8"})", std::vector<int>{8}},
        {R"({"name":"m","rewardTypeStr":"8","rewardTypes":[1,2]})", std::vector<int>{1, 2}},
        {R"({"name":"m","rewardTypeStr":"-1, 8"})", std::vector<int>{-1, 8}},
        {R"({"name":"m","rewardTypes":[3],"rewardTypeStr":""})", std::vector<int>{3}},
        {R"({"name":"m","rewardTypes":[3],"rewardTypeStr":null})", std::vector<int>{3}},
        {R"({"name":"m","rewardTypeStr":null})", std::nullopt},
        {R"({"name":"m","rewardTypeStr":" +4 ,5,5"})", std::vector<int>{4, 5, 5}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto module = ReadModule(c.json, &error);
        ASSERT_TRUE(module) << c.json << ": " << error;
        EXPECT_EQ(module->rewardTypes, c.expected) << c.json;
    }

    const OJ typeFirstList = OJ::parse(R"({"type":8,"count":3,"idWeights":[1,2,3],"idWeight":"7,8"})");
    const OJ typeFirstText = OJ::parse(R"({"type":8,"count":3,"idWeight":"7,8","idWeights":[1,2,3]})");
    const OJ rowFirstList = OJ::parse(R"({"limit":-1,"weights":[1,1],"weight":"0,5"})");
    const OJ rowFirstText = OJ::parse(R"({"limit":-1,"weight":"0,5","weights":[1,1]})");
    for (const auto& [type, row, ids, weights] :
         {std::tuple{typeFirstList, rowFirstList, std::vector<int>{7, 8}, std::vector<int>{0, 5}},
          std::tuple{typeFirstText, rowFirstText, std::vector<int>{1, 2, 3}, std::vector<int>{1, 1}}}) {
        OJ vc = BaseValueConfig();
        vc["typeConfigs"][0] = type;
        vc["weightConfigs"] = OJ::array({row});
        const auto config = Parse(ServerConfigJson(vc));
        EXPECT_EQ(config.valueConfig.typeConfigs[0].idWeights, ids) << type.dump();
        EXPECT_EQ(config.valueConfig.weightConfigs[0].weights, weights) << row.dump();
    }
}

TEST(ConfigMgr, NullMembersKeepTheirDefaults) {
    const auto module = ReadModule(R"({"name":"m","total":null,"lifeType":null,"isWithholding":null,
        "extraJson":null,"adConfigs":null,"adPriorConfigs":null,"segmentConfigs":null,"weightConfigs":null,
        "adIndependent":null,"rewardTypes":null})");
    ASSERT_TRUE(module);
    EXPECT_EQ(module->total, 0);
    EXPECT_EQ(module->lifeType, 0);
    EXPECT_EQ(module->isWithholding, 0);
    EXPECT_FALSE(module->extraJson.has_value());
    EXPECT_TRUE(module->adConfigs.empty());
    EXPECT_FALSE(module->segmentLookUp.has_value());
    EXPECT_FALSE(module->weightConfigs.has_value());
    EXPECT_FALSE(module->rewardTypes.has_value());

    OJ vc = BaseValueConfig();
    vc["typeConfigs"][0]["name"] = nullptr;
    vc["typeConfigs"][0]["min"] = nullptr;
    vc["countryExchanges"][0]["symbol"] = nullptr;
    const auto config = Parse(ServerConfigJson(vc));
    EXPECT_EQ(config.valueConfig.typeConfigs[0].name, "");
    EXPECT_EQ(config.valueConfig.typeConfigs[0].min, 0.0f);
    EXPECT_EQ(config.valueConfig.countryExchanges[0].symbol, "");
}

// The text unwraps Base64, GZip and UTF-16LE; characters outside ASCII (and outside the BMP) survive.
TEST(ConfigMgr, DecodesTheWrappedTextWithNonAsciiCharacters) {
    OJ vc = BaseValueConfig();
    vc["countryExchanges"][0]["symbol"] = "₹";
    vc["typeConfigs"][0]["name"] = "Prêmio 日本 🎁";
    OJ module = Module("star", 3, 1, 1, {8});
    module["extraJson"] = OJ{{"title", "Ganhe já"}};
    std::string error;
    const auto config = ConfigMgr::Decode(Pack(ServerConfigJson(vc, OJ::array({module}))), &error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->valueConfig.countryExchanges[0].symbol, "₹");
    EXPECT_EQ(config->valueConfig.typeConfigs[0].name, "Prêmio 日本 🎁");
    EXPECT_EQ(OJ::parse(config->moduleConfigs[0].extraJson.value())["title"], "Ganhe já");
}

TEST(ConfigMgr, ServesExtraJsonAsText) {
    struct Case {
        const char* value;
        const char* text;
    };
    const Case cases[] = {
        {R"({"a":1,"b":[true]})", R"({"a":1,"b":[true]})"},
        {R"(["x",2])", R"(["x",2])"},
        {R"("plain text")", "plain text"},
        {R"("{\"levelBegin\":3}")", R"({"levelBegin":3})"},
        {"3", "3"},
    };
    for (const auto& c : cases) {
        const auto module = ReadModule(std::string(R"({"name":"m","extraJson":)") + c.value + "}");
        ASSERT_TRUE(module) << c.value;
        EXPECT_EQ(module->extraJson.value_or("<none>"), c.text) << c.value;
    }
}

TEST(ConfigMgr, GroupsSegmentsByTypeInTextOrder) {
    OJ vc = BaseValueConfig();
    vc["segmentConfigs"] = OJ::parse(R"([{"type":8,"average":3,"total":1},{"type":0,"average":9,"total":-1},
        {"type":8,"average":2,"total":1},{"type":5,"average":7,"total":-1}])");
    const auto config = Parse(ServerConfigJson(vc));
    const auto& lookUp = config.valueConfig.segmentLookUp;
    ASSERT_EQ(lookUp.at(8).size(), 2u);
    EXPECT_EQ(lookUp.at(8)[0].average, 3);
    EXPECT_EQ(lookUp.at(8)[1].average, 2);
    EXPECT_EQ(lookUp.at(0).size(), 1u);
    EXPECT_EQ(lookUp.count(5), 1u); // a type the typeConfigs do not list keeps its rows
    EXPECT_EQ(lookUp.count(7), 0u);
}

// A malformed or incomplete configuration is refused whole, naming the key that is wrong.
TEST(ConfigMgr, RefusesUnusableConfigurations) {
    struct Case {
        const char* name;
        std::function<void(OJ&)> edit;
        const char* errorFragment;
    };
    const Case cases[] = {
        {"two commas in a row", [](OJ& j) { j["valueConfig"]["typeConfigs"][0]["idWeight"] = "1,,2"; }, "idWeight"},
        {"trailing comma", [](OJ& j) { j["valueConfig"]["weightConfigs"][0]["weight"] = "1,"; }, "weight"},
        {"empty idWeight", [](OJ& j) { j["valueConfig"]["typeConfigs"][0]["idWeight"] = ""; }, "idWeight"},
        {"non-numeric piece",
         [](OJ& j) {
             j["moduleConfigs"] = OJ::array({OJ{{"name", "m"}, {"rewardTypeStr", "8,x"}}});
         },
         "rewardTypeStr"},
        {"repeated type", [](OJ& j) { j["valueConfig"]["typeConfigs"][1]["type"] = 8; }, "repeated type"},
        {"repeated module",
         [](OJ& j) {
             j["moduleConfigs"] = OJ::array({OJ{{"name", "a"}}, OJ{{"name", "a"}}});
         },
         "repeated module name"},
        {"no exchange rows", [](OJ& j) { j["valueConfig"]["countryExchanges"] = OJ::array(); }, "countryExchanges"},
        {"no weight rows", [](OJ& j) { j["valueConfig"].erase("weightConfigs"); }, "weightConfigs"},
        {"no type rows", [](OJ& j) { j["valueConfig"]["typeConfigs"] = nullptr; }, "typeConfigs"},
        {"no segments", [](OJ& j) { j["valueConfig"].erase("segmentConfigs"); }, "segmentConfigs"},
        {"no value configuration", [](OJ& j) { j.erase("valueConfig"); }, "valueConfig"},
        {"weights longer than types",
         [](OJ& j) {
             j["valueConfig"]["weightConfigs"][0]["weights"] = {1, 1, 1};
         },
         "weights"},
        {"module weight rows empty",
         [](OJ& j) {
             j["moduleConfigs"] = OJ::array({OJ{{"name", "m"}, {"weightConfigs", OJ::array()}}});
         },
         "weightConfigs"},
        {"zero exchange rate", [](OJ& j) { j["valueConfig"]["countryExchanges"][0]["exchangeRate"] = 0; },
         "exchangeRate"},
        {"text where a number belongs", [](OJ& j) { j["valueConfig"]["typeConfigs"][0]["dotDigits"] = "two"; },
         "dotDigits"},
        {"object where a list belongs", [](OJ& j) { j["valueConfig"]["segmentConfigs"] = OJ::object(); },
         "segmentConfigs"},
        {"null inside a list", [](OJ& j) { j["valueConfig"]["segmentConfigs"][0] = nullptr; }, "segmentConfigs[0]"},
    };
    for (const auto& c : cases) {
        OJ root = ServerConfigJson(BaseValueConfig());
        c.edit(root);
        std::string error;
        EXPECT_FALSE(ConfigMgr::Read(root, &error).has_value()) << c.name;
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ConfigMgr, RefusesTextsThatDoNotUnwrap) {
    const std::string notGzip = plat::codec::Base64Encode("plain bytes, no gzip header");
    const std::string notJson = plat::codec::PackText("{\"valueConfig\": [").value();
    const std::string notObject = plat::codec::PackText("[1,2]").value();
    for (const std::string& text : {std::string("@@not base64@@"), notGzip, notJson, notObject}) {
        std::string error;
        EXPECT_FALSE(ConfigMgr::Decode(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ConfigMgr, FetchConfigCallsBackOnlyWithAUsableText) {
    testing_support::LogCapture log;
    int calls = 0;
    const auto count = [&](const Oriel::ServerConfig&) { ++calls; };

    ConfigMgr::FetchConfig("", count);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains("empty"));

    ConfigMgr::FetchConfig(Pack(OJ{{"moduleConfigs", OJ::array()}}), count);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains("unusable"));

    log.Clear();
    ConfigMgr::FetchConfig(Pack(WithModule(Module("star", 1, 1, 0, {8}))), count);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("\"star\"")); // the decoded JSON is logged
}

TEST(KEngineExtensions, ToInt32ConvertsTolerantly) {
    struct Case {
        OJ value;
        int expected;
    };
    const Case cases[] = {
        {nullptr, 0},
        {7, 7},
        {-7, -7},
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {"12", 12},
        {" -7 ", -7},
        {"1.5", 0},
        {"abc", 0},
        {"", 0},
        {true, 1},
        {false, 0},
        {3e10, 0},
        {OJ::array(), 0},
        {OJ::object(), 0},
        {"99999999999", 0},
        {2147483647, 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(Oriel::KEngineExtensions::ToInt32(c.value), c.expected) << c.value.dump();

    struct TextCase {
        const char* text;
        int expected;
    };
    const TextCase texts[] = {{"", 0}, {"42", 42}, {"-3", -3}, {"4 2", 0}, {"+5", 5}, {"+-5", 0}, {"0x10", 0}};
    for (const auto& c : texts) EXPECT_EQ(Oriel::KEngineExtensions::ToInt32(c.text), c.expected) << c.text;
}

TEST(Util, DecompressUndoesTheTextWrappingAndMd5IsLowerHex) {
    EXPECT_EQ(Oriel::Util::Decompress(plat::codec::PackText("{\"k\":\"ü\"}").value()), "{\"k\":\"ü\"}");
    EXPECT_FALSE(Oriel::Util::Decompress("!!!").has_value());
    EXPECT_EQ(Oriel::Util::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

// The text reader writes each module's extraJson text while parsing; it must serve what the document reader
// serves, for every kind of value.
TEST(ConfigMgr, TheTextReaderServesTheSameExtraJsonAsTheDocumentReader) {
    const char* values[] = {
        R"({"b":1,"a":[true,false,null],"c":{"extraJson":{"x":-2}}})",
        R"([1.5,-0.25,1e300,2E-5,18446744073709551615,-9223372036854775808])",
        R"("a \"quoted\" text\\ with\nlines\tand \u0001 controls")",
        R"({"ü":"日本 🎁","esc":"\u00e9\/"})",
        R"([])",
        R"({})",
        "0",
        "true",
        "null",
        R"("")",
    };
    for (const char* value : values) {
        const std::string json = std::string(R"({"valueConfig":)") + BaseValueConfig().dump() +
                                 R"(,"moduleConfigs":[{"name":"m","extraJson":)" + value + R"(,"total":4}]})";
        std::string error;
        const auto viaText = ConfigMgr::ReadJsonText(json, &error);
        ASSERT_TRUE(viaText) << value << ": " << error;
        const auto viaDocument = ConfigMgr::Read(OJ::parse(json), &error);
        ASSERT_TRUE(viaDocument) << value;
        const auto& a = viaText->moduleConfigs.at(0);
        const auto& b = viaDocument->moduleConfigs.at(0);
        EXPECT_EQ(a.total, 4) << value;
        ASSERT_EQ(a.extraJson.has_value(), b.extraJson.has_value()) << value;
        if (!a.extraJson) continue;
        if (OJ::parse(value).is_string()) {
            EXPECT_EQ(*a.extraJson, *b.extraJson) << value;
        } else {
            EXPECT_EQ(OJ::parse(*a.extraJson), OJ::parse(*b.extraJson)) << value << " -> " << *a.extraJson;
        }
    }
    // Member order inside the text is the author's.
    const auto ordered = ConfigMgr::ReadJsonText(
        R"({"moduleConfigs":[{"name":"m","extraJson":{"z":1,"a":{"y":2,"b":3}}}],"valueConfig":)" +
        BaseValueConfig().dump() + "}");
    ASSERT_TRUE(ordered);
    EXPECT_EQ(ordered->moduleConfigs[0].extraJson, R"({"z":1,"a":{"y":2,"b":3}})");
    EXPECT_FALSE(ConfigMgr::ReadJsonText(R"({"moduleConfigs":[{"name":"m","extraJson":{"a":]}]})").has_value());
    EXPECT_FALSE(ConfigMgr::ReadJsonText(R"({"valueConfig":{}} trailing)").has_value());
}
