#pragma once
// A packed copy of the small game content under tests/fixtures/assets/game, installed as the packaged assets,
// with the resource managers reset around each test.

#include "framework/AssetBundleMgr.h"
#include "framework/ResourceManager.h"
#include "framework/SpriteManager.h"
#include "platform/assets/BundlePacker.h"
#include "platform/assets/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace testing_support {

// The root canvas the game's screens are laid out on: 1080x1920 reference, scaled with the screen, raycast.
inline plat::GameObject* CreateGameCanvas() {
    auto* root = plat::CreateUIObject("Canvas");
    root->AddComponent<plat::Canvas>();
    auto* scaler = root->AddComponent<plat::CanvasScaler>();
    scaler->SetUiScaleMode(plat::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(plat::Vector2{1080.0f, 1920.0f});
    root->AddComponent<plat::GraphicRaycaster>();
    return root;
}

class PackedGameAssets {
public:
    // Packs `content` (a folder under tests/fixtures/, or an absolute path) into a temporary package folder and
    // points the paths there.
    explicit PackedGameAssets(const std::string& content = "assets/game") {
        const std::string source = !content.empty() && content[0] == '/' ? content : FixturePath(content);
        plat::PackReport report;
        std::string error;
        EXPECT_TRUE(plat::PackBundles(source, m_dir.Path() + "/res", report, error)) << error;
        plat::Paths::SetStreamingAssetsPath(m_dir.Path());
        plat::Paths::SetPersistentDataPath(m_dir.Path() + "/data");
        ResetAll();
    }
    ~PackedGameAssets() {
        ResetAll();
        plat::Paths::Reset();
    }
    PackedGameAssets(const PackedGameAssets&) = delete;
    PackedGameAssets& operator=(const PackedGameAssets&) = delete;

    // The start-up loader's order: the configuration bundle first, then the tables.
    void Boot() {
        auto& mgr = game::AssetBundleMgr::instance();
        mgr.SetNormalCfgBundle(mgr.LoadAssetBundle("normal_cfg.bundle"));
        game::ResourceManager::instance().Init();
        game::SpriteManager::instance().Init();
    }
    std::string BundlePath(const std::string& name) const { return m_dir.Path() + "/res/" + name; }
    std::string DataPath() const { return m_dir.Path() + "/data"; }

private:
    static void ResetAll() {
        plat::Engine::Reset();
        game::AssetBundleMgr::Reset();
        game::ResourceManager::Reset();
        game::SpriteManager::Reset();
        plat::Resources::Reset();
    }
    TempDir m_dir;
};

} // namespace testing_support
