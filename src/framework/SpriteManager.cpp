#include "framework/SpriteManager.h"

#include "framework/GameLogger.h"
#include "framework/ResourceManager.h"
#include "platform/assets/SpriteAtlas.h"

namespace game {

namespace {

std::unique_ptr<SpriteManager>& Holder() {
    static std::unique_ptr<SpriteManager> instance;
    return instance;
}

} // namespace

SpriteManager& SpriteManager::instance() {
    auto& holder = Holder();
    if (!holder) holder = std::make_unique<SpriteManager>();
    return *holder;
}

void SpriteManager::Reset() { Holder().reset(); }

void SpriteManager::Init() { m_cfg = std::make_unique<SpriteCfg>("sprite2atlas.bytes"); }

plat::SpritePtr SpriteManager::GetSprite(const std::string& spriteName) const {
    const SpriteCfgItem* item = m_cfg ? m_cfg->GetItem(spriteName) : nullptr;
    if (item == nullptr) {
        GameLogger::LogError("SpriteManager GetSprite Error, null == cfgItem, name: " + spriteName);
        return nullptr;
    }
    auto atlas = ResourceManager::instance().Instantiate<plat::SpriteAtlas>(item->resId);
    if (!atlas) {
        GameLogger::LogError("SpriteManager GetSprite Error, null == atlas, name: " + spriteName);
        return nullptr;
    }
    return atlas->GetSprite(spriteName);
}

} // namespace game
