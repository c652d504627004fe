// Resource ids to paths to bundles to assets, with the logs and null results of every missing piece.

#include "framework/ResourceManager.h"
#include "ResourceTestSupport.h"
#include "framework/AssetUtils.h"
#include "framework/GameLogger.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/sys/Files.h"

#include <gtest/gtest.h>

using game::AssetBundleMgr;
using game::ResourceManager;
using game::SpriteManager;

// Covers both directions of the table: an id resolves through the vertical replacement, while a
// path finds the record it was written in.
TEST(ResourceManager, IdsTurnIntoPathsThroughTheVerticalTable) {
    testing_support::PackedGameAssets assets;
    assets.Boot();
    auto& rm = ResourceManager::instance();
    struct Case {
        int id;
        const char* uri;
    };
    const Case cases[] = {
        {1, "UIPrefabs/MainView.prefab"},
        {2, "UIPrefabsVertical/GameView.prefab"}, // replaced by 3, whatever the orientation
        {3, "UIPrefabsVertical/GameView.prefab"},
        {4, "Slot/Prefabs/Rocket.prefab"},
    };
    for (const auto& c : cases) EXPECT_EQ(rm.Id2Uri(c.id), c.uri) << c.id;
    // Records 1 and 5 share this path, so the reverse look-up has two candidates and must answer
    // 1.
    EXPECT_EQ(rm.Uri2Id("UIPrefabs/MainView.prefab"), 1) << "the first record with a path keeps it";
    EXPECT_EQ(rm.Uri2Id("UIPrefabs/Nothing.prefab"), -1);
    // Record 2 is still found under its own path, although Id2Uri(2) answers the vertical one: the
    // replacement does not rewrite the record.
    EXPECT_EQ(rm.GetResourceItem("UIPrefabs/GameView.prefab")->id, 2);

    const auto* item = rm.GetResourceItem(5);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, "MainView") << "the authored name is replaced by the path's";
    EXPECT_EQ(item->ToString(), "id = 5,path = UIPrefabs/MainView.prefab,description = the same path again");
    // The extension is cut only from the part after the last slash, so a dot earlier in the path
    // does not shorten the name.
    EXPECT_EQ(rm.GetResourceItem(53)->name, "file") << "a dot in a folder is no extension";
}

TEST(ResourceManager, ASecondRecordWithTheSamePathIsReported) {
    testing_support::PackedGameAssets assets;
    // The capture has to exist before Boot, because the duplicate is reported while the tables are
    // being read.
    testing_support::LogCapture log;
    assets.Boot();
    EXPECT_EQ(log.Count("name not be same, UIPrefabs/MainView.prefab"), 1);
}

TEST(ResourceManager, AnUnknownIdLogsTwiceAndGivesNull) {
    testing_support::PackedGameAssets assets;
    assets.Boot();
    // Started after Boot, so that the duplicate-path report from reading the tables does not count
    // towards the two entries.
    testing_support::LogCapture log;
    EXPECT_EQ(ResourceManager::instance().InstantiateGameObject(999), nullptr);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].condition, "getResourceItem error, not contain id: 999");
    // An unknown id resolves to an empty path, so nothing follows the colon.
    EXPECT_EQ(log.Entries()[1].condition, "Instantiate Error, uri:");
    EXPECT_EQ(log.Entries()[1].type, plat::LogType::Error);
}

TEST(ResourceManager, TemplatesAreCopiedEachTimeFromAssetsLoadedOnce) {
    testing_support::PackedGameAssets assets;
    assets.Boot();
    auto& rm = ResourceManager::instance();
    auto& mgr = AssetBundleMgr::instance();
    // Boot has already loaded a bundle, so only the difference from this value is checked below.
    const int bundlesBefore = mgr.bundleLoads(); // the configuration bundle
    plat::GameObject* a = rm.InstantiateGameObject(1);
    plat::GameObject* b = rm.InstantiateGameObject(1);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "MainView(Clone)");
    EXPECT_NE(a->transform()->Find("btnPlay"), nullptr);
    EXPECT_EQ(mgr.bundleLoads() - bundlesBefore, 1);
    // Compared as a total, not as a difference: reading the tables during Boot must not count as
    // an asset load, and the second copy must reuse the first load.
    EXPECT_EQ(mgr.assetLoads(), 1);
    // Ids 1 and 5 name the same path, and GetPrefab makes no copy, so the pointers are equal,
    // unlike a and b.
    EXPECT_EQ(rm.GetPrefab(1), rm.GetPrefab(5)) << "the template asset itself, shared";

    plat::GameObject* parent = plat::GameObject::Create("Canvas");
    plat::GameObject* child = rm.InstantiateGameObject(1, parent->transform());
    EXPECT_EQ(child->transform()->parent(), parent->transform());
}

