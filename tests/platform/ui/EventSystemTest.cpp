// Taps on the UI: canvas sorting, the top-most raycast target through canvas groups, and the events that
// buttons, toggles and scroll views receive.

#include "UiTestSupport.h"

#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/TestSupport.h"

#include <stdexcept>
#include <string>
#include <vector>

using plat::Vector2;

namespace {

// Builds overlapping panels whose buttons report to one journal, so a test can read both which
// button was clicked and in what order.
class Taps : public ui_test::UiTest {
protected:
    // A panel with its own canvas (as the panel manager opens screens) holding a full-panel image "Bg" and a
    // centred 400 x 200 button "<name>Button" that writes its name into the journal.
    plat::GameObject* Panel(plat::GameObject* parent, const std::string& name, int order, bool overrideSorting = true) {
        // Anchors at opposite corners with zero extra size stretch the panel over its parent.
        plat::RectTransform* panel = Node(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* canvas = panel->gameObject()->AddComponent<plat::Canvas>();
        // The order is stored either way, but it takes effect on a nested canvas once overriding
        // is on.
        canvas->SetOverrideSorting(overrideSorting);
        canvas->SetSortingOrder(order);
        // Without a raycaster the graphics of this canvas receive no taps.
        panel->gameObject()->AddComponent<plat::GraphicRaycaster>();
        Node("Bg", panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
            ->gameObject()
            ->AddComponent<plat::Image>();
        // Added after "Bg", so the button lies above it and takes the taps in the middle; the
        // background catches those around it.
        plat::RectTransform* b = Box(name + "Button", panel->gameObject(), {400, 200});
        b->gameObject()->AddComponent<plat::Image>();
        auto* button = b->gameObject()->AddComponent<plat::Button>();
        // Copies the name, because the listener outlives this call.
        button->onClick().AddListener([this, name] { journal.push_back(name); });
        return panel->gameObject();
    }

    std::vector<std::string> journal;
    // The middle of the 1080 x 1920 screen, where each panel's button sits.
    const Vector2 centre{540, 960};
};

TEST_F(Taps, NestedCanvasesTakeTheirParentsOrderUnlessTheyOverrideIt) {
    plat::GameObject* root = RootCanvas();
    root->GetComponent<plat::Canvas>()->SetSortingOrder(5);
    plat::GameObject* a = Panel(root, "A", 300, true);
    plat::GameObject* b = Panel(root, "B", 300, false);
    // Its own 7 is ignored, and the order comes from the nearest canvas above: A's effective 300,
    // not the root's 5.
    plat::GameObject* inner = Panel(a, "Inner", 7, false);
    EXPECT_TRUE(root->GetComponent<plat::Canvas>()->isRootCanvas());
    EXPECT_EQ(root->GetComponent<plat::Canvas>()->renderOrder(), 5);
    EXPECT_EQ(a->GetComponent<plat::Canvas>()->renderOrder(), 300);
    EXPECT_EQ(b->GetComponent<plat::Canvas>()->renderOrder(), 5);
    EXPECT_EQ(inner->GetComponent<plat::Canvas>()->renderOrder(), 300);
    EXPECT_EQ(inner->GetComponent<plat::Canvas>()->rootCanvas(), root->GetComponent<plat::Canvas>());
    // Overriding later takes effect at once.
    inner->GetComponent<plat::Canvas>()->SetOverrideSorting(true);
    // The 7 given at creation was kept all along, so switching the override on needs no second
    // SetSortingOrder.
    EXPECT_EQ(inner->GetComponent<plat::Canvas>()->renderOrder(), 7);
}

TEST_F(Taps, ThePressGoesToTheTopMostTarget) {
    // arrange is a plain function pointer, so the lambdas below cannot capture anything and get
    // the panels as arguments. Their auto parameters make them generic, which is why member
    // templates are called with the template keyword.
    struct Case {
        const char* what;
        void (*arrange)(plat::GameObject* low, plat::GameObject* high);
        const char* expected; // the button clicked, "" for none
    };
    const Case cases[] = {
        {"the higher order wins, though it comes first in the hierarchy", [](auto*, auto*) {}, "High"},
        {"a group that lets taps through hands them to the panel below",
         [](auto*, auto* high) { high->template AddComponent<plat::CanvasGroup>()->SetBlocksRaycasts(false); }, "Low"},
        {"a group that ignores its parents still blocks under a pass-through parent",
         [](auto*, auto* high) {
             // The outer group lets taps through for the whole panel, and the button's own group
             // opts out of that. The background still lets them through, but the button above it
             // is hit.
             high->template AddComponent<plat::CanvasGroup>()->SetBlocksRaycasts(false);
             auto* button = high->transform()->Find("HighButton")->gameObject();
             button->template AddComponent<plat::CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         "High"},
        {"an inactive panel takes nothing", [](auto*, auto* high) { high->SetActive(false); }, "Low"},
        {"a canvas without a raycaster takes nothing",
         [](auto*, auto* high) { high->template GetComponent<plat::GraphicRaycaster>()->SetEnabled(false); }, "Low"},
        {"a graphic that is no raycast target is tapped through",
         [](auto*, auto* high) {
             // Covers the background as well as the button; changing the button alone would leave
             // "Bg" to swallow the tap.
             for (auto* img : high->template GetComponentsInChildren<plat::Image>()) img->SetRaycastTarget(false);
         },
         "Low"},
        {"a background of the top panel swallows the tap when the button is moved away",
         [](auto*, auto* high) {
             // Moves the button to y 1360 to 1560, clear of the tap at 960. The tap then hits
             // High's own background and does not reach Low.
             plat::RectOf(high->transform()->Find("HighButton")->gameObject())->SetAnchoredPosition({0, 500});
         },
         ""},
        {"a non-interactable button blocks the tap but does not click",
         [](auto*, auto* high) {
             // The button's image remains a raycast target, so the tap stops here without falling
             // through to Low.
             high->transform()
                 ->Find("HighButton")
                 ->gameObject()
                 ->template GetComponent<plat::Button>()
                 ->SetInteractable(false);
         },
         ""},
        {"a group that is not interactable disables the buttons under it",
         [](auto*, auto* high) { high->template AddComponent<plat::CanvasGroup>()->SetInteractable(false); }, ""},
    };
    for (const auto& c : cases) {
        journal.clear();
        plat::GameObject* root = RootCanvas();
        // High is created first and is therefore the earlier sibling; its order of 200 has to beat
        // Low's later place in the hierarchy.
        plat::GameObject* high = Panel(root, "High", 200);
        plat::GameObject* low = Panel(root, "Low", 100);
        c.arrange(low, high);
        plat::EventSystem::current().Tap(centre);
        // The empty string has to become an empty list, since a list holding one empty name would
        // not equal an untouched journal.
        const std::vector<std::string> expected =
            std::string(c.expected).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected};
        EXPECT_EQ(journal, expected) << c.what;
        // Holds for the cases without a click too: something in the UI was hit even though no
        // button answered.
        EXPECT_TRUE(plat::EventSystem::current().IsPointerOverGameObject()) << c.what;
        plat::DestroyImmediate(root);
        // Drops the pointer state left by this tap, so the next case starts fresh. This is why
        // current() is asked for again at each use.
        plat::EventSystem::Reset();
    }
}

TEST_F(Taps, AtOneOrderTheLaterSiblingIsOnTop) {
    plat::GameObject* root = RootCanvas();
    Panel(root, "First", 100);
    Panel(root, "Second", 100);
    // Hits come top-most first and canvas by canvas: all of Second's graphics precede First's,
    // rather than both buttons preceding both backgrounds.
    const auto hits = plat::EventSystem::current().RaycastAll(centre);
    ASSERT_EQ(hits.size(), 4u); // two buttons over two backgrounds
    EXPECT_EQ(hits[0].gameObject->name(), "SecondButton");
    EXPECT_EQ(hits[1].gameObject->name(), "Bg");
    EXPECT_EQ(hits[2].gameObject->name(), "FirstButton");
    plat::EventSystem::current().Tap(centre);
    EXPECT_EQ(journal, (std::vector<std::string>{"Second"}));
}

// Canvases below plain objects (a screen under a holder, pooled or hidden objects beside it): what the objects
// above a canvas decide still counts, and canvases in different trees keep their scene order.
TEST_F(Taps, CanvasesBelowPlainObjectsKeepWhatTheirAncestorsDecide) {
    struct Case {
        const char* what;
        void (*arrange)(plat::GameObject* outer, plat::GameObject* first, plat::GameObject* second);
        const char* expected; // the top hit, "" for none
    };
    const Case cases[] = {
        {"the later tree is on top at one order", [](plat::GameObject*, plat::GameObject*, plat::GameObject*) {},
         "SecondButton"},
        {"a group above the holder that blocks taps stops both",
         [](plat::GameObject* outer, plat::GameObject*, plat::GameObject*) {
             // The group sits on a plain object with no canvas of its own, so the search for
             // groups must go on past the top canvas.
             outer->AddComponent<plat::CanvasGroup>()->SetBlocksRaycasts(false);
         },
         ""},
        {"a hidden holder takes its canvas out",
         [](plat::GameObject*, plat::GameObject*, plat::GameObject* second) {
             // The canvas object itself stays active; it drops out because its parent is inactive.
             second->transform()->parent()->gameObject()->SetActive(false);
         },
         "FirstButton"},
        {"a disabled outer canvas makes the inner one the top of its tree",
         [](plat::GameObject*, plat::GameObject*, plat::GameObject* second) {
             // Takes SecondButton out along with its canvas, leaving the inner canvas as the one
             // live canvas in this tree.
             second->GetComponent<plat::Canvas>()->SetEnabled(false);
             plat::GameObject* inner = plat::CreateUIObject("Inner", second->transform());
             // No override is set, yet 50 counts because no enabled canvas lies above, and it
             // beats First's 10.
             inner->AddComponent<plat::Canvas>()->SetSortingOrder(50);
             inner->AddComponent<plat::GraphicRaycaster>();
             plat::RectTransform* b = Box("InnerButton", inner, {100, 100});
             b->gameObject()->AddComponent<plat::Image>();
         },
         "InnerButton"},
    };
    for (const auto& c : cases) {
        plat::Screen::SetResolution(1080, 1920);
        plat::GameObject* outer = plat::GameObject::Create("Outer");
        plat::GameObject* holders[2];
        plat::GameObject* panels[2];
        const char* names[2] = {"First", "Second"};
        for (int i = 0; i < 2; ++i) {
            holders[i] = plat::GameObject::Create(std::string(names[i]) + "Holder", outer->transform());
            // An inactive sibling ahead of the canvas, which must not disturb the ordering between
            // the trees.
            plat::GameObject::Create("Pooled", holders[i]->transform())->SetActive(false);
            plat::GameObject* canvas = RootCanvas();
            canvas->transform()->SetParent(holders[i]->transform(), false);
            // Both canvases get the same order, so the place of their holders in the scene has to
            // decide.
            canvas->GetComponent<plat::Canvas>()->SetSortingOrder(10);
            plat::RectTransform* b = Box(std::string(names[i]) + "Button", canvas, {400, 200});
            b->gameObject()->AddComponent<plat::Image>();
            panels[i] = canvas;
        }
        c.arrange(outer, panels[0], panels[1]);
        const auto hits = plat::EventSystem::current().RaycastAll(centre);
        // Calling front() on an empty list is undefined, so no hits are turned into the empty name
        // first.
        EXPECT_EQ(hits.empty() ? std::string() : hits.front().gameObject->name(), c.expected) << c.what;
        plat::DestroyImmediate(outer);
    }
}

TEST_F(Taps, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    plat::GameObject* root = RootCanvas();
    plat::GameObject* panel = Panel(root, "P", 100);
    // Offset 500 px down from the centre, which puts its middle at {540, 460}, the point where the
    // first release happens.
    plat::RectTransform* other = Box("OtherButton", panel, {200, 100}, {0, -500});
    other->gameObject()->AddComponent<plat::Image>();
    other->gameObject()->AddComponent<plat::Button>()->onClick().AddListener([this] { journal.push_back("Other"); });
    auto& es = plat::EventSystem::current();

    es.PointerDown(centre);
    // Neither button may click: the first had no release and the second had no press.
    es.PointerUp({540, 460}); // released over the other button
    EXPECT_TRUE(journal.empty());
    es.PointerDown(centre);
    es.PointerMove({545, 962}); // a small wobble is still a click
    es.PointerUp({545, 962});
    EXPECT_EQ(journal, (std::vector<std::string>{"P"}));
    // Tapping empty screen outside every panel hits nothing.
    plat::DestroyImmediate(panel);
    es.Tap(centre);
    EXPECT_FALSE(es.IsPointerOverGameObject());
}

TEST_F(Taps, SeveralListenersRunInOrderAndAFailingOneDoesNotStopTheOthers) {
    // Has to exist before the tap, since the failure is logged while the click is being delivered.
    testing_support::LogCapture log;
    plat::GameObject* root = RootCanvas();
    plat::GameObject* panel = Panel(root, "P", 100);
    auto* button = panel->transform()->Find("PButton")->gameObject()->GetComponent<plat::Button>();
    // This listener runs second, after the one Panel added. Its exception has to be caught for
    // this listener alone, or "third" would not be reached.
    button->onClick().AddListener([] { throw std::runtime_error("boom"); });
    button->onClick().AddListener([this] { journal.push_back("third"); });
    plat::EventSystem::current().Tap(centre);
    EXPECT_EQ(journal, (std::vector<std::string>{"P", "third"}));
    EXPECT_TRUE(log.Contains("boom"));
}

// A handler that removes its own object at once and then fails: the failure is logged by the name the object had,
// without reading the object that is gone.
class SelfRemovingHandler final : public plat::Behaviour, public plat::IPointerClickHandler {
public:
    void OnPointerClick(plat::PointerEventData&) override {
        // Destroys this handler along with its object, so nothing after this line may touch a
        // member.
        plat::DestroyImmediate(gameObject());
        throw std::runtime_error("gone before failing");
    }
};

TEST_F(Taps, AHandlerThatRemovesItsObjectAndThrowsIsLoggedByName) {
    testing_support::LogCapture log;
    plat::GameObject* panel = Panel(RootCanvas(), "P", 100);
    // Sits beside the Button on the same object; panel stays valid because just its child is
    // destroyed.
    panel->transform()->Find("PButton")->gameObject()->AddComponent<SelfRemovingHandler>();
    plat::EventSystem::current().Tap(centre);
    // The name has to be taken before the handler is called, as the object can no longer be asked
    // for it afterwards.
    EXPECT_TRUE(log.Contains("'PButton'"));
    EXPECT_TRUE(log.Contains("gone before failing"));
    EXPECT_EQ(panel->transform()->Find("PButton"), nullptr);
}

TEST_F(Taps, TogglesFlipAndAGroupKeepsOneOn) {
    plat::GameObject* root = RootCanvas();
    auto* groupObj = Box("Group", root, {1000, 200});
    auto* group = groupObj->gameObject()->AddComponent<plat::ToggleGroup>();
    std::vector<plat::Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // Places the toggles at x = 240, 540 and 840, so T1 lies at the screen's centre and T2 300
        // px to its right.
        auto* rt = Box("T" + std::to_string(i), groupObj->gameObject(), {200, 200}, {-300.0f + 300.0f * i, 0});
        rt->gameObject()->AddComponent<plat::Image>();
        auto* check = Box("Check", rt->gameObject(), {50, 50})->gameObject()->AddComponent<plat::Image>();
        // Leaves the toggle's own image to take the tap, although the check mark lies on top of
        // it.
        check->SetRaycastTarget(false);
        auto* t = rt->gameObject()->AddComponent<plat::Toggle>();
        // Sets the starting state before the toggle joins the group and without an event, so the
        // journal begins empty with T0 on.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGraphic(check);
        t->SetGroup(group);
        t->onValueChanged().AddListener(
            [this, i](bool on) { journal.push_back("T" + std::to_string(i) + (on ? "=on" : "=off")); });
        toggles.push_back(t);
    }
    auto& es = plat::EventSystem::current();
    es.Tap({540 + 300, 960}); // T2
    // The group switches the old toggle off first, so listeners hear T0 go off before T2 goes on.
    EXPECT_EQ(journal, (std::vector<std::string>{"T0=off", "T2=on"}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_FALSE(toggles[0]->graphic()->enabled());
    EXPECT_TRUE(toggles[2]->graphic()->enabled());
    journal.clear();
    es.Tap({540 + 300, 960}); // T2 again: the last one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_TRUE(journal.empty());

    group->SetAllowSwitchOff(true);
    es.Tap({540 + 300, 960});
    // The same tap that changed nothing before now turns off the last toggle, leaving the group
    // with none on.
    EXPECT_EQ(journal, (std::vector<std::string>{"T2=off"}));
    EXPECT_FALSE(group->AnyTogglesOn());

    // Without a group a toggle simply flips; not interactable, it ignores taps.
    toggles[1]->SetGroup(nullptr);
    journal.clear();
    es.Tap(centre);
    es.Tap(centre);
    toggles[1]->SetInteractable(false);
    es.Tap(centre);
    // T1 began off, so two taps turn it on and off again; the third, made while it is not
    // interactable, leaves no entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"T1=on", "T1=off"}));
}

TEST_F(Taps, DraggingAScrollViewMovesItsContentAndCancelsTheClickUnderneath) {
    plat::GameObject* root = RootCanvas();
    // Covers y from 560 to 1360 on the screen, which is the window the content moves behind.
    plat::RectTransform* view = Box("Scroll", root, {600, 800});
    view->gameObject()->AddComponent<plat::Image>();
    auto* scroll = view->gameObject()->AddComponent<plat::ScrollRect>();
    scroll->SetHorizontal(false);
    // Content twice the viewport's height, its top at the viewport's top.
    plat::RectTransform* content = Node("Content", view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 1600}, {0, 0});
    scroll->SetContent(content);
    // The content's middle starts at 1360 - 800 = 560, so an offset of 700 puts the item at y
    // 1260, the value of itemCentre.
    plat::RectTransform* item = Box("Item", content->gameObject(), {400, 100}, {0, 700});
    item->gameObject()->AddComponent<plat::Image>();
    item->gameObject()->AddComponent<plat::Button>()->onClick().AddListener([this] { journal.push_back("item"); });
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);

    const Vector2 itemCentre{540, 960 + 400 - 100};
    auto& es = plat::EventSystem::current();
    es.Tap(itemCentre);
    EXPECT_EQ(journal, (std::vector<std::string>{"item"}));

    // Pulling up by 200 px scrolls a quarter of the hidden 800.
    es.Drag({540, 900}, {540, 1100});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-3f);
    // The drag asks for 1740 px when 600 are left to scroll, so the position is clamped at 0.
    es.Drag(itemCentre, {540, 3000}); // far past the end: stops at the bottom
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);
    EXPECT_EQ(journal, (std::vector<std::string>{"item"}));

