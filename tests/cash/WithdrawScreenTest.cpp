// The withdraw screen from its shipped templates: the rows of both withdrawal models in each state, the payout
// account checks per payout way, the way chooser, a cash-out that first asks for an account, the records screen
// and the guide screen, each screen's dump at 1080x1920.

#include "CashViewTestSupport.h"
#include "platform/ui/Text.h"

#include "cash/ports/fakes/RecordingGuideFlags.h"
#include "cash/views/CashTodayWithdrawItem.h"
#include "cash/views/NewWithdrawGuide.h"
#include "cash/views/WithDrawSprites.h"
#include "cash/views/WithdrawAccount.h"
#include "cash/views/WithdrawAccountView.h"
#include "cash/views/WithdrawItem.h"
#include "cash/views/WithdrawRecordView.h"
#include "cash/views/WithdrawState.h"
#include "cash/views/WithdrawView.h"
#include "framework/ports/EmailCheckPort.h"
#include "framework/ResourceManager.h"
#include "framework/SpriteManager.h"
#include "framework/TimeUtil.h"
#include "match3/data/VelmothManager.h"
#include "sdk/backend/StringCategory.h"

#include <algorithm>

#include "platform/assets/SpriteAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

namespace game {
namespace {

using cashview::CashViewBench;

// 2026-03-10T12:00:00Z
constexpr double kNow = 1773144000.0;

class StringCategoryEmail final : public EmailCheckPort {
public:
    bool IsEmail(std::string_view text) const override { return Tarnwick::StringCategory::IsEmail(text); }
};

class WithdrawScreenTest : public CashViewBench {
protected:
    void SetUp() override {
        CashViewBench::SetUp();
        TimeUtil::SetServerTime(kNow);
        EmailCheck::Install(std::make_shared<StringCategoryEmail>());
        flags = std::make_shared<RecordingGuideFlags>();
        GuideFlags::Install(flags);
        GuideTipsUISlot::Install(std::shared_ptr<GuideTipsUIPort>(&tips, [](GuideTipsUIPort*) {}));
        VelmothManager::instance = nullptr;
        level = plat::GameObject::Create("VelmothManager")->AddComponent<VelmothManager>();
        level->lastSelectedLevel = 3;
        for (const char* e : {EventNameDef::GUIDER_WITHDRAW_BACK, EventNameDef::REFRESH_CashTodayWithdrawItemTYPE,
                              EventNameDef::REFRESH_WITHDRAWITEMS})
            EventDispatcher::instance().Register(e, MyEventHandler(&WithdrawScreenTest::Count));
        counted.clear();
    }
    void TearDown() override {
        GuideTipsUISlot::Reset();
        GuideFlags::Reset();
        EmailCheck::Reset();
        VelmothManager::instance = nullptr;
        CashViewBench::TearDown();
    }
    static void Count(const EventObjects&) { counted.push_back("event"); }

    // Types `account` into the open dialog and presses its submit button.
    bool Submit(const char* dialog, const std::string& account) {
        PrefabBinder* b = Binder(dialog);
        if (b == nullptr) return false;
        if (auto* input = b->GetInputField("AccountInputField")) input->SetText(account);
        return Press(dialog, "Button_Submit");
    }
    template <class Row> std::vector<Row*> Rows(const char* container) {
        std::vector<Row*> out;
        PrefabBinder* b = Binder(WithdrawView::kPanelName);
        plat::GameObject* c = b ? BoundObject(*b, container) : nullptr;
        if (c == nullptr) return out;
        for (int i = 0; i < c->transform()->childCount(); ++i) {
            plat::GameObject* child = c->transform()->GetChild(i)->gameObject();
            if (child->IsDestroyRequested()) continue;
            if (auto* row = child->GetComponent<Row>()) out.push_back(row);
        }
        return out;
    }
    static std::string RowText(plat::Behaviour* row, const std::string& name) {
        auto* b = row->GetComponent<PrefabBinder>();
        auto* t = b ? dynamic_cast<plat::Text*>(b->GetObj(name)) : nullptr;
        return t ? t->text() : "<none>";
    }
    static bool RowShown(plat::Behaviour* row, const std::string& name) {
        auto* b = row->GetComponent<PrefabBinder>();
        plat::GameObject* o = b ? BoundObject(*b, name) : nullptr;
        return o != nullptr && o->activeInHierarchy();
    }
    static bool RowButtonUsable(plat::Behaviour* row, const std::string& name) {
        auto* b = row->GetComponent<PrefabBinder>();
        auto* button = b ? b->GetObj<plat::Button>(name) : nullptr;
        return button != nullptr && button->gameObject()->activeInHierarchy() && button->IsInteractable();
    }