TEST(ResourceManager, PathsPickTheirBundleByFolder) {
    testing_support::PackedGameAssets assets;
    assets.Boot();
    auto& rm = ResourceManager::instance();
    // The tag tells which template was used: id 2 has to deliver the one from the vertical folder.
    EXPECT_EQ(rm.InstantiateGameObject(2)->tag(), "vertical");
    EXPECT_EQ(rm.InstantiateGameObject(4)->name(), "Rocket(Clone)") << "a Slot path is served by its second folder";
    // The bundle is named after the first folder in lower case, with a leading Slot folder skipped
    // in either case. So 'Atlas/a/b.spriteatlas' gives 'atlas.bundle', while 'Slot/x.prefab' has
    // no second folder and gives an empty name.
    const std::pair<const char*, const char*> bundles[] = {
        {"Slot/Prefabs/Rocket.prefab", "prefabs.bundle"},
        {"slot/UIPrefabs/x.prefab", "uiprefabs.bundle"},
        {"UIPrefabs/MainView.prefab", "uiprefabs.bundle"},
        {"Atlas/a/b.spriteatlas", "atlas.bundle"},
        {"NoFolder.prefab", ""},
        {"", ""},
        {"Slot/x.prefab", ""},
    };
    for (const auto& [uri, bundle] : bundles) EXPECT_EQ(AssetBundleMgr::BundleNameFor(uri), bundle) << uri;
}

TEST(ResourceManager, MissingBundlesAndAssetsAreLoggedAndNull) {
    testing_support::PackedGameAssets assets;
    assets.Boot();
    auto& rm = ResourceManager::instance();
    testing_support::LogCapture log;
    // Id 51 fails at the bundle and id 52 at the asset inside an existing bundle; both end in null
    // with an instantiate line that names the path.
    EXPECT_EQ(rm.InstantiateGameObject(51), nullptr);
    EXPECT_TRUE(log.Contains("LoadAssetBundle Error, abName: missing.bundle, missing"));
    EXPECT_TRUE(log.Contains("Instantiate Error, uri:Missing/Nothing.prefab"));
    // Clearing here makes the counts below cover only the second round of calls.
    log.Clear();
    EXPECT_EQ(rm.InstantiateGameObject(52), nullptr);
    EXPECT_EQ(log.Count("Instantiate Error, uri:UIPrefabs/Absent.prefab"), 1);
    // A failed bundle is not cached: it is tried again next time.
    EXPECT_EQ(rm.InstantiateGameObject(51), nullptr);
    // Counted since the Clear: had the first failure been remembered, the retry would log nothing
    // and this would be 0.
    EXPECT_EQ(log.Count("abName: missing.bundle"), 1);
}

TEST(ResourceManager, ACorruptBundleIsReportedWithoutStoppingAnything) {
    testing_support::PackedGameAssets assets;
    const auto bytes = plat::ReadFile(assets.BundlePath("uiprefabs.bundle"));
    ASSERT_TRUE(bytes);
    // The file is cut by three bytes before anything requests this bundle; once loaded, a cached
    // copy would hide the damage.
    ASSERT_TRUE(plat::WriteFileAtomic(assets.BundlePath("uiprefabs.bundle"), bytes->substr(0, bytes->size() - 3)));
    assets.Boot();
    testing_support::LogCapture log;
    EXPECT_EQ(ResourceManager::instance().InstantiateGameObject(1), nullptr);
    EXPECT_TRUE(log.Contains("LoadAssetBundle Error, abName: uiprefabs.bundle, corrupt"));
    // Id 4 comes from prefabs.bundle, which was left intact.
    EXPECT_NE(ResourceManager::instance().InstantiateGameObject(4), nullptr) << "other bundles still serve";
}