    scroll->SetVerticalNormalizedPosition(0.5f);
    // Half of the hidden 800 px has scrolled past, which lifts the content's top 400 px above the
    // view's edge at 1360.
    EXPECT_NEAR(content->GetWorldRect().yMax(), 960 + 400 + 400, 0.01f);

    // Scrolled out of view, the item lies above the viewport; without a mask it still catches taps there,
    // with one the tap goes to what lies beside the list.
    const Vector2 itemNow = plat::RectOf(item->gameObject())->GetWorldRect().center();
    // Makes sure the item really is outside the view, as the mask checks below would prove nothing
    // otherwise.
    ASSERT_GT(itemNow.y, 960 + 400);
    es.Tap(itemNow);
    EXPECT_EQ(journal, (std::vector<std::string>{"item", "item"}));
    view->gameObject()->AddComponent<plat::RectMask2D>();
    es.Tap(itemNow);
    EXPECT_EQ(journal, (std::vector<std::string>{"item", "item"}));
    // The root canvas holds nothing else at that point, so the masked tap finds no UI at all.
    EXPECT_FALSE(es.IsPointerOverGameObject());
}

// Reads the pointer in Update as the board does.
class BoardReader : public plat::Behaviour {
public:
    // Borrows the test's journal without owning it, so the journal must outlive this component's
    // last Update.
    explicit BoardReader(std::vector<std::string>* j) : m_journal(j) {}
    // Writes at most one entry per frame, in the frame a press began. The frame number and the
    // over-UI answer show whether the UI had handled the pointer by then.
    void Update() override {
        if (!plat::Input::GetMouseButtonDown(0)) return;
        m_journal->push_back(std::string("down@") + std::to_string(plat::Time::frameCount()) +
                             (plat::EventSystem::current().IsPointerOverGameObject() ? " over-ui" : " board"));
    }
    std::vector<std::string>* m_journal;
};

