// A level on the level screen's own template: the display drawn into its controls and goal counters, the four
// prop buttons as components with their real positions, and the prop guide's arrow at the real button.

#include "match3/data/GameUtil.h"
#include "match3/play/GoalItem.h"
#include "match3/play/PlayTestSupport.h"
#include "match3/play/PropGuide.h"

#include "framework/PrefabBinder.h"
#include "framework/ResourceManager.h"
#include "framework/ResourceTestSupport.h"
#include "platform/engine/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDump.h"

namespace game {
namespace {

class LevelScreenTest : public playtest::ScreenPlayTest {
protected:
    std::string Dump() {
        plat::Canvas::ForceUpdateCanvases();
        return plat::UiDump::DumpAll();
    }
    const PrefabBinder& Display() { return *screen->GetGameObject("gameUI")->GetComponent<PrefabBinder>(); }
    std::string TextOf(const char* name) { return Display().GetObj<plat::Text>(name)->text(); }
    PropButton* ButtonOf(PropType type) { return session->props().Component(type); }
};

TEST_F(LevelScreenTest, TheDisplayDrawsItsTextModelIntoTheScreensControls) {
    auto row = datatest::Row(1, 1);
    row["goals"] = "0,9|1,4";
    LoadTable({row}, {playtest::FixedLayout(1, {"YYYG", "YYYG", "BBOR", "BBOR"})});
    ASSERT_TRUE(Open(1));
    GameUi* ui = session->ui();
    ASSERT_EQ(ui->gameObject(), screen->GetGameObject("gameUI")) << "the display is the screen's node";

    // One counter per goal under "goalUi", each drawn from its model.
    ASSERT_EQ(ui->goalItems().size(), 2u);
    EXPECT_EQ(ui->goalItems()[0]->transform()->parent(), screen->GetGameObject("gameUI")->transform()->Find("goalUi"));
    const std::string start = Dump();
    EXPECT_NE(start.find("Text_CurLevel [Text \"" + ui->Text_CurLevel + "\""), std::string::npos) << start;
    EXPECT_EQ(TextOf("limitText"), ui->limitText);
    EXPECT_EQ(TextOf("limitTitleText"), ui->limitTitleText);
    EXPECT_EQ(ui->goalItems()[0]->GetComponent<PrefabBinder>()->GetObj<plat::Text>("amountText")->text(), "9");
    EXPECT_EQ(ui->goalItems()[1]->GetComponent<PrefabBinder>()->GetObj<plat::Text>("amountText")->text(), "4");
    EXPECT_TRUE(Display().GetGameObject("goalHeadline")->activeSelf());
    EXPECT_FALSE(Display().GetGameObject("scoreGoalHeadline")->activeSelf());

    // The six yellow pieces reach their counter; score, limit and counter follow the model.
    ASSERT_TRUE(Tap(0));
    EXPECT_EQ(ui->goals[0].amountText, "3");
    EXPECT_EQ(ui->goalItems()[0]->GetComponent<PrefabBinder>()->GetObj<plat::Text>("amountText")->text(), "3");
    EXPECT_EQ(TextOf("scoreText"), ui->scoreText);
    EXPECT_NE(ui->scoreText, "0");
    EXPECT_EQ(TextOf("limitText"), ui->limitText);
    EXPECT_FLOAT_EQ(Display().GetObj<plat::Image>("progressBarImage")->fillAmount(),
                    static_cast<float>(ui->progressBar.fill) / 100.0f);

    // Closing the level takes the display and its counters off the screen node, which stays.
    session->Close();
    engine->Tick();
    EXPECT_EQ(view->GetComponent<GameUi>(), nullptr);
    EXPECT_EQ(screen->GetGameObject("gameUI")->transform()->Find("goalUi")->childCount(), 0);
}

TEST_F(LevelScreenTest, ThePropButtonsStandOnTheScreenAndTheirPositionsAreWhereTheyAreDrawn) {
    LoadTable({datatest::Row(1, 1)}, {datatest::Layout(1, 5, 5)});
    context.data.AddPropAmount(PropType::Rake, 2, true);
    flags.complete = {true, true, true, true};
    ASSERT_TRUE(Open(1));
    plat::Canvas::ForceUpdateCanvases();
    plat::Transform* parent = screen->GetGameObject("BoosterButtons")->transform();
    ASSERT_EQ(parent->childCount(), 4);
    const plat::Camera* camera = plat::Camera::main();
    ASSERT_NE(camera, nullptr);
    float lastX = -1e9f;
    for (int i = 0; i < kPropTypeCount; ++i) {
        const auto type = static_cast<PropType>(i);
        PropButton* button = ButtonOf(type);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->transform()->parent(), parent);
        EXPECT_EQ(parent->GetChild(i), button->transform()) << "in the order Shovel, Rake, LawnMower, Basket";
        EXPECT_EQ(button->propType, type);
        // The position the board uses is the drawn button's centre seen through the board's camera.
        const plat::Vector3 at = session->props().WorldPosition(type);
        const plat::Vector3 screenAt = camera->WorldToScreenPoint(at);
        EXPECT_NEAR(screenAt.x, button->ScreenPosition().x, 0.5f) << PropTypeName(type);
        EXPECT_NEAR(screenAt.y, button->ScreenPosition().y, 0.5f) << PropTypeName(type);
        EXPECT_FLOAT_EQ(at.z, 0.0f);
        EXPECT_GT(at.x, lastX) << "the row runs left to right: " << button->ScreenPosition().x;
        lastX = at.x;
    }