    std::shared_ptr<RecordingGuideFlags> flags;
    RecordingGuideTipsUI tips;
    VelmothManager* level = nullptr;
    static inline std::vector<std::string> counted;
};

WithdrawInfo Tier(float amount, int way, int taskLevel, int unlockLevel = 1, int people = 25, float forward = 0.1f) {
    WithdrawInfo w;
    w.amount = amount;
    w.type = 1;
    w.withDrawTypes = way;
    w.level = taskLevel;
    w.unlockLevel = unlockLevel;
    w.taskTime = 3600;
    w.people = people;
    w.secondReduces = "100000,1,100000";
    w.forward = forward;
    return w;
}

TEST_F(WithdrawScreenTest, AnAccountIsCheckedPerPayoutWayBeforeItIsStored) {
    struct Case {
        WithDrawTypes way;
        std::string account;
        bool stored;
    };
    const Case cases[] = {
        {WithDrawTypes::CashApp, std::string(20, 'a'), true},
        {WithDrawTypes::CashApp, std::string(21, 'a'), false},
        {WithDrawTypes::CashApp, "", false},
        {WithDrawTypes::DANA, "081234567", true},
        {WithDrawTypes::DANA, "08123456789012", true},
        {WithDrawTypes::DANA, "08123456", false},
        {WithDrawTypes::DANA, "081234567890123", false},
        {WithDrawTypes::DANA, "0712345678", false},
        {WithDrawTypes::Paypal, "player@example.com", true},
        {WithDrawTypes::Paypal, "player.example.com", false},
        {WithDrawTypes::Pagbank, "a@b.co", true},
        {WithDrawTypes::Pagbank, "12345", false},
        {WithDrawTypes::Pix, "any text at all", true},
        {WithDrawTypes::OVO, "x", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.way) + " '" + c.account + "'");
        WithdrawMgr::SetAccount("", c.way);
        toast->shown.clear();
        std::vector<WithDrawTypes> submitted;
        ASSERT_NE(WithdrawAccountView::CreateView(c.way, [&](WithDrawTypes w) { submitted.push_back(w); }), nullptr);
        ASSERT_TRUE(Submit(WithdrawAccountView::kPanelName, c.account));
        engine->Tick();
        EXPECT_EQ(WithdrawMgr::GetAccount(c.way), c.stored ? c.account : "");
        EXPECT_EQ(submitted.size(), c.stored ? 1u : 0u);
        EXPECT_EQ(toast->shown, c.stored ? std::vector<std::string>{} : std::vector<std::string>{"IncorrectAccountFormat"});
        EXPECT_EQ(Panel(WithdrawAccountView::kPanelName) != nullptr, !c.stored) << "a refused account keeps the dialog";
        if (!c.stored) Press(WithdrawAccountView::kPanelName, "Button_Cancel");
        engine->Tick();
    }
}

TEST_F(WithdrawScreenTest, TheWayChooserStoresTheWaySwitchedOnLastAndMarksTheAccountStep) {
    std::vector<WithDrawTypes> submitted;
    ASSERT_NE(WithdrawAccountChoseView::CreateView([&](WithDrawTypes w) { submitted.push_back(w); }), nullptr);
    PrefabBinder* b = Binder(WithdrawAccountChoseView::kPanelName);
    ASSERT_NE(b, nullptr);
    plat::GameObject* group = BoundObject(*b, "WithdrawWaysToggleGroup");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->transform()->childCount(), 2) << "one toggle per payout service of the language";
    auto toggle = [&](int i) { return group->transform()->GetChild(i)->gameObject()->GetComponent<WithdrawWayToggle>(); };
    EXPECT_EQ(toggle(0)->withDrawType, static_cast<int>(WithDrawTypes::Paypal));
    ASSERT_TRUE(PressObject(toggle(1)->gameObject()));
    EXPECT_EQ(WithdrawAccountChoseView::withDrawType, WithDrawTypes::CashApp);
    ASSERT_TRUE(PressObject(toggle(0)->gameObject()));
    EXPECT_EQ(WithdrawAccountChoseView::withDrawType, WithDrawTypes::Paypal);
    // Each toggle names its service beside its logo; the field shows its hint while empty, then what is typed.
    for (int i = 0; i < 2; ++i) {
        const plat::Transform* name = group->transform()->GetChild(i)->Find("Text_WayName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->gameObject()->GetComponent<plat::Text>()->text(),
                  ToString(static_cast<WithDrawTypes>(toggle(i)->withDrawType)));
    }
    plat::InputField* field = b->GetInputField("AccountInputField");
    ASSERT_NE(field, nullptr);
    const plat::Transform* typed = field->transform()->Find("Text");
    const plat::Transform* hint = field->transform()->Find("Placeholder");
    ASSERT_TRUE(typed != nullptr && hint != nullptr);
    EXPECT_TRUE(hint->gameObject()->GetComponent<plat::Text>()->enabled());
    field->SetText("me@x");
    EXPECT_EQ(typed->gameObject()->GetComponent<plat::Text>()->text(), "me@x");
    EXPECT_FALSE(hint->gameObject()->GetComponent<plat::Text>()->enabled());
    field->SetText("");
    // A PayPal account needs an e-mail address.
    ASSERT_TRUE(Submit(WithdrawAccountChoseView::kPanelName, "cashtag"));
    EXPECT_EQ(toast->shown, std::vector<std::string>{"IncorrectAccountFormat"});
    EXPECT_TRUE(flags->sets.empty());
    ASSERT_TRUE(Submit(WithdrawAccountChoseView::kPanelName, "me@example.com"));
    engine->Tick();
    EXPECT_EQ(WithdrawMgr::GetCashTodayWithdrawType(), static_cast<int>(WithDrawTypes::Paypal));
    EXPECT_EQ(WithdrawMgr::GetAccount(WithDrawTypes::Paypal), "me@example.com");
    EXPECT_EQ(submitted, std::vector<WithDrawTypes>{WithDrawTypes::Paypal});
    EXPECT_EQ(flags->sets, (std::vector<std::pair<WithdrawGuideFlag, bool>>{{WithdrawGuideFlag::NewWithdrawGuideComplete, true}}));
    EXPECT_EQ(Panel(WithdrawAccountChoseView::kPanelName), nullptr);
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events.back().name, "paypal_accountfill");
    // The way-type refresh, then the back-guide event when the dialog went.
    EXPECT_EQ(counted.size(), 2u);
    // Cancelling also marks the step and raises the back event.
    flags->sets.clear();
    counted.clear();
    ASSERT_NE(WithdrawAccountChoseView::CreateView({}), nullptr);
    EXPECT_EQ(WithdrawAccountChoseView::withDrawType, WithDrawTypes::Paypal) << "the way is kept between openings";
    ASSERT_TRUE(Press(WithdrawAccountChoseView::kPanelName, "Button_Cancel"));
    EXPECT_EQ(flags->sets, (std::vector<std::pair<WithdrawGuideFlag, bool>>{{WithdrawGuideFlag::NewWithdrawGuideComplete, true}}));
    EXPECT_EQ(counted.size(), 1u);
}

