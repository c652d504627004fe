#include "match3/play/GoalItem.h"

#include "framework/PrefabBinder.h"
#include "framework/ResourceManager.h"
#include "framework/SpriteManager.h"
#include "match3/play/GameUi.h"

#include "platform/sys/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

GoalItem* GoalItem::Create(plat::Transform* parent) {
    plat::GameObject* object = ResourceManager::instance().InstantiateGameObject(kResId, parent);
    if (!object) {
        plat::Log::Error("GoalItem: the goal counter template cannot be made");
        return nullptr;
    }
    auto* item = object->GetComponent<GoalItem>();
    if (!item) item = object->AddComponent<GoalItem>();
    item->Bind();
    return item;
}

void GoalItem::Bind() {
    if (m_bound) return;
    m_bound = true;
    auto* binder = gameObject()->GetComponent<PrefabBinder>();
    if (!binder) {
        plat::Log::Error("GoalItem: the template has no PrefabBinder");
        return;
    }
    m_image = binder->GetObj<plat::Image>("image");
    m_amountText = binder->GetObj<plat::Text>("amountText");
    m_tick = binder->GetGameObject("tickImage");
    m_cross = binder->GetGameObject("crossImage");
}

void GoalItem::Fill(const Goal& goal, bool isReward) {
    element.Fill(goal, isReward);
    Show(element);
}

void GoalItem::Show(const GoalUiElement& model) {
    Bind();
    if (m_image) SpriteManager::instance().SetSprite(m_image.Get(), model.image);
    if (m_amountText) {
        m_amountText->SetText(model.amountText);
        m_amountText->gameObject()->SetActive(model.amountShown);
    }
    if (m_tick) m_tick->SetActive(model.tickShown);
    if (m_cross) m_cross->SetActive(model.crossShown);
}

} // namespace game
