/*
 * Maps prop kinds to template ids and makes the basket's flying piece copies, which a tween moves
 * and then destroys.
 */
#include "match3/scene/PropObject.h"

#include "framework/SpriteManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"

namespace game {

int PropPrefabId(PropType type) {
    switch (type) {
    case PropType::Rake:
        return 33;
    case PropType::LawnMower:
        return 34;
    case PropType::Basket:
        return 35;
    case PropType::Shovel:
        break;
    }
    return 32;
}

plat::GameObject* Basket::CollectBlock(BlockType type, plat::Vector3 at) {
    // A sibling of the basket, not a child, so the basket's own movement does not carry it.
    auto* object = plat::GameObject::Create("CollectBlock", transform()->parent());
    auto* renderer = object->AddComponent<plat::SpriteRenderer>();
    renderer->SetSortingLayerName("Game");
    renderer->SetSortingOrder(kCollectedSortingOrder);
    // A negative type wraps to a huge index and fails the bound check.
    const auto n = static_cast<size_t>(type);
    if (n < blockSprites.size() && !blockSprites[n].empty())
        renderer->SetSprite(SpriteManager::instance().GetSprite(blockSprites[n]));
    plat::Transform* t = object->transform();
    t->SetPosition(at);
    const plat::Ref<plat::GameObject> ref(object);
    // The target is read once, at the call; scaling ends at 0.7 s and the move at 1.2 s, when the
    // copy goes.
    plat::Tween::NewSequence()
        .Insert(0.3f, plat::Tween::Scale(t, {0.5f, 0.5f, 0.5f}, 0.4f))
        .Insert(0.3f, plat::Tween::Move(t, transform()->position(), 0.9f).SetEase(plat::Ease::OutCubic))
        .OnComplete([ref] {
            // Null when the copy was destroyed before the tween ended.
            if (auto* o = ref.Get()) plat::Destroy(o);
        });
    return object;
}

} // namespace game
