// Packing the content folder: which file lands in which bundle under which name, and authoring mistakes that
// stop the pack.

#include "platform/assets/BundlePacker.h"
#include "platform/assets/AssetBundle.h"
#include "platform/sys/Files.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// rel may hold folders, and no caller creates them first, so the write has to make them.
// ASSERT_TRUE returns from this helper only: after a failed write the test goes on with the file
// missing.
void Put(const testing_support::TempDir& dir, const std::string& rel, const std::string& text) {
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File(rel), text)) << rel;
}

// About the least a template may hold: the NoName.prefab case below shows that leaving the name
// out stops the pack.
const char* kTemplate = R"({"name": "X"})";

} // namespace

TEST(BundlePacker, PlacesEachFileInTheBundleItsPathNames) {
    testing_support::TempDir content, out;
    Put(content, "config/resources.xml", "<root/>");
    Put(content, "config/sprite2atlas.bytes", "<root/>");
    Put(content, "config/README.md", "notes are not packed");
    // Two files share the name MainView.prefab; their folders must keep them apart, in
    // uiprefabs.bundle and uiprefabsvertical.bundle.
    Put(content, "templates/UIPrefabs/MainView.prefab", kTemplate);
    Put(content, "templates/UIPrefabsVertical/MainView.prefab", kTemplate);
    // Under Slot the second folder names the bundle: Slot/Prefabs/Rocket.prefab goes to
    // prefabs.bundle, while the asset name still keeps Slot.
    Put(content, "templates/Slot/Prefabs/Rocket.prefab", kTemplate);
    Put(content, "templates/Atlas/common.spriteatlas", R"({"sprites": ["a"]})");
    // Assets from Resources are named without the root folder and the extension, so this one is
    // found as UIViews/WebAdapterView.
    Put(content, "templates/Resources/UIViews/WebAdapterView.prefab", kTemplate);
    Put(content, "templates/Resources/LoadingVertical.prefab", kTemplate);

    plat::PackReport report;
    std::string error;
    ASSERT_TRUE(plat::PackBundles(content.Path(), out.Path(), report, error)) << error;

    struct Case {
        const char* bundle;
        const char* asset;
        plat::AssetKind kind;
    };
    const Case cases[] = {
        {"normal_cfg.bundle", "Assets/GameRes/Config/resources.xml", plat::AssetKind::Text},
        {"normal_cfg.bundle", "Assets/GameRes/Config/sprite2atlas.bytes", plat::AssetKind::Text},
        {"uiprefabs.bundle", "Assets/GameRes/UIPrefabs/MainView.prefab", plat::AssetKind::Template},
        {"uiprefabsvertical.bundle", "Assets/GameRes/UIPrefabsVertical/MainView.prefab", plat::AssetKind::Template},
        {"prefabs.bundle", "Assets/GameRes/Slot/Prefabs/Rocket.prefab", plat::AssetKind::Template},
        {"atlas.bundle", "Assets/GameRes/Atlas/common.spriteatlas", plat::AssetKind::SpriteAtlas},
        {"resources.bundle", "UIViews/WebAdapterView", plat::AssetKind::Template},
        {"resources.bundle", "LoadingVertical", plat::AssetKind::Template},
    };
    // A listed name and a loadable asset are checked apart, since the list alone would not show
    // that the content can be read back with the right kind.
    for (const auto& c : cases) {
        std::string why;
        auto bundle = plat::AssetBundle::LoadFromFile(out.File(c.bundle), &why);
        ASSERT_NE(bundle, nullptr) << c.bundle << ": " << why;
        const auto names = bundle->GetAllAssetNames();
        EXPECT_NE(std::find(names.begin(), names.end(), c.asset), names.end()) << c.bundle << " / " << c.asset;
        auto asset = bundle->LoadAsset(c.asset);
        ASSERT_NE(asset, nullptr) << c.asset;
        EXPECT_EQ(asset->kind(), c.kind) << c.asset;
    }
    // Three files were put under config and two may arrive; an exact count also catches an extra
    // entry that the name lookups above would miss.
    auto cfg = plat::AssetBundle::LoadFromFile(out.File("normal_cfg.bundle"));
    EXPECT_EQ(cfg->GetAllAssetNames().size(), 2u) << "the note stays out";
    // Every bundle of the start-up sequence exists, the empty audio bundle too.
    for (const auto& name : plat::StartupBundleNames()) {
        EXPECT_NE(plat::AssetBundle::LoadFromFile(out.File(name)), nullptr) << name;
    }
    EXPECT_EQ(plat::AssetBundle::LoadFromFile(out.File("audio.bundle"))->GetAllAssetNames().size(), 0u);
}

TEST(BundlePacker, AuthoringMistakesStopThePackWithThePath) {
    struct Case {
        const char* file;
        const char* text;
        const char* errorFragment;
    };
    // The first three files are wrong in their content, and the error must name the file. The last
    // two hold a valid template and fail for their place alone: Loose.prefab has no folder to name
    // a bundle, and Only.prefab lacks the second folder that Slot needs.
    const Case cases[] = {
        {"templates/UIPrefabs/Bad.prefab", "{ not json", "Bad.prefab"},
        {"templates/UIPrefabs/NoName.prefab", R"({"children": []})", "NoName.prefab"},
        {"templates/Atlas/bad.spriteatlas", R"({"sprites": [1]})", "bad.spriteatlas"},
        {"templates/Loose.prefab", kTemplate, "in no folder"},
        {"templates/Slot/Only.prefab", kTemplate, "second folder"},
    };
    for (const auto& c : cases) {
        // New folders for each case, so that a bad file left from one case cannot be what stops
        // the next.
        testing_support::TempDir content, out;
        Put(content, c.file, c.text);
        plat::PackReport report;
        std::string error;
        EXPECT_FALSE(plat::PackBundles(content.Path(), out.Path(), report, error)) << c.file;
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << c.file << ": " << error;
    }
}

TEST(BundlePacker, PackingTwiceGivesTheSameBytes) {
    testing_support::TempDir content, out;
    // Written in reverse name order, so that a packer that kept the order of creation would not
    // put a.xml first.
    Put(content, "config/b.xml", "<b/>");
    Put(content, "config/a.xml", "<a/>");
    plat::PackReport first, second;
    std::string error;
    ASSERT_TRUE(plat::PackBundles(content.Path(), out.Path(), first, error)) << error;
    // Read into memory before the second pack, which writes to the same path; that run also has to
    // cope with bundles already in the output folder.
    const auto bytes = plat::ReadFile(out.File("normal_cfg.bundle"));
    ASSERT_TRUE(plat::PackBundles(content.Path(), out.Path(), second, error)) << error;
    EXPECT_EQ(plat::ReadFile(out.File("normal_cfg.bundle")), bytes);
    auto bundle = plat::AssetBundle::LoadFromFile(out.File("normal_cfg.bundle"));
    EXPECT_EQ(bundle->GetAllAssetNames().front(), "Assets/GameRes/Config/a.xml"); // sorted, not listing order
}
