// The game's own content: the build packs it, and the sample screen lays its controls out where their anchors
// put them, in portrait and, through its adapters, in landscape.

#include "ResourceTestSupport.h"
#include "framework/PanelManager.h"
#include "framework/adapt/AdaptManager.h"
#include "platform/assets/AssetBundle.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDump.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// "name [kinds] @x,y wxh" lines of a dump, by object name (names are unique in the sample).
std::map<std::string, std::string> RectsByName(const std::string& dump) {
    // Example: '  btnPlay [Button] @300,200 480x160' becomes the key 'btnPlay' with the value
    // '300,200 480x160'. A repeated name would keep the rectangle of its last line.
    std::map<std::string, std::string> rects;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(' ');
        // Searched from the end, so an earlier ' @' in the line is not taken for the start of the
        // rectangle.
        const auto at = line.rfind(" @");
        if (start == std::string::npos || at == std::string::npos) continue;
        // The name ends at the first space or bracket; parentheses do not end it, so
        // 'SampleView(Clone)' stays whole.
        std::string name = line.substr(start, line.find_first_of(" [", start) - start);
        rects[name] = line.substr(at + 2);
    }
    return rects;
}

// The rectangle is compared as text, so it must match the dump's number format exactly. Its y
// grows upwards from the bottom edge: the title sits at 1720 of 1920.
struct Expected {
    const char* name;
    const char* rect;
};

class SampleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Screen::Reset();
        assets.Boot();
        root = plat::CreateUIObject("Canvas");
        // No CanvasScaler is added, so the layout works in screen pixels and the root rectangle
        // equals the resolution.
        root->AddComponent<plat::Canvas>();
        root->AddComponent<game::AdaptManager>();
        game::PanelManager::Reset();
        game::PanelManager::instance().Init();
    }
    // Runs before the member assets is destroyed, so the panels are dropped while the engine and
    // the bundles still exist.
    void TearDown() override {
        game::PanelManager::Reset();
        plat::Screen::Reset();
    }
    std::string Dump(const game::BasePanel* panel) {
        // Brings the layout up to date first; otherwise the dump could show rectangles from before
        // the latest change.
        plat::Canvas::ForceUpdateCanvases();
        return plat::UiDump::Dump(panel->gameObject());
    }
    // Only the listed names are checked; further objects in the dump are ignored. The ASSERT
    // leaves just this function, so the calling test goes on after a missing name.
    void Check(const std::string& dump, const std::vector<Expected>& expected, const char* what) {
        const auto rects = RectsByName(dump);
        for (const auto& e : expected) {
            const auto it = rects.find(e.name);
            ASSERT_NE(it, rects.end()) << what << ": no " << e.name << " in\n" << dump;
            EXPECT_EQ(it->second, e.rect) << what << ": " << e.name << " in\n" << dump;
        }
    }

    // Packs the game's real content instead of the small fixture. The path has to be absolute,
    // since anything without a leading slash is looked up under the fixtures folder.
    testing_support::PackedGameAssets assets{TAPBLAST_SOURCE_DIR "/assets"};
    plat::GameObject* root = nullptr;
};

// The grid holds two columns of 200 with a gap of 20, hence 420 wide, and cell1 starts at 330 +
// 220 = 550. The play button is centred: (1080 - 480) / 2 = 300.
const std::vector<Expected> kPortrait = {
    {"SampleView(Clone)", "0,0 1080x1920"}, {"txtTitle", "140,1720 800x120"},
    {"btnClose", "940,1780 100x100"},       {"grid", "330,750 420x420"},
    {"cell0", "330,970 200x200"},           {"cell1", "550,970 200x200"},
    {"cell2", "330,750 200x200"},           {"cell3", "550,750 200x200"},
    {"btnPlay", "300,200 480x160"},         {"label", "300,200 480x160"},
};
// Here the cells form one row: 4 x 200 + 3 x 20 = 860. The play button moves to the right edge,
// ending 80 short of it: 1360 + 480 = 1840 of 1920.
const std::vector<Expected> kLandscape = {
    {"SampleView(Clone)", "0,0 1920x1080"}, {"txtTitle", "460,940 1000x100"},
    {"btnClose", "1780,940 100x100"},       {"grid", "530,440 860x200"},
    {"cell0", "530,440 200x200"},           {"cell1", "750,440 200x200"},
    {"cell2", "970,440 200x200"},           {"cell3", "1190,440 200x200"},
    {"btnPlay", "1360,80 480x160"},         {"label", "1360,80 480x160"},
};

} // namespace

