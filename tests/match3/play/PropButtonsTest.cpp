// The prop buttons over the inventory.

#include "match3/play/PropButtons.h"

#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "match3/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Drives the button model directly, with no scene or engine: each test puts stock into the
// fixture's game data, builds PropButtons over it and reads back the state a button would draw.
// Labels are a snapshot of the inventory, so a change made outside the buttons shows only after
// UpdateState or the refresh event.
class PropButtonsTest : public datatest::DataTest {};

TEST_F(PropButtonsTest, AButtonShowsItsStockOrItsLock) {
    struct Case {
        const char* name;
        int stock;
        bool introduced;
        const char* icon;
        bool circle, more;
        const char* text;
    };
    // The lock outranks the stock: with 2 in hand but the prop not introduced, the text is "0" and
    // both groups stay hidden.
    const Case cases[] = {
        {"none left", 0, true, "icon_Prop_Rake", false, true, "0"},
        {"some left", 2, true, "icon_Prop_Rake", true, false, "2"},
        {"not introduced yet", 2, false, "icon_Prop_Rake_02", false, false, "0"},
    };
    for (const auto& c : cases) {
        // Fresh data for each case, so that stock added for one does not carry into the next.
        context.data.gamePropData = NewGamePropData();
        context.data.AddPropAmount(PropType::Rake, c.stock, false);
        PropButtons buttons;
        buttons.guideComplete = [&](PropType) { return c.introduced; };
        buttons.UpdateState();
        const PropButtonState& b = buttons.Button(PropType::Rake);
        EXPECT_EQ(b.icon, c.icon) << c.name;
        EXPECT_EQ(b.amountGroup, c.circle) << c.name;
        EXPECT_EQ(b.moreGroup, c.more) << c.name;
        EXPECT_FALSE(b.freeGroup) << c.name;
        EXPECT_EQ(b.amountText, c.text) << c.name;
    }
}

TEST_F(PropButtonsTest, AUseTakesOneFromTheStoredInventory) {
    context.data.gamePropData = NewGamePropData();
    context.data.AddPropAmount(PropType::Basket, 2, true);
    PropButtons buttons;
    std::vector<PropType> completed;
    buttons.usePropComplete = [&](PropType t) { completed.push_back(t); };
    buttons.UseProp(PropType::Basket);
    EXPECT_EQ(buttons.Count(PropType::Basket), 1);
    EXPECT_EQ(buttons.Button(PropType::Basket).amountText, "1");
    EXPECT_EQ(completed, std::vector<PropType>{PropType::Basket});
    // Parsing the stored string again shows that the use reached the preferences, not just the
    // copy in memory.
    const auto stored = ReadGamePropData(prefs().GetString(GameData::gamePropDataKey));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->propDic.at("Basket").amount, 1);
    // The stock never goes below 0.
    buttons.UseProp(PropType::Basket);
    // The first use took 2 to 1 and the one above 1 to 0, so this one meets an empty stock.
    buttons.UseProp(PropType::Basket);
    EXPECT_EQ(buttons.Count(PropType::Basket), 0);
    EXPECT_TRUE(buttons.Button(PropType::Basket).moreGroup);
}

TEST_F(PropButtonsTest, ARefreshEventRedrawsEveryButtonAliveAndNoneAfterwards) {
    context.data.gamePropData = NewGamePropData();
    const std::string event = EventNameDef::RefreshPropNum("Rake");
    ASSERT_EQ(event, "REFRESH_PROPNUMRake");
    {
        PropButtons a, b;
        context.data.AddPropAmount(PropType::Rake, 2, true);
        // Adding stock does not redraw by itself; the label keeps the 0 read at construction until
        // the event arrives.
        EXPECT_EQ(a.Button(PropType::Rake).amountText, "0");
        EventDispatcher::instance().DispatchEvent(event);
        EXPECT_EQ(a.Button(PropType::Rake).amountText, "2");
        EXPECT_EQ(b.Button(PropType::Rake).amountText, "2");
        EXPECT_TRUE(b.Button(PropType::Rake).amountGroup);
    }
    // Both buttons died with the block, and their handlers must go with them, or a later dispatch
    // would call into freed objects.
    EXPECT_FALSE(EventDispatcher::instance().HasEntry(event));
}

TEST_F(PropButtonsTest, TheGuidedStateShowsFree) {
    PropButtons buttons;
    // No stock is set up here: the guided state hides both the amount and the more group, whatever
    // the count.
    buttons.SetGuideState(PropType::Shovel);
    const PropButtonState& b = buttons.Button(PropType::Shovel);
    EXPECT_EQ(b.icon, "icon_Prop_Shovel");
    EXPECT_TRUE(b.freeGroup);
    EXPECT_FALSE(b.amountGroup || b.moreGroup);
    EXPECT_EQ(b.amountText, "0");
}

} // namespace
} // namespace game