TEST_F(WithdrawScreenTest, PerTierRowsShowEachStateOfTheirTier) {
    struct Case {
        const char* name;
        WithdrawInfo tier;
        double balance;
        bool cashOut; // cashed out before the screen opens
        WithdrawStatus status;
        const char* textName;
        const char* text;
        bool usable;
    };
    const Case cases[] = {
        {"locked until level 5", Tier(10, 0, 4, 5), 50, false, WithdrawStatus::Locker, "Text_Level", "5", false},
        {"collecting, 9.999 of 10 rounds to 10.00 but is short", Tier(10, 0, 4), 9.999, false,
         WithdrawStatus::Inprogress, "Text_Progress", "$10.00/$10.00", false},
        {"collecting, enough", Tier(10, 0, 4), 12.5, false, WithdrawStatus::Inprogress, "Text_Progress",
         "$12.50/$10.00", true},
        {"task level not passed", Tier(10, 0, 4), 12, true, WithdrawStatus::Task, "Text_TaskProgress", "3 / 4", false},
        {"task level passed: in the queue, 25 people, forward 0.1", Tier(10, 0, 2), 12, true, WithdrawStatus::Queue,
         "Text_InQueueString", "WithdrawQueue", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        plat::Localization::AddTerms(plat::Localization::CurrentLanguageCode(),
                                     {{"WithdrawQueue", "{0} ahead, {1} after this level, level {2}"}});
        context.data.withdrawConfig.newWithdrawSwitch = 0;
        context.data.withdrawConfig.withdrawList = {c.tier};
        services->balance = c.balance;
        if (c.cashOut) {
            ASSERT_TRUE(WithdrawMgr::CashOut(c.tier));
        }
        ASSERT_NE(WithdrawView::CreateView(), nullptr);
        auto rows = Rows<WithdrawItem>("CashAppWithdrawitems");
        if (c.status == WithdrawStatus::Queue) {
            // A queued tier has left the withdraw screen for the records.
            EXPECT_TRUE(rows.empty());
            ASSERT_TRUE(Press(WithdrawView::kPanelName, "Button_history"));
            plat::GameObject* container = BoundObject(*Binder(WithdrawRecordView::kPanelName), "Withdrawitems");
            for (int i = 0; i < container->transform()->childCount(); ++i)
                rows.push_back(container->transform()->GetChild(i)->gameObject()->GetComponent<WithdrawItem>());
        }
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->withdrawStatus, c.status);
        const std::string expected = std::string(c.text) == "WithdrawQueue" ? "25 ahead, 23 after this level, level 4"
                                                                            : c.text;
        EXPECT_EQ(RowText(rows[0], c.textName), expected);
        EXPECT_EQ(RowButtonUsable(rows[0], "Button_CashOut"), c.usable);
        EXPECT_EQ(RowText(rows[0], "Text_Amount"), "$10");
        EXPECT_TRUE(Rows<WithdrawItem>("PaypalWithdrawitems").empty());
    }
}