TEST_F(SampleScreenTest, ControlsSitWhereTheirAnchorsPutThemInPortrait) {
    plat::Screen::SetResolution(1080, 1920);
    auto* panel = game::PanelManager::instance().ShowPanel("SampleView", 900, 0);
    ASSERT_NE(panel, nullptr);
    const std::string dump = Dump(panel);
    Check(dump, kPortrait, "1080x1920");
    EXPECT_NE(dump.find("\"Sample\""), std::string::npos) << dump;
}

TEST_F(SampleScreenTest, AScreenOpenedInLandscapeTakesItsLandscapeLayout) {
    // Set before the panel opens, so the landscape layout has to be there without any tick.
    plat::Screen::SetResolution(1920, 1080);
    auto* panel = game::PanelManager::instance().ShowPanel("SampleView", 900, 0);
    ASSERT_NE(panel, nullptr);
    Check(Dump(panel), kLandscape, "1920x1080");
}

TEST_F(SampleScreenTest, TurningTheScreenReLaysItOutWithinAFrame) {
    plat::Screen::SetResolution(1080, 1920);
    auto* panel = game::PanelManager::instance().ShowPanel("SampleView", 900, 0);
    ASSERT_NE(panel, nullptr);
    plat::Screen::SetResolution(1920, 1080);
    // One tick lets the open panel react to the new size; the check after it allows no second
    // frame.
    plat::Engine::Current().Tick();
    Check(Dump(panel), kLandscape, "turned to 1920x1080");
    plat::Screen::SetResolution(1080, 1920);
    plat::Engine::Current().Tick();
    // Turning back must restore every portrait value, so the landscape layout may leave nothing
    // behind.
    Check(Dump(panel), kPortrait, "turned back to 1080x1920");
}

TEST(GameContent, TheBuildPacksEveryStartupBundleFromAssets) {
    // The build writes the bundles where the packaged assets are read from by default.
    plat::Paths::Reset();
    // Reads the build's real output, not a temporary package, so it depends on the bundles having
    // been built beforehand.
    for (const auto& name : plat::StartupBundleNames()) {
        std::string error;
        const auto bundle =
            plat::AssetBundle::LoadFromFile(plat::Paths::StreamingAssetsPath() + "/res/" + name, &error);
        EXPECT_NE(bundle, nullptr) << name << ": " << error << " (run the build's tapblast-bundles step)";
    }
    const auto cfg = plat::AssetBundle::LoadFromFile(plat::Paths::StreamingAssetsPath() + "/res/normal_cfg.bundle");
    ASSERT_NE(cfg, nullptr);
    for (const char* table : {"resources", "resourcesVertical", "sprite2atlas.bytes"}) {
        EXPECT_TRUE(cfg->GetText(table).has_value()) << table;
    }
}

TEST(GameContent, EveryTableRowOfTheContentReadsWithoutErrors) {
    testing_support::PackedGameAssets assets(TAPBLAST_SOURCE_DIR "/assets");
    // Created before Boot, because the tables are read there and their errors would otherwise go
    // unseen.
    testing_support::LogCapture log;
    assets.Boot();
    for (const auto& e : log.Entries()) EXPECT_NE(e.type, plat::LogType::Error) << e.condition;
    // Id 900 is the one the screen tests above pass to ShowPanel.
    EXPECT_EQ(game::ResourceManager::instance().Id2Uri(900), "UIPrefabsVertical/SampleView.prefab");
    EXPECT_NE(game::SpriteManager::instance().GetSprite("btn_green"), nullptr);
    EXPECT_NE(game::ResourceManager::instance().Instantiate<plat::AudioMixer>(39), nullptr);
}
