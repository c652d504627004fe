/*
 * Tells registered adapters when the screen turns between landscape and portrait. Awake publishes
 * the instance that adapters register with and records the starting orientation; Update compares
 * the live shape with that record and calls CallFunction only on a difference. Register goes
 * through the same CallFunction, so a late adapter gets the same callbacks as the others.
 */
#include "framework/adapt/AdaptManager.h"

#include <algorithm>

namespace game {

void AdaptManager::Awake() {
    s_instance = plat::Ref<AdaptManager>(this);
    m_currentIsLandscape = IsLandscape();
}

void AdaptManager::Update() {
    const bool landscape = IsLandscape();
    if (landscape == m_currentIsLandscape) return;
    // Stored before the callbacks, because CallFunction picks OnLandscape or OnPortrait from this
    // member.
    m_currentIsLandscape = landscape;
    CallFunction(nullptr);
}

void AdaptManager::Register(AdaptBehaviour* adapter) {
    if (adapter == nullptr) return;
    const plat::Ref<AdaptBehaviour> ref(adapter);
    if (std::find(adaptBases.begin(), adaptBases.end(), ref) != adaptBases.end()) return;
    adaptBases.push_back(ref);
    CallFunction(adapter);
}

void AdaptManager::Remove(AdaptBehaviour* adapter) {
    const plat::Ref<AdaptBehaviour> ref(adapter);
    adaptBases.erase(std::remove(adaptBases.begin(), adaptBases.end(), ref), adaptBases.end());
}

void AdaptManager::CallFunction(AdaptBehaviour* adapter) {
    std::vector<plat::Ref<AdaptBehaviour>> targets;
    if (adapter != nullptr) {
        targets.emplace_back(adapter);
    } else {
        // Adapters that are gone without removing themselves are dropped here.
        adaptBases.erase(std::remove_if(adaptBases.begin(), adaptBases.end(), [](const auto& r) { return !r; }),
                         adaptBases.end());
        // Iterates a copy, since a callback may register or remove adapters and so change
        // adaptBases.
        targets = adaptBases;
    }
    for (const auto& t : targets) {
        if (t) t->OnChange();
    }
    // Checked again: an OnChange above may have destroyed an adapter.
    for (const auto& t : targets) {
        if (!t) continue;
        if (m_currentIsLandscape) {
            t->OnLandscape();
        } else {
            t->OnPortrait();
        }
    }
}

} // namespace game
