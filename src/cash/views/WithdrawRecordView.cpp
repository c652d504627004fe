#include "cash/views/WithdrawRecordView.h"

#include "cash/TWCurrencyConfig.h"
#include "cash/WithdrawMgr.h"
#include "cash/views/CashTodayWithdrawItem.h"
#include "cash/views/CashViewUtil.h"
#include "cash/views/CashViews.h"
#include "cash/views/WithdrawItem.h"
#include "framework/PanelManager.h"
#include "framework/ResourceManager.h"
#include "framework/SpriteManager.h"
#include "framework/util/GameTrackUtil.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"

#include "platform/ui/Image.h"

namespace game {

namespace {

PrefabBinder* BinderOn(BasePanel& panel, plat::GameObject* obj) {
    auto* b = obj ? obj->GetComponent<PrefabBinder>() : nullptr;
    return b ? b : panel.gameObject()->AddComponent<PrefabBinder>();
}

} // namespace

WithdrawRecordView* WithdrawRecordView::CreateView() {
    RegisterCashViewComponents();
    return PanelManager::instance().ShowPanel<WithdrawRecordView>(kPanelName, kResId, 0);
}

void WithdrawRecordView::OnShow(plat::GameObject* obj) {
    PrefabBinder& b = *BinderOn(*this, obj);
    b.SetBtnClick("Button_back", [] { PanelManager::instance().HidePanel(kPanelName); });
    b.SetBtnClick("Button_close", [] {
        PanelManager::instance().HidePanel(kPanelName);
        PanelManager::instance().HidePanel("WithdrawView");
    });
    rows = 0;
    plat::GameObject* container = BoundObject(b, "Withdrawitems");
    if (container != nullptr) {
        if (GameContext::Current().data.withdrawConfig.newWithdrawSwitch == 0) {
            for (const WithdrawInfo& tier : GameContext::Current().data.withdrawConfig.withdrawList) {
                if (!WithdrawMgr::GetWithdrawType(tier) || WithdrawMgr::GetQueueBeginTime(tier) == 0.0) continue;
                plat::GameObject* row =
                    ResourceManager::instance().InstantiateGameObject(WithdrawItem::kResId, container->transform());
                if (row == nullptr) break;
                auto* item = row->GetComponent<WithdrawItem>();
                if (item == nullptr) item = row->AddComponent<WithdrawItem>();
                item->Init(tier, tier.withDrawTypes, nullptr);
                ++rows;
            }
        } else {
            const int way = WithdrawMgr::GetCashTodayWithdrawType();
            const std::vector<CashToday> periods = WithdrawMgr::GetCashDayData();
            for (const CashToday& period : periods) {
                if (period.queueBeginTime == 0.0) continue;
                plat::GameObject* row =
                    ResourceManager::instance().InstantiateGameObject(CashTodayWithdrawItem::kResId, container->transform());
                if (row == nullptr) break;
                auto* item = row->GetComponent<CashTodayWithdrawItem>();
                if (item == nullptr) item = row->AddComponent<CashTodayWithdrawItem>();
                item->Init(period, way, nullptr);
                ++rows;
            }
        }
    }
    SetActiveIfBound(b, "Text_NoRecordTips", rows == 0);
}

WithdrawGuideView* WithdrawGuideView::CreateView(std::function<void()> action) {
    RegisterCashViewComponents();
    auto* view = PanelManager::instance().ShowPanel<WithdrawGuideView>(kPanelName, kResId, 0);
    if (view != nullptr) {
        view->cb = std::move(action);
    } else if (action) {
        action(); // without the screen the guide goes on at once
    }
    return view;
}

void WithdrawGuideView::OnShow(plat::GameObject* obj) {
    PrefabBinder& b = *BinderOn(*this, obj);
    const plat::Ref<WithdrawGuideView> self(this);
    for (const char* name : {"playBtn", "closeBtn"})
        b.SetBtnClick(name, [self] {
            if (self) self->OnClose();
        });
    const TWCurrencyConfig* config = TWCurrencyConfig::Instance();
    const CurrencyLocalization* loc = config ? config->GetCurrencyLocalization() : nullptr;
    const char* images[] = {"Image_withdrawWay1", "Image_withdrawWay2"};
    for (size_t i = 0; i < 2; ++i) {
        const bool has = loc != nullptr && i < loc->redeemInfos.size();
        SetActiveIfBound(b, images[i], has);
        if (!has) continue;
        if (auto* image = dynamic_cast<plat::Image*>(b.GetObj(images[i])))
            SpriteManager::instance().SetSprite(image, loc->redeemInfos[i].redeemTypeSprite);
    }
}

void WithdrawGuideView::OnClose() {
    GameTrackUtil::GameTrackImmediately("click_WithdrawGuideView_playbtn");
    PanelManager::instance().HidePanel(kPanelName);
}

void WithdrawGuideView::OnHide() {
    auto action = std::move(cb);
    cb = nullptr;
    if (action) action();
}

} // namespace game