TEST_F(WithdrawScreenTest, ACashOutWithoutAStoredAccountAsksForOneAndThenRuns) {
    context.data.withdrawConfig.newWithdrawSwitch = 0;
    const WithdrawInfo tier = Tier(10, 0, 4);
    context.data.withdrawConfig.withdrawList = {tier};
    services->balance = 15;
    ASSERT_NE(WithdrawView::CreateView(), nullptr);
    auto rows = Rows<WithdrawItem>("CashAppWithdrawitems");
    ASSERT_EQ(rows.size(), 1u);
    auto* b = rows[0]->GetComponent<PrefabBinder>();
    ASSERT_TRUE(PressObject(BoundObject(*b, "Button_CashOut")));
    ASSERT_NE(Panel(WithdrawAccountView::kPanelName), nullptr) << "no CashApp account yet";
    EXPECT_TRUE(services->credits.empty());
    ASSERT_TRUE(Submit(WithdrawAccountView::kPanelName, "$cashtag"));
    engine->Tick();
    ASSERT_EQ(services->credits.size(), 1u);
    EXPECT_DOUBLE_EQ(services->credits[0], -10.0);
    EXPECT_EQ(Text(WithdrawView::kPanelName, "Text_Amount"), "5.00");
    // The bar shows the new account; the row is rebuilt and stays in its task phase.
    EXPECT_EQ(WithdrawMgr::GetWithdrawStatus(tier), WithdrawStatus::Task);
    rows = Rows<WithdrawItem>("CashAppWithdrawitems");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->withdrawStatus, WithdrawStatus::Task);
    PrefabBinder* bar = BoundObject(*Binder(WithdrawView::kPanelName), "withdrawAccount")->GetComponent<PrefabBinder>();
    auto* accountText = dynamic_cast<plat::Text*>(bar->GetObj("Text_Accounts"));
    ASSERT_NE(accountText, nullptr);
    EXPECT_EQ(accountText->text(), "$cashtag");
}

CashToday Period(double amount, CashTodayTaskType task, int progress, int target) {
    CashToday p;
    p.ticks = plat::DateTime::FromUnixSeconds(kNow - 7200).ticks;
    p.cashoutTime = 3600; // the window ended an hour ago
    p.noDoubleAmount = amount;
    p.taskType = task;
    if (task == CashTodayTaskType::Levels) {
        p.passLevel = progress;
        p.targetPassLevel = target;
    } else if (task == CashTodayTaskType::Ads) {
        p.showAd = progress;
        p.targetShowAd = target;
    }
    p.cfg.people = "40,40";
    p.cfg.secondReduce = "100000,1,100000";
    p.cfg.forward = 0.1f;
    return p;
}

