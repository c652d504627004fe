// Controls copied from a template point at the copies of their parts and start without listeners.

#include "UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"

namespace {

class Copies : public ui_test::UiTest {};

TEST_F(Copies, HandlesInsideTheTemplatePointAtTheCopies) {
    plat::GameObject* canvas = RootCanvas();
    plat::RectTransform* tpl = Box("Tabs", canvas, {600, 200});
    auto* group = tpl->gameObject()->AddComponent<plat::ToggleGroup>();
    plat::RectTransform* tab = Box("Tab", tpl->gameObject(), {200, 200});
    auto* bg = tab->gameObject()->AddComponent<plat::Image>();
    auto* check = Box("Check", tab->gameObject(), {20, 20})->gameObject()->AddComponent<plat::Image>();
    auto* toggle = tab->gameObject()->AddComponent<plat::Toggle>();
    // The toggle's three handles cover different directions: a component on its own object, one on
    // a child and one on its parent. Each has to be redirected when the tree is copied.
    toggle->SetTargetGraphic(bg);
    toggle->SetGraphic(check);
    toggle->SetGroup(group);
    int heard = 0;
    toggle->onValueChanged().AddListener([&](bool) { ++heard; });
    auto* scroll = tpl->gameObject()->AddComponent<plat::ScrollRect>();
    scroll->SetContent(tab);
    // A handle to something outside the template stays as it is.
    auto* outside = Box("Outside", canvas, {10, 10})->gameObject()->AddComponent<plat::Image>();
    auto* button = tpl->gameObject()->AddComponent<plat::Button>();
    button->SetTargetGraphic(outside);

    plat::GameObject* copy = plat::Instantiate(tpl->gameObject(), canvas->transform());
    auto* copyToggle = copy->transform()->Find("Tab")->gameObject()->GetComponent<plat::Toggle>();
    auto* copyGroup = copy->GetComponent<plat::ToggleGroup>();
    ASSERT_NE(copyToggle, nullptr);
    EXPECT_EQ(copyToggle->group(), copyGroup);
    EXPECT_EQ(copyToggle->graphic(), copy->transform()->Find("Tab/Check")->gameObject()->GetComponent<plat::Image>());
    EXPECT_EQ(copyToggle->targetGraphic(), copy->transform()->Find("Tab")->gameObject()->GetComponent<plat::Image>());
    EXPECT_EQ(copy->GetComponent<plat::ScrollRect>()->content(),
              plat::RectOf(copy->transform()->Find("Tab")->gameObject()));
    // The image has no counterpart in the copied tree, so redirecting this handle would leave the
    // button without its target.
    EXPECT_EQ(copy->GetComponent<plat::Button>()->targetGraphic(), outside);
    // Membership has to follow the redirected handle. If the copy joined the template's group,
    // switching one set of tabs could turn off a tab in the other.
    EXPECT_EQ(copyGroup->toggles(), (std::vector<plat::Toggle*>{copyToggle}));
    EXPECT_EQ(group->toggles(), (std::vector<plat::Toggle*>{toggle}));

    // The copy's listeners are its new owner's business.
    EXPECT_EQ(copyToggle->onValueChanged().listenerCount(), 0);
    // Flips the state whatever it was, so the call asks for a real change. A listener carried over
    // from the template would raise heard, which lives in this test.
    copyToggle->SetIsOn(!copyToggle->isOn());
    EXPECT_EQ(heard, 0);
}

} // namespace
