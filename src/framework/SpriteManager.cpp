#include "framework/SpriteManager.h"

#include "framework/GameLogger.h"
#include "framework/ResourceManager.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/sys/InstanceHolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"

namespace game {

SpriteManager& SpriteManager::instance() {
    return plat::InstanceHolder<SpriteManager>::Get();
}

void SpriteManager::Reset() {
    plat::InstanceHolder<SpriteManager>::Reset();
}

void SpriteManager::Init() {
    m_cfg = std::make_unique<SpriteCfg>("sprite2atlas.bytes");
}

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

namespace game {

void SpriteManager::SetSprite(plat::Image* image, const std::string& spriteName) const {
    if (image != nullptr) image->SetSprite(GetSprite(spriteName));
}

void SpriteManager::SetSprite(plat::Button* button, const std::string& spriteName) const {
    if (button == nullptr) return;
    SetSprite(dynamic_cast<plat::Image*>(button->targetGraphic()), spriteName);
}

void SpriteManager::SetSprite(plat::RawImage* rawImage, const std::string& spriteName) const {
    if (rawImage == nullptr) return;
    const plat::SpritePtr sprite = GetSprite(spriteName);
    if (!sprite) return;
    // A texture of its own, cut to whole pixels of the sprite's rectangle; each call makes a new one.
    static int s_textures = 0;
    rawImage->SetTexture(sprite->texture + "#" + sprite->name + "#" + std::to_string(++s_textures));
    rawImage->SetTextureSize(plat::Vector2(static_cast<float>(static_cast<int>(sprite->rect.width)),
                                           static_cast<float>(static_cast<int>(sprite->rect.height))));
    rawImage->SetUvRect(plat::Rect(0, 0, 1, 1));
}

} // namespace game