TEST_F(WithdrawScreenTest, DailyCashRowsShowEachStateOfTheirPeriod) {
    struct Case {
        const char* name;
        CashToday period;
        double balance;
        WithdrawStatus status;
        const char* textName;
        const char* text;
    };
    CashToday open = Period(1, CashTodayTaskType::None, 0, 0);
    open.cashoutTime = 86400; // the window is still open
    CashToday done = Period(1, CashTodayTaskType::Levels, 3, 3);
    CashToday rejected = Period(1, CashTodayTaskType::Levels, 3, 3);
    rejected.queueBeginTime = kNow - 10;
    rejected.complete = true;
    rejected.completeBeginTime = plat::DateTime::FromUnixSeconds(kNow - 3600).ticks;
    rejected.completeAdCount = 1;
    rejected.completeAdCountMax = 4;
    CashToday again = rejected;
    again.completeAdCount = 4;
    CashToday fresh = rejected;
    fresh.completeBeginTime = plat::DateTime::FromUnixSeconds(kNow - 10).ticks;
    const Case cases[] = {
        {"window open", open, 5, WithdrawStatus::Locker, "cooldown_Text_cdtask", "CashTodayWitoutExtraRewardTask"},
        {"ready, 1.004 covers 1.001", Period(1.001, CashTodayTaskType::None, 0, 0), 1.004, WithdrawStatus::Inprogress,
         "Text_Amount", "$1.00"},
        {"levels task 1 of 3", Period(1, CashTodayTaskType::Levels, 1, 3), 5, WithdrawStatus::Task,
         "task_Text_TaskProgress", "1 / 3"},
        {"ads task 2 of 5", Period(1, CashTodayTaskType::Ads, 2, 5), 5, WithdrawStatus::Task, "task_Text_TaskProgress",
         "2 / 5"},
        {"task finished: the queue starts", done, 5, WithdrawStatus::Queue, "queue_Text_InQueue", "40"},
        {"paid, within the state time", fresh, 5, WithdrawStatus::Completed, "Text_Amount", "$1.00"},
        {"paid, ads owed", rejected, 5, WithdrawStatus::Reject, "reject_text_progress", "1/4"},
        {"paid, ads watched", again, 5, WithdrawStatus::Completedagain, "Text_Amount", "$1.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        exchange->entry = CountryExchange{"US", 1.0f, "$"};
        auto& config = context.data.withdrawConfig;
        config.newWithdrawSwitch = 1;
        config.newStateTime = 600;
        config.firstNewWithdrawList = {c.period.cfg};
        services->balance = c.balance;
        WithdrawMgr::SetCashDayData({c.period});
        flags->SetComplete(WithdrawGuideFlag::NewWithdrawGuideComplete, true);
        flags->SetComplete(WithdrawGuideFlag::NewWithdrawComplete, true);
        // The records show queued periods, the withdraw screen the others.
        const bool queued = c.period.queueBeginTime != 0.0;
        std::vector<CashTodayWithdrawItem*> rows;
        if (queued) {
            ASSERT_NE(WithdrawRecordView::CreateView(), nullptr);
            PrefabBinder* b = Binder(WithdrawRecordView::kPanelName);
            plat::GameObject* container = BoundObject(*b, "Withdrawitems");
            for (int i = 0; i < container->transform()->childCount(); ++i)
                rows.push_back(container->transform()->GetChild(i)->gameObject()->GetComponent<CashTodayWithdrawItem>());
        } else {
            ASSERT_NE(WithdrawView::CreateView(), nullptr);
            rows = Rows<CashTodayWithdrawItem>("NextDayWithdrawitems");
        }
        // The opening's check may add the next collecting period after it.
        ASSERT_GE(rows.size(), 1u);
        EXPECT_EQ(rows[0]->withdrawStatus, c.status);
        EXPECT_EQ(RowText(rows[0], c.textName), c.text);
        if (c.status == WithdrawStatus::Inprogress) {
            EXPECT_TRUE(RowButtonUsable(rows[0], "cashout_Button_CashOut"));
        }
    }
}

TEST_F(WithdrawScreenTest, ADailyCashCashOutAsksForTheWayThenDebitsAndSetsTheTask) {
    auto& config = context.data.withdrawConfig;
    config.newWithdrawSwitch = 1;
    config.taskAdSwitch = "1,1"; // an Ads or a Levels task of three
    const CashToday period = Period(2, CashTodayTaskType::None, 0, 0);
    WithdrawNextDayCfg cfg = period.cfg;
    cfg.level = "3,3";
    cfg.adCount = "3,3";
    config.firstNewWithdrawList = {cfg};
    CashToday p = period;
    p.cfg = cfg;
    WithdrawMgr::SetCashDayData({p});
    services->balance = 5;
    flags->SetComplete(WithdrawGuideFlag::NewWithdrawGuideComplete, true);
    ASSERT_NE(WithdrawView::CreateView(), nullptr);
    auto rows = Rows<CashTodayWithdrawItem>("NextDayWithdrawitems");
    ASSERT_GE(rows.size(), 1u); // the period, then the collecting one the opening's check adds
    // The first cash-out carries the guide's finger until it is done.
    plat::GameObject* button = rows[0]->CashOutButton();
    EXPECT_TRUE(NewWithdrawGuide::HasFinger(button));
    ASSERT_TRUE(PressObject(button));
    ASSERT_NE(Panel(WithdrawAccountChoseView::kPanelName), nullptr) << "no way chosen yet";
    ASSERT_TRUE(Submit(WithdrawAccountChoseView::kPanelName, "$tag"));
    engine->Tick();
    ASSERT_EQ(services->credits.size(), 1u);
    EXPECT_DOUBLE_EQ(services->credits[0], -2.0);
    const CashToday& after = WithdrawMgr::GetCashDayData().at(0);
    EXPECT_NE(after.taskType, CashTodayTaskType::None);
    EXPECT_TRUE(flags->IsComplete(WithdrawGuideFlag::NewWithdrawComplete));
    rows = Rows<CashTodayWithdrawItem>("NextDayWithdrawitems");
    ASSERT_GE(rows.size(), 1u);
    EXPECT_EQ(rows[0]->withdrawStatus, WithdrawStatus::Task);
    // Back from the chooser: the back button's hint, once.
    EXPECT_TRUE(NewWithdrawGuide::HasFinger(BoundObject(*Binder(WithdrawView::kPanelName), "Button_back")));
    EXPECT_TRUE(flags->IsComplete(WithdrawGuideFlag::NewWithdrawBackComplete));
}

TEST_F(WithdrawScreenTest, TheRecordsScreenShowsItsEmptyTextAndItsCloseButtonLeavesTheWithdrawScreenToo) {
    context.data.withdrawConfig.newWithdrawSwitch = 0;
    context.data.withdrawConfig.withdrawList = {Tier(10, 0, 4)};
    WithdrawMgr::SetShowRedPoint(true);
    ASSERT_NE(WithdrawView::CreateView(), nullptr);
    EXPECT_TRUE(Shown(WithdrawView::kPanelName, "redpoint"));
    ASSERT_TRUE(Press(WithdrawView::kPanelName, "Button_history"));
    EXPECT_FALSE(WithdrawMgr::GetShowRedPoint());
    ASSERT_NE(Panel(WithdrawRecordView::kPanelName), nullptr);
    EXPECT_TRUE(Shown(WithdrawRecordView::kPanelName, "Text_NoRecordTips"));
    ASSERT_TRUE(Press(WithdrawRecordView::kPanelName, "Button_back"));
    engine->Tick();
    EXPECT_NE(Panel(WithdrawView::kPanelName), nullptr);
    EXPECT_FALSE(Shown(WithdrawView::kPanelName, "redpoint"));
    ASSERT_TRUE(Press(WithdrawView::kPanelName, "Button_history"));
    ASSERT_TRUE(Press(WithdrawRecordView::kPanelName, "Button_close"));
    engine->Tick();
    EXPECT_EQ(Panel(WithdrawRecordView::kPanelName), nullptr);
    EXPECT_EQ(Panel(WithdrawView::kPanelName), nullptr);
}

TEST_F(WithdrawScreenTest, TheGuideScreenShowsTheFirstTwoServicesAndContinuesWhenClosed) {
    int continued = 0;
    ASSERT_NE(WithdrawGuideView::CreateView([&] { ++continued; }), nullptr);
    EXPECT_TRUE(Shown(WithdrawGuideView::kPanelName, "Image_withdrawWay1"));
    EXPECT_TRUE(Shown(WithdrawGuideView::kPanelName, "Image_withdrawWay2"));
    ASSERT_TRUE(Press(WithdrawGuideView::kPanelName, "playBtn"));
    engine->Tick();
    EXPECT_EQ(continued, 1);
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events.back().name, "click_WithdrawGuideView_playbtn");
    EXPECT_TRUE(analytics->events.back().immediate);
}