    // What each button shows comes from the model: the rake's stock, the others' "more" sign.
    const auto* rake = ButtonOf(PropType::Rake)->GetComponent<PrefabBinder>();
    EXPECT_EQ(rake->GetObj<plat::Text>("Text_Amount")->text(), "2");
    EXPECT_TRUE(rake->GetGameObject("BoosterAmountCircle")->activeSelf());
    EXPECT_FALSE(rake->GetGameObject("MoreIcon")->activeSelf());
    const auto* shovel = ButtonOf(PropType::Shovel)->GetComponent<PrefabBinder>();
    EXPECT_TRUE(shovel->GetGameObject("MoreIcon")->activeSelf());
    EXPECT_FALSE(shovel->GetGameObject("BoosterAmountCircle")->activeSelf());
    EXPECT_FALSE(shovel->GetGameObject("Free")->activeSelf());

    // A press of the button itself arms the prop.
    ButtonOf(PropType::Rake)->button()->Press();
    EXPECT_TRUE(scene().propMode);

    // A closed level leaves no buttons behind.
    session->Close();
    engine->Tick();
    EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(LevelScreenTest, TheGuidesArrowPointsAtTheLiftedButtonAndItsPressStartsTheGuidedUse) {
    LoadTable({datatest::Row(1, 1)}, {datatest::Layout(1, 6, 6)});
    context.data.gameConfiguration.propUnlockLevel = {{static_cast<int>(PropType::LawnMower), 1}};
    context.data.gameConfiguration.initialPropCount = {{0, 2}, {1, 2}, {2, 3}, {3, 2}};
    flags.complete = {true, true, false, true};
    ASSERT_TRUE(Open(1));
    PropButton* button = ButtonOf(PropType::LawnMower);
    ASSERT_NE(button, nullptr);
    const plat::Vector3 centre = button->ScreenPosition();
    ASSERT_TRUE(PropGuide::CheckGameView(view->transform(), scene(), session->props()));

    ASSERT_EQ(tips.made.size(), 1u);
    plat::GameObject* guide = tips.made[0].Get();
    EXPECT_EQ(guide->transform()->Find("arrow"), nullptr) << "the arrow has moved to the button";
    plat::Transform* arrow = button->transform()->Find("arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    EXPECT_EQ(arrow->localScale().x, -1.0f);
    const float width = dynamic_cast<plat::RectTransform*>(button->transform())->GetWorldRect().width;
    EXPECT_FLOAT_EQ(arrow->position().x, centre.x - width);
    EXPECT_FLOAT_EQ(arrow->position().y, centre.y);
    // Lifted over the guide's overlay, in its guided state.
    auto* canvas = button->GetComponent<plat::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), PropButton::kLiftedOrder);
    const auto* controls = button->GetComponent<PrefabBinder>();
    EXPECT_TRUE(controls->GetGameObject("Free")->activeSelf());
    EXPECT_EQ(controls->GetObj<plat::Text>("Text_Amount")->text(), "0");

    // The press on the screen's button is the guide's second step: a free prop, armed, the arrow gone.
    button->button()->Press();
    engine->Tick();
    EXPECT_TRUE(scene().propMode);
    EXPECT_TRUE(PropGuide::GameViewPropGuideActive());
    EXPECT_EQ(button->transform()->Find("arrow"), nullptr);
    EXPECT_FALSE(canvas->overrideSorting());
}

// The level popups' and the settlement's counters: one per goal under the node, filled as the display fills its own.
TEST_F(LevelScreenTest, AddGoalItemPutsOneFilledCounterPerGoalUnderTheNode) {
    struct Case {
        const char* name;
        bool isReward;
        std::vector<Goal> goals;
        std::vector<std::pair<std::string, std::string>> shown; // icon sprite, amount text
    };
    const Case cases[] = {
        {"a colour, ice and coins for a coin user",
         false,
         {CollectBlockGoal{BlockType::Block2, 12}, CollectBlockerGoal{BlockerType::Ice, 5},
          CollectBlockGoal{BlockType::Coin, 8}},
         {{"icon_ptqz_green", "12"}, {"icon_ptqz_outlight", "5"}, {"icon_coins_01", "0"}}},
        {"coins for a cash user count up in cash",
         true,
         {CollectBlockGoal{BlockType::Coin, 8}},
         {{"icon_coins_02", "0"}}},
        {"no goals", false, {}, {}},
    };
    for (const auto& c : cases) {
        auto* node = plat::CreateUIObject("Goals", view->transform());
        const auto made = GameUtil::AddGoalItem(c.goals, node->transform(), c.isReward);
        ASSERT_EQ(made.size(), c.shown.size()) << c.name;
        ASSERT_EQ(node->transform()->childCount(), static_cast<int>(c.shown.size())) << c.name;
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->transform()->parent(), node->transform()) << c.name;
            const auto* controls = made[i]->GetComponent<PrefabBinder>();
            const auto& sprite = controls->GetObj<plat::Image>("image")->sprite();
            ASSERT_NE(sprite, nullptr) << c.name << ": the atlas has " << c.shown[i].first;
            EXPECT_EQ(sprite->name, c.shown[i].first) << c.name;
            EXPECT_EQ(controls->GetObj<plat::Text>("amountText")->text(), c.shown[i].second) << c.name;
            EXPECT_FALSE(controls->GetGameObject("tickImage")->activeSelf()) << c.name;
            EXPECT_FALSE(controls->GetGameObject("crossImage")->activeSelf()) << c.name;
        }
    }
    // The settlement's form takes the collected list itself.
    auto* node = plat::CreateUIObject("Settled", view->transform());
    const auto made =
        GameUtil::AddGoalItem(std::vector<CollectBlockGoal>{{BlockType::Block6, 3}}, node->transform(), false);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->element.targetAmount, 3);
    EXPECT_EQ(made[0]->element.image, "icon_ptqz_red");
}

} // namespace
} // namespace game
