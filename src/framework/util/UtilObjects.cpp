/*
 * Finds scene objects by path, clears children and releases unused assets. The lookups answer null
 * both for a null start and for a path that leads nowhere, so calls can be chained before one
 * final check.
 */
#include "framework/util/UtilObjects.h"

#include "platform/assets/Resources.h"

namespace game {

plat::GameObject* Util::Child(const plat::GameObject* go, std::string_view path) {
    if (go == nullptr) return nullptr;
    plat::Transform* found = go->transform()->Find(path);
    return found == nullptr ? nullptr : found->gameObject();
}

plat::GameObject* Util::Peer(const plat::GameObject* go, std::string_view path) {
    if (go == nullptr || go->transform()->parent() == nullptr) return nullptr;
    plat::Transform* found = go->transform()->parent()->Find(path);
    return found == nullptr ? nullptr : found->gameObject();
}

void Util::ClearChild(plat::GameObject* go) {
    if (go == nullptr) return;
    plat::Transform* t = go->transform();
    // The index runs downward so that removing a child never shifts one still to be visited.
    for (int i = t->childCount() - 1; i >= 0; --i) plat::Destroy(t->GetChild(i)->gameObject());
}

void Util::ClearMemory() {
    plat::Resources::UnloadUnusedAssets();
}

} // namespace game