TEST_F(WithdrawScreenTest, PayoutPicturesComeFromTheCurrentLanguageEntry) {
    EXPECT_EQ(WithDrawSprites::GetWithDrawCardSprite(WithDrawTypes::Paypal), "card_paypal");
    EXPECT_EQ(WithDrawSprites::GetWithDrawIconSprite(WithDrawTypes::CashApp), "icon_cashapp");
    EXPECT_EQ(WithDrawSprites::GetWithDrawToggleSprite(WithDrawTypes::Paypal), "toggle_paypal");
    EXPECT_EQ(WithDrawSprites::GetWithDrawTypeSprite(WithDrawTypes::Paypal, 3), std::nullopt);
    EXPECT_EQ(WithDrawSprites::GetWithDrawTypeSprite(WithDrawTypes::DANA, 0), std::nullopt) << "not an English service";
}

TEST_F(WithdrawScreenTest, EachScreenMatchesItsDumpAt1080x1920) {
    context.data.withdrawConfig.newWithdrawSwitch = 0;
    context.data.withdrawConfig.withdrawList = {Tier(10, 0, 4), Tier(20, 0, 6, 5), Tier(10, 1, 4)};
    services->balance = 12.5;
    ASSERT_NE(WithdrawView::CreateView(), nullptr);
    cashview::ExpectMatchesFixture(Dump(WithdrawView::kPanelName), "cash/WithdrawView.dump");
    ASSERT_TRUE(Press(WithdrawView::kPanelName, "Button_history"));
    cashview::ExpectMatchesFixture(Dump(WithdrawRecordView::kPanelName), "cash/WithdrawRecordView.dump");
    ASSERT_NE(WithdrawAccountView::CreateView(WithDrawTypes::Paypal, {}), nullptr);
    cashview::ExpectMatchesFixture(Dump(WithdrawAccountView::kPanelName), "cash/WithdrawAccountView.dump");
    ASSERT_NE(WithdrawAccountChoseView::CreateView({}), nullptr);
    cashview::ExpectMatchesFixture(Dump(WithdrawAccountChoseView::kPanelName), "cash/WithdrawAccountChoseView.dump");
    ASSERT_NE(WithdrawGuideView::CreateView({}), nullptr);
    cashview::ExpectMatchesFixture(Dump(WithdrawGuideView::kPanelName), "cash/WithdrawGuideView.dump");
}

