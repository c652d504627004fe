// The prop unlock guide inside a level, played through the real scene on the virtual clock: the lifted button
// with its tip, the free prop on the press, prop mode kept through the guided tap, and the initial stock after
// the guided use.

#include "match3/play/PropGuide.h"
#include "match3/play/PlayTestSupport.h"

namespace game {
namespace {

// On the level screen, whose prop buttons the guide lifts.
class PropGuideTest : public playtest::ScreenPlayTest {
protected:
    void LoadGuidedTable() {
        LoadTable({datatest::Row(1, 1), datatest::Row(2, 1)}, {datatest::Layout(1, 6, 6)});
        context.data.gameConfiguration.propUnlockLevel = {{static_cast<int>(PropType::Rake), 1}};
        context.data.gameConfiguration.initialPropCount = {{0, 2}, {1, 3}, {2, 2}, {3, 2}};
    }
    static bool Active(plat::GameObject* guide, const char* child) {
        auto* t = guide->transform()->Find(child);
        return t && t->gameObject()->activeSelf();
    }
};

TEST_F(PropGuideTest, TheUnlockLevelsPropIsGuidedFromItsButtonToItsFirstUse) {
    LoadGuidedTable();
    ASSERT_TRUE(Open(1));
    PropButtons& buttons = session->props();
    ASSERT_TRUE(PropGuide::CheckGameView(scene().transform(), scene(), buttons));

    // The tip points at the lifted button, which shows its free state.
    ASSERT_EQ(tips.made.size(), 1u);
    plat::GameObject* first = tips.made[0].Get();
    EXPECT_EQ(first->transform()->Find("text")->gameObject()->GetComponent<plat::Text>()->text(),
              "The Rake Booster clears any tile you want without spending a move.");
    EXPECT_TRUE(Active(first, "bg"));
    EXPECT_FALSE(Active(first, "finger"));
    // The arrow stands on the button, mirrored.
    plat::Transform* arrow = buttons.Component(PropType::Rake)->transform()->Find("arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    EXPECT_EQ(arrow->localScale().x, -1.0f);
    EXPECT_TRUE(buttons.Button(PropType::Rake).lifted);
    EXPECT_TRUE(buttons.Button(PropType::Rake).freeGroup);

    // Another prop is not introduced: its press does nothing.
    buttons.OnPropBtnClick(PropType::Shovel, scene());
    EXPECT_FALSE(scene().propMode);
    EXPECT_EQ(tips.made.size(), 1u);

    // The press gives one prop (not saved) and arms it, with the finger on the board.
    buttons.OnPropBtnClick(PropType::Rake, scene());
    engine->Tick();
    EXPECT_TRUE(scene().propMode);
    EXPECT_TRUE(PropGuide::GameViewPropGuideActive());
    EXPECT_EQ(context.data.GetPropAmount(PropType::Rake), 1);
    EXPECT_FALSE(buttons.Button(PropType::Rake).lifted);
    EXPECT_FALSE(tips.made[0]) << "the first guide is gone";
    ASSERT_EQ(tips.made.size(), 2u);
    plat::GameObject* second = tips.made[1].Get();
    EXPECT_TRUE(Active(second, "finger"));
    EXPECT_FALSE(Active(second, "text"));
    EXPECT_FALSE(Active(second, "arrow"));
    EXPECT_FALSE(Active(second, "bg"));
    EXPECT_FLOAT_EQ(second->transform()->Find("finger")->position().y, -0.5f);

    // The guided use: the rake clears a column, the guide ends and the initial stock is given and saved.
    ASSERT_TRUE(Tap(8));
    EXPECT_FALSE(PropGuide::GameViewPropGuideActive());
    EXPECT_FALSE(tips.made[1]);
    EXPECT_EQ(flags.marked, std::vector<PropType>{PropType::Rake});
    EXPECT_EQ(context.data.GetPropAmount(PropType::Rake), 3);
    EXPECT_EQ(buttons.Button(PropType::Rake).amountText, "3");
    EXPECT_FALSE(scene().propMode);
    // Done once: the level does not guide the rake again.
    EXPECT_FALSE(PropGuide::CheckGameView(scene().transform(), scene(), buttons));
}

TEST_F(PropGuideTest, OnlyTheUnlockLevelOfAPropNotYetIntroducedIsGuided) {
    LoadGuidedTable();
    struct Case {
        const char* name;
        int level;
        bool complete;
        std::optional<PropType> expected;
    };
    const Case cases[] = {
        {"the unlock level", 1, false, PropType::Rake},
        {"another level", 2, false, std::nullopt},
        {"already introduced", 1, true, std::nullopt},
    };
    for (const auto& c : cases) {
        flags.complete[static_cast<size_t>(PropType::Rake)] = c.complete;
        EXPECT_EQ(PropGuide::UnlockedProp(c.level), c.expected) << c.name;
    }
    // Without the guide overlay the level plays without the guide.
    flags.complete = {};
    GuideTipsUISlot::Reset();
    ASSERT_TRUE(Open(1));
    EXPECT_FALSE(PropGuide::CheckGameView(scene().transform(), scene(), session->props()));
    EXPECT_FALSE(session->props().Button(PropType::Rake).lifted);
}

// A level whose prop buttons are not on screen logs the missing button and plays without the guide.
TEST_F(PropGuideTest, WithoutTheButtonOfTheGuidedPropTheGuideStops) {
    LoadGuidedTable();
    screen = nullptr; // no screen: the buttons stay a model
    ASSERT_TRUE(Open(1));
    testing_support::LogCapture logs;
    EXPECT_FALSE(PropGuide::CheckGameView(scene().transform(), scene(), session->props()));
    EXPECT_TRUE(logs.Contains("检查道具引导，没找到对应PropButton按钮"));
    EXPECT_TRUE(tips.made.empty());
    EXPECT_FALSE(session->props().Button(PropType::Rake).lifted);
    EXPECT_FALSE(PropGuide::GameViewPropGuideActive());
}

} // namespace
} // namespace game
