// The level kit's small pieces: the frame-rate setter, the single sound manager whose sound operations do nothing,
// the JSON file helpers, and the stored records of the game data holder.

#include "DataTestSupport.h"

#include "framework/ResourceTestSupport.h"
#include "match3/data/FileUtils.h"
#include "match3/data/LevelTable.h"
#include "match3/data/SetFps.h"
#include "match3/data/SoundManager.h"
#include "support/TestSupport.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <nlohmann/json.hpp>

namespace {

struct Switches {
    bool printLog = true;
};

} // namespace

namespace game {

// A record read only by this test: {"printLog": bool}.
template <> struct JsonReader<Switches> {
    static std::optional<Switches> Read(std::string_view text, std::string& error) {
        const auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("printLog") || !j["printLog"].is_boolean()) {
            error = "no printLog switch";
            return std::nullopt;
        }
        return Switches{j["printLog"].get<bool>()};
    }
};
template <> struct JsonWriter<Switches> {
    static std::string Write(const Switches& s) { return nlohmann::json{{"printLog", s.printLog}}.dump(); }
};

namespace {

using testing_support::LogCapture;

TEST(KitComponents, SetFpsAsksForItsRateWhenItStarts) {
    plat::Engine engine;
    auto* setter = plat::GameObject::Create("SetFps")->AddComponent<SetFps>();
    EXPECT_EQ(plat::Application::targetFrameRate(), 60);
    setter->fps = 30;
    engine.Tick();
    EXPECT_EQ(plat::Application::targetFrameRate(), 30);
}

TEST(KitComponents, OneSoundManagerKeptAcrossScenesAndItsSoundsDoNothing) {
    plat::Engine engine;
    auto* boot = plat::GameObject::Create("Boot");
    auto* first = boot->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::instance.Get(), first);
    EXPECT_TRUE(boot->IsDontDestroyOnLoad());
    auto* other = plat::GameObject::Create("Other");
    other->AddComponent<SoundManager>();
    engine.Tick();
    EXPECT_EQ(SoundManager::instance.Get(), first);
    EXPECT_EQ(other->GetComponent<SoundManager>(), nullptr) << "a second manager removes itself, not its object";
    EXPECT_FALSE(other->IsDestroyRequested());
    LogCapture log;
    first->AddSounds({"a"});
    first->PlaySound("a", true);
    first->RemoveSounds({"a"});
    plat::GameObject::Create("Button")->AddComponent<PlaySound>()->Play("click");
    EXPECT_TRUE(log.Entries().empty());
    plat::DestroyImmediate(boot);
    EXPECT_EQ(SoundManager::instance.Get(), nullptr);
}

// A text maps onto its record whole or not at all; a board layout reads through the same helper.
TEST(KitComponents, JsonTextsAndPackagedFilesMapOntoTheirRecordsOrAreRefused) {
    testing_support::PackedGameAssets assets;
    LogCapture log;
    EXPECT_EQ(FileUtils::LoadJsonFile<Switches>("RootConfig")->printLog, false);
    EXPECT_EQ(FileUtils::LoadJsonFile<Switches>("NoSuchFile"), std::nullopt);
    EXPECT_TRUE(log.Contains("LoadJsonFile: no text resource NoSuchFile"));
    EXPECT_EQ(FileUtils::DeserializeJsonString<Switches>(R"({"printLog": true})")->printLog, true);
    log.Clear();
    EXPECT_EQ(FileUtils::DeserializeJsonString<Switches>(R"({"printLog": 1})"), std::nullopt);
    EXPECT_TRUE(log.Contains("DeserializeJsonString: no printLog switch"));

    const auto layout = FileUtils::DeserializeJsonString<Level>(datatest::Layout(4, 3, 2).dump());
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->id, 4);
    EXPECT_EQ(FileUtils::DeserializeJsonString<Level>("{\"id\": 4"), std::nullopt);
}

class StoredData : public datatest::DataTest {};

// GetData reads the stored text, or the base text when the key is absent; a text that does not read gives
// nothing and stays stored; SaveData writes the record's text.
TEST_F(StoredData, RecordsAreReadFromTheirKeyOrTheBaseTextAndSaved) {
    EXPECT_EQ(context.data.GetData<Switches>("switches", R"({"printLog": false})")->printLog, false);
    EXPECT_FALSE(prefs().HasKey("switches")) << "reading the base text stores nothing";
    ASSERT_TRUE(context.data.SaveData(Switches{true}, "switches"));
    EXPECT_EQ(prefs().GetString("switches"), R"({"printLog":true})");
    EXPECT_EQ(context.data.GetData<Switches>("switches", R"({"printLog": false})")->printLog, true);
    prefs().SetString("switches", "broken");
    LogCapture log;
    EXPECT_EQ(context.data.GetData<Switches>("switches", ""), std::nullopt);
    EXPECT_TRUE(log.Contains("GetData switches"));
    EXPECT_EQ(prefs().GetString("switches"), "broken");

    context.data.gamePropData = {};
    context.data.gamePropData.propDic["Rake"] = PropData{1, 3};
    context.data.SaveGamePropData();
    EXPECT_EQ(context.data.GetData<GamePropData>(GameData::gamePropDataKey, "")->propDic.at("Rake").amount, 3);
}

} // namespace
} // namespace game