TEST_F(WithdrawScreenTest, EveryPayoutPictureOfEachLanguageAndOfTheRowsAndCardsIsInTheAtlas) {
    // The pictures the rows and cards name themselves, then every picture each language's payout entries name.
    std::vector<std::string> names = {"img_paypal", "img_CashApp", "img_card_paypal", "img_card_cash"};
    const TWCurrencyConfig* config = TWCurrencyConfig::Instance();
    ASSERT_NE(config, nullptr);
    for (const CurrencyLocalization& loc : config->currencyLocalizations) {
        names.push_back(loc.redeemTypesSprite);
        for (const RedeemInfo& info : loc.redeemInfos)
            for (const std::string* name : {&info.redeemTypeSprite, &info.redeemTypeSmallSprite,
                                            &info.redeemTypeToggleSprite, &info.redeemTypeCashOutItemBg,
                                            &info.redeemTypeAccountViewBg})
                names.push_back(*name);
    }
    testing_support::LogCapture log;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const plat::SpritePtr sprite = SpriteManager::instance().GetSprite(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_GT(sprite->rect.width, 0.0f);
        EXPECT_LE(sprite->rect.y + sprite->rect.height, sprite->textureSize.y) << "outside the atlas texture";
    }
    EXPECT_FALSE(log.Contains("GetSprite Error"));
}