TEST_F(Taps, QueuedTapsReachTheUiBeforeTheBoardReadsThemInTheNextFrame) {
    plat::GameObject* root = RootCanvas();
    // Leaves the button as the panel's one raycast target, so a tap at {100, 100} can miss the UI.
    Panel(root, "P", 100)->transform()->Find("Bg")->gameObject()->GetComponent<plat::Image>()->SetRaycastTarget(false);
    // Shares the journal with the button, so the order of entries shows who saw the tap first.
    plat::GameObject::Create("Board")->AddComponent<BoardReader>(&journal);
    engine->Tick();
    // Each Tick advances the count by one, so the expected entries are written relative to this
    // frame.
    const int frame = plat::Time::frameCount();
    plat::Input::QueueTap(centre);
    plat::Input::QueueTap({100, 100});
    EXPECT_TRUE(journal.empty()); // nothing before the next frame
    engine->Tick();
    // Both taps came in one frame: the button was clicked, then the second tap missed the UI.
    EXPECT_EQ(journal, (std::vector<std::string>{"P", "down@" + std::to_string(frame + 1) + " board"}));
    journal.clear();
    plat::Input::QueuePointerDown(centre);
    engine->Tick();
    // The button has been pressed but not clicked, so there is no "P" yet; that entry comes with
    // the release.
    EXPECT_EQ(journal, (std::vector<std::string>{"down@" + std::to_string(frame + 2) + " over-ui"}));
    EXPECT_TRUE(plat::Input::GetMouseButton(0));
    // One more frame with the button held: the held state goes on, while the flag for a new press
    // must clear.
    engine->Tick();
    EXPECT_FALSE(plat::Input::GetMouseButtonDown(0));
    plat::Input::QueuePointerUp(centre);
    engine->Tick();
    EXPECT_TRUE(plat::Input::GetMouseButtonUp(0));
    // The press and the release came frames apart and still make one click, since both landed on
    // the same button.
    EXPECT_EQ(journal.back(), "P");
}

} // namespace
