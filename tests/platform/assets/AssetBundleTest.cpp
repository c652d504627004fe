// Opening bundles and finding their assets: name matching, decoding, and missing or damaged files.

#include "platform/assets/AssetBundle.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/Template.h"
#include "platform/sys/Files.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using plat::AssetBundle;
using plat::AssetKind;
using plat::BundleWriter;

namespace {

// Packs one small bundle in memory, with no file involved, holding templates, texts, an atlas and
// a clip. The atlas lists one sprite as a bare string and one as an object, so both spellings get
// parsed. The result may be null after a failed expectation, which is why a caller should assert
// on it before use.
std::shared_ptr<AssetBundle> Sample() {
    BundleWriter w;
    w.Add("Assets/GameRes/UIPrefabs/MainView.prefab", AssetKind::Template,
          R"({"name": "MainView", "children": [{"name": "btnPlay"}]})");
    w.Add("Assets/GameRes/Config/sprite2atlas.bytes", AssetKind::Text, "<items/>");
    w.Add("Assets/GameRes/Config/resources.xml", AssetKind::Text, "<res/>");
    w.Add("Assets/GameRes/Atlas/common.spriteatlas", AssetKind::SpriteAtlas,
          R"({"sprites": ["a", {"name": "b", "rect": [0, 0, 100, 60], "border": [10, 10, 10, 10]}]})");
    w.Add("Assets/GameRes/Audio/click.audio", AssetKind::AudioClip, R"({"length": 0.25})");
    // This template has no `name`. The bundle still opens with it inside, because contents are
    // decoded only when an asset is asked for.
    w.Add("Assets/GameRes/UIPrefabs/Broken.prefab", AssetKind::Template, R"({"children": []})");
    std::string error;
    auto bundle = AssetBundle::LoadFromMemory("sample.bundle", w.Finish(), &error);
    EXPECT_NE(bundle, nullptr) << error;
    return bundle;
}

} // namespace

// A query may be the full path in any letter case, the file name, or the file name without its
// extension. A folder path finds nothing, and neither does a right name with a wrong extension,
// such as `resources.txt`.
TEST(AssetBundle, FindsAssetsByPathLetterCaseOrFileName) {
    auto bundle = Sample();
    ASSERT_NE(bundle, nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"Assets/GameRes/Config/resources.xml", "Assets/GameRes/Config/resources.xml"},
        {"assets/gameres/config/RESOURCES.XML", "Assets/GameRes/Config/resources.xml"},
        {"resources.xml", "Assets/GameRes/Config/resources.xml"},
        {"resources", "Assets/GameRes/Config/resources.xml"},
        {"sprite2atlas.bytes", "Assets/GameRes/Config/sprite2atlas.bytes"},
        {"sprite2atlas", "Assets/GameRes/Config/sprite2atlas.bytes"},
        {"MainView", "Assets/GameRes/UIPrefabs/MainView.prefab"},
    };
    for (const auto& [query, path] : cases) {
        auto asset = bundle->LoadAsset(query);
        ASSERT_NE(asset, nullptr) << query;
        // The asset reports the path as it was packed, not the spelling of the query.
        EXPECT_EQ(asset->path(), path) << query;
    }
    for (const char* missing : {"", "nothing", "Assets/GameRes/Config", "resources.txt"}) {
        EXPECT_EQ(bundle->LoadAsset(missing), nullptr) << missing;
        EXPECT_FALSE(bundle->GetText(missing).has_value()) << missing;
    }
}

// Identity is compared by pointer: a second load must hand back the object decoded by the first.
TEST(AssetBundle, DecodesEachKindOnceAndServesItFromItsCache) {
    auto bundle = Sample();
    auto first = bundle->LoadAsset<plat::Template>("MainView");
    ASSERT_NE(first, nullptr);
    // The root `MainView` and its child `btnPlay` make two nodes.
    EXPECT_EQ(first->nodeCount(), 2);
    // The first load used the short name and this one the full path, so the cache must be shared
    // by every spelling that leads to the same asset.
    EXPECT_EQ(bundle->LoadAsset("Assets/GameRes/UIPrefabs/MainView.prefab"), first);

    auto atlas = bundle->LoadAsset<plat::SpriteAtlas>("common");
    ASSERT_NE(atlas, nullptr);
    ASSERT_NE(atlas->GetSprite("b"), nullptr);
    // The rect is written as x, y, width, height, so the width is the third number, 100.
    EXPECT_EQ(atlas->GetSprite("b")->rect.width, 100.0f);
    EXPECT_EQ(atlas->GetSprite("b")->border.x, 10.0f);
    // Sprites are stable objects too: asking twice gives the same pointer.
    EXPECT_EQ(atlas->GetSprite("b"), atlas->GetSprite("b"));
    EXPECT_NE(atlas->GetSprite("a"), nullptr);
    EXPECT_EQ(atlas->GetSprite("c"), nullptr);

    auto clip = bundle->LoadAsset<plat::AudioClip>("click");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
    // The clip's JSON holds only a length; its name is taken from the file name `click.audio`.
    EXPECT_EQ(clip->clipName(), "click");

    EXPECT_EQ(bundle->LoadAsset<plat::TextAsset>("resources")->text(), "<res/>");
    EXPECT_EQ(bundle->LoadAsset<plat::SpriteAtlas>("resources"), nullptr); // of another kind
}