// A broken bundle is named on the engine log with what is wrong with it, also when the game's own log is off (as
// it is unless the SDK settings switch it on): the game's screens, pictures and sounds come from these files.
TEST(ResourceManager, ABrokenBundleIsNamedWithItsFaultWhenTheGameLogIsOff) {
    const char* bundles[] = {"normal_cfg.bundle", "atlas.bundle", "audio.bundle", "uiprefabs.bundle",
                             "uiprefabsvertical.bundle"};
    for (const char* name : bundles) {
        SCOPED_TRACE(name);
        // A new package for each name, so that the damage done to one bundle does not carry over.
        // Boot is not called, as it would load normal_cfg.bundle ahead of the call under test.
        testing_support::PackedGameAssets assets;
        // Cut short where the small content has the bundle, else a few stray bytes in its place.
        const auto bytes = plat::ReadFile(assets.BundlePath(name));
        // An existing bundle keeps its first half; when the file cannot be read, three stray bytes
        // are written, so the load meets a broken file, not an absent one.
        ASSERT_TRUE(
            plat::WriteFileAtomic(assets.BundlePath(name), bytes ? bytes->substr(0, bytes->size() / 2) : "xyz"));
        game::GameLogger::s_errorLogEnable = false;
        testing_support::LogCapture log;
        EXPECT_EQ(game::AssetBundleMgr::instance().LoadAssetBundle(name), nullptr);
        // The flag is static and outlives this test, so it is switched back on before the ASSERT
        // below, which could leave the function early.
        game::GameLogger::s_errorLogEnable = true;
        const std::string said = std::string("LoadAssetBundle Error, abName: ") + name + ", ";
        ASSERT_EQ(log.Count(said), 1);
        for (const auto& entry : log.Entries())
            if (entry.condition.find(said) != std::string::npos) {
                EXPECT_EQ(entry.type, plat::LogType::Error);
                // More than five characters must follow the name and comma: a reason such as
                // 'corrupt', with seven, passes, while an empty one fails.
                EXPECT_GT(entry.condition.size(), said.size() + 5) << "names what is wrong: " << entry.condition;
            }
    }
}

TEST(ResourceManager, AssetsOfOtherKindsAreHandedOutShared) {
    testing_support::PackedGameAssets assets;
    assets.Boot();
    auto& rm = ResourceManager::instance();
    auto atlas = rm.Instantiate<plat::SpriteAtlas>(50);
    ASSERT_NE(atlas, nullptr);
    // The same pointer comes back for a second request, whereas a game object template would be
    // copied.
    EXPECT_EQ(rm.Instantiate<plat::SpriteAtlas>(50), atlas);
    // The asset exists but is not an audio clip, so the requested type decides between the asset
    // and null. The prefab under id 1 fails the same way below.
    EXPECT_EQ(rm.Instantiate<plat::AudioClip>(50), nullptr) << "an asset of another kind";
    EXPECT_EQ(rm.Instantiate<plat::SpriteAtlas>(1), nullptr);
}

TEST(ResourceManager, TheStartupRoutineLoadsABundleInItsFirstStep) {
    testing_support::PackedGameAssets assets;
    auto& mgr = AssetBundleMgr::instance();
    testing_support::LogCapture log;
    // A coroutine needs a behaviour to run on, so a bare one is created as its host.
    auto* loader = plat::GameObject::Create("Loader")->AddComponent<plat::Behaviour>();
    const plat::RoutineHandle h = loader->StartCoroutine(mgr.LoadAssetBundleAsync("atlas.bundle"));
    // No engine tick has happened yet, so the routine must have finished inside StartCoroutine.
    EXPECT_FALSE(h.IsRunning()) << "done within its first step";
    EXPECT_EQ(log.Count("LoadAssetBundle Ok, abName: atlas.bundle"), 1);
    loader->StartCoroutine(mgr.LoadAssetBundleAsync("atlas.bundle"));
    EXPECT_EQ(mgr.LoadAssetBundle("atlas.bundle"), mgr.LoadAssetBundle("atlas.bundle"));
    // Four requests have been made by now, two through the routine and two direct, and only the
    // first one loaded the file.
    EXPECT_EQ(log.Count("LoadAssetBundle Ok"), 1) << "later requests come from the cache";
}