TEST_F(WithdrawScreenTest, TheWithdrawScreenItsDialogsAndTheCardsOpenWithoutASpriteError) {
    auto image = [](plat::Behaviour* owner, const char* name) {
        auto* b = owner->GetComponent<PrefabBinder>();
        auto* i = b ? dynamic_cast<plat::Image*>(b->GetObj(name)) : nullptr;
        return i && i->activeSprite() ? i->activeSprite()->name : std::string("<none>");
    };
    auto card = [](int resId) {
        auto* canvas = plat::GameObject::Find("Canvas");
        return ResourceManager::instance().InstantiateGameObject(resId, canvas->transform());
    };
    {
        SCOPED_TRACE("per-tier model, both payout ways");
        testing_support::LogCapture log;
        context.data.withdrawConfig.newWithdrawSwitch = 0;
        const WithdrawInfo queuedPaypal = Tier(20, 1, 2);
        const WithdrawInfo queuedCashApp = Tier(10, 0, 2);
        context.data.withdrawConfig.withdrawList = {queuedPaypal, queuedCashApp, Tier(10, 0, 4), Tier(10, 1, 4)};
        services->balance = 100;
        ASSERT_TRUE(WithdrawMgr::CashOut(queuedPaypal));
        ASSERT_TRUE(WithdrawMgr::CashOut(queuedCashApp));
        ASSERT_NE(WithdrawView::CreateView(), nullptr);
        ASSERT_TRUE(Press(WithdrawView::kPanelName, "Button_history"));
        std::vector<std::string> shown;
        plat::GameObject* records = BoundObject(*Binder(WithdrawRecordView::kPanelName), "Withdrawitems");
        for (int i = 0; i < records->transform()->childCount(); ++i) {
            plat::GameObject* child = records->transform()->GetChild(i)->gameObject();
            if (child->IsDestroyRequested()) continue;
            if (auto* row = child->GetComponent<WithdrawItem>()) shown.push_back(image(row, "Image_ways"));
        }
        // Every row shows its way's picture, and both ways are among them.
        std::sort(shown.begin(), shown.end());
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
        EXPECT_EQ(shown, (std::vector<std::string>{"img_CashApp", "img_paypal"}));
        ASSERT_NE(WithdrawAccountView::CreateView(WithDrawTypes::Paypal, {}), nullptr);
        ASSERT_NE(WithdrawAccountView::CreateView(WithDrawTypes::CashApp, {}), nullptr);
        ASSERT_NE(WithdrawAccountChoseView::CreateView({}), nullptr);
        ASSERT_NE(WithdrawGuideView::CreateView({}), nullptr);
        plat::GameObject* tierCard = card(WithdrawState::kResId);
        ASSERT_NE(tierCard, nullptr);
        auto* state = tierCard->GetComponent<WithdrawState>();
        state->Init();
        EXPECT_EQ(image(state, "Image_QueueWithdrawType"), "img_card_paypal");
        EXPECT_FALSE(log.Contains("GetSprite Error"));
    }
    TearDown();
    SetUp();
    {
        SCOPED_TRACE("daily-cash model");
        testing_support::LogCapture log;
        auto& config = context.data.withdrawConfig;
        config.newWithdrawSwitch = 1;
        CashToday ready = Period(1, CashTodayTaskType::None, 0, 0);
        config.firstNewWithdrawList = {ready.cfg};
        services->balance = 5;
        CashToday queued = Period(1, CashTodayTaskType::Levels, 3, 3);
        queued.ticks += 1;
        queued.SetQueueBegin();
        WithdrawMgr::SetCashDayData({ready, queued});
        WithdrawMgr::SetCashTodayWithdrawType(static_cast<int32_t>(WithDrawTypes::Paypal));
        flags->SetComplete(WithdrawGuideFlag::NewWithdrawGuideComplete, true);
        flags->SetComplete(WithdrawGuideFlag::NewWithdrawComplete, true);
        ASSERT_NE(WithdrawView::CreateView(), nullptr);
        const auto rows = Rows<CashTodayWithdrawItem>("NextDayWithdrawitems");
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(image(rows[0], "Image_ways"), "toggle_paypal");
        ASSERT_NE(WithdrawRecordView::CreateView(), nullptr);
        plat::GameObject* dailyCard = card(CashTodayWithdrawState::kResId);
        ASSERT_NE(dailyCard, nullptr);
        ASSERT_TRUE(dailyCard->GetComponent<CashTodayWithdrawState>()->Init(nullptr));
        EXPECT_FALSE(log.Contains("GetSprite Error"));
    }
}

} // namespace
} // namespace game