TEST(AssetBundle, AnAssetThatDoesNotDecodeIsLoggedAndNull) {
    auto bundle = Sample();
    // The capture starts after the bundle is open, so the lines checked below come from the load
    // itself.
    testing_support::LogCapture log;
    EXPECT_EQ(bundle->LoadAsset("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Broken.prefab")) << "one line naming the asset";
    // The log also gives the reason, the key the template lacks.
    EXPECT_TRUE(log.Contains("\"name\""));
    // Its bytes are still there for a caller that reads them as text.
    EXPECT_TRUE(bundle->GetText("Broken").has_value());
}

TEST(AssetBundle, MissingAndDamagedFilesAreReportedNotThrown) {
    testing_support::TempDir dir;
    BundleWriter w;
    w.Add("a", AssetKind::Text, "1");
    const std::string good = w.Finish();
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("good.bundle"), good));
    // One copy keeps only the first 100 bytes and the other loses just its last byte; both must be
    // refused, however small the loss.
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("short.bundle"), good.substr(0, 100)));
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("cut.bundle"), good.substr(0, good.size() - 1)));

    struct Case {
        const char* file;
        bool opens;
        const char* errorFragment;
    };
    const Case cases[] = {
        {"good.bundle", true, ""},
        {"missing.bundle", false, "missing"},
        {"short.bundle", false, "corrupt"},
        {"cut.bundle", false, "corrupt"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto bundle = AssetBundle::LoadFromFile(dir.File(c.file), &error);
        EXPECT_EQ(bundle != nullptr, c.opens) << c.file;
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << c.file << ": " << error;
        if (bundle) {
            // The bundle is named after the file alone, without the temporary directory it was
            // opened from.
            EXPECT_EQ(bundle->name(), c.file);
        }
    }
}

// The folder part is dropped first and the extension second, so dots in folder names never count.
TEST(AssetBundle, FileNamesComeFromTheTextAfterTheLastSlash) {
    const std::pair<const char*, const char*> cases[] = {
        {"UIPrefabs/MainView.prefab", "MainView"},
        {"a.b/c", "c"},                  // a dot in a folder is no extension
        {"dir/file.tar.gz", "file.tar"}, // only the last dot ends the name
        {"noext", "noext"},
        {"dir/", ""},
        {"", ""},
        {".hidden", ""},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(plat::FileNameWithoutExtension(path), name) << path;
}

// A sprite may name its picture's main colour (red, green, blue from 0 to 255), for views that draw no pixels; a
// colour of another shape or out of range refuses the atlas with the sprite named.
TEST(SpriteAtlas, ASpriteNamesItsMainColourOrTheAtlasIsRefused) {
    std::string error;
    const auto atlas = plat::SpriteAtlas::Parse(
        "common", R"({"sprites": [{"name": "btn_green", "colour": [0, 255, 51]}, {"name": "plain"}]})", error);
    ASSERT_NE(atlas, nullptr) << error;
    ASSERT_TRUE(atlas->GetSprite("btn_green")->colour.has_value());
    // Components are divided by 255, so 0, 255 and 51 become 0.0, 1.0 and 0.2.
    EXPECT_EQ(*atlas->GetSprite("btn_green")->colour, plat::Color(0.0f, 1.0f, 0.2f));
    EXPECT_FALSE(atlas->GetSprite("plain")->colour.has_value());
    // The rows are a component above 255, too few components, a value that is no array, and a
    // component below 0.
    for (const char* bad : {R"([0, 256, 0])", R"([0, 0])", R"("green")", R"([-1, 0, 0])"}) {
        SCOPED_TRACE(bad);
        // Cleared for each row, so a message left by the previous one cannot satisfy the check.
        error.clear();
        const std::string json = std::string(R"({"sprites": [{"name": "b", "colour": )") + bad + "}]}";
        EXPECT_EQ(plat::SpriteAtlas::Parse("common", json, error), nullptr);
        EXPECT_NE(error.find("sprite 'b': \"colour\""), std::string::npos) << error;
    }
}