TEST(SpriteManager, SpritesAreFoundThroughTheirAtlas) {
    testing_support::PackedGameAssets assets;
    assets.Boot();
    auto& sm = SpriteManager::instance();
    testing_support::LogCapture log;
    auto sprite = sm.GetSprite("btn_green");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect.width, 200.0f);
    EXPECT_EQ(sprite->border.x, 20.0f);
    EXPECT_FALSE(log.Contains("Error"));

    struct Case {
        const char* name;
        // Null means that no line mentioning SpriteManager may appear.
        const char* log;
    };
    // The cases fail one step later each time: no table row for the name, a row whose atlas cannot
    // be loaded, and an atlas without that sprite, which gives null quietly.
    const Case cases[] = {
        {"nope", "SpriteManager GetSprite Error, null == cfgItem, name: nope"},
        {"ghost", "SpriteManager GetSprite Error, null == atlas, name: ghost"},
        {"not_in_atlas", nullptr},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_EQ(sm.GetSprite(c.name), nullptr) << c.name;
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log)) << c.name;
        } else {
            EXPECT_FALSE(log.Contains("SpriteManager")) << c.name;
        }
    }
}

TEST(AssetBundleMgr, TheConfigurationBundleFeedsTheXmlTables) {
    testing_support::PackedGameAssets assets;
    auto& mgr = AssetBundleMgr::instance();
    // The constructor of assets has reset the managers and Boot is left out on purpose: there is
    // no configuration bundle until SetNormalCfgBundle is called.
    EXPECT_EQ(game::ConfigBundle::Get(), nullptr);
    mgr.SetNormalCfgBundle(mgr.LoadAssetBundle("normal_cfg.bundle"));
    ASSERT_NE(game::ConfigBundle::Get(), nullptr);
    EXPECT_TRUE(game::ConfigBundle::Get()->GetText("resources").has_value());
    EXPECT_TRUE(game::ConfigBundle::Get()->GetText("sprite2atlas.bytes").has_value());
    // A missing table gives an empty optional, so callers must check before using the text.
    EXPECT_FALSE(game::ConfigBundle::Get()->GetText("levels").has_value());
}

TEST(AssetUtils, ConfigAssetsComeFromThePackagedRootOrTheSubFolderBelowResources) {
    testing_support::PackedGameAssets assets;
    struct Case {
        const char* name;
        const char* folder;
        bool found;
    };
    // An asset at the root is found by name, and one in Config only when the folder names that
    // sub-folder below Resources. An empty name or folder finds nothing, even for RootConfig,
    // which does exist at the root.
    const Case cases[] = {
        {"RootConfig", "Assets/Resources", true},
        {"SdkConfig", "Assets/Resources/Config", true},
        {"SdkConfig", "Assets/Resources", false}, // not at the root, and no sub-folder to try
        {"SdkConfig", "Assets/Other/Config", false},
        {"", "Assets/Resources", false},
        {"RootConfig", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::AssetUtils::GetConfigAsset<plat::TextAsset>(c.name, c.folder) != nullptr, c.found)
            << c.name << " in " << c.folder;
    }
    EXPECT_EQ(game::AssetUtils::GetConfigAsset<plat::TextAsset>("SdkConfig", "Assets/Resources/Config")->text(),
              "{\"printLog\": true}\n");
}

TEST(AssetBundleMgr, AFileInTheUpdateFolderRedirectsToABundleOfItsName) {
    testing_support::PackedGameAssets assets;
    assets.Boot();
    // The update file carries only the last part of the asset path, because that is what the
    // look-up compares.
    ASSERT_TRUE(plat::WriteFileAtomic(AssetBundleMgr::updatePath() + "MainView.prefab", "patch"));
    testing_support::LogCapture log;
    EXPECT_EQ(AssetBundleMgr::instance().LoadAsset("UIPrefabs/MainView.prefab"), nullptr);
    // The file name itself becomes the bundle name, and no such bundle is in the package, so the
    // load fails and the prefab in uiprefabs.bundle is not used instead.
    EXPECT_TRUE(log.Contains("LoadAssetBundle Error, abName: MainView.prefab, missing")) << "still from the package";
    // No update file has this name, so the usual bundle serves it.
    EXPECT_NE(AssetBundleMgr::instance().LoadAsset("UIPrefabs/GameView.prefab"), nullptr);
}
