#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/LevelFlowFlags.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::EventDispatcher;
using game::EventNameDef;
using game::EventObjects;
using game::LevelFlowFlags;
using game::MyEventHandler;
using testing_support::LogCapture;

std::vector<std::string>* g_trace = nullptr;

// A listener that records every call into the shared trace under its own name.
struct Listener {
    explicit Listener(std::string name) : name(std::move(name)) {}
    void OnEvent(const EventObjects&) { g_trace->push_back(name); }
    void OnOther(const EventObjects&) { g_trace->push_back(name + ".other"); }
    void Throw(const EventObjects&) {
        g_trace->push_back(name + ".throw");
        throw std::runtime_error("bad payload");
    }
    std::string name;
};

void StaticHandler(const EventObjects&) {
    g_trace->push_back("static");
}

class EventBus : public ::testing::Test {
protected:
    void SetUp() override {
        EventDispatcher::Reset();
        g_trace = &trace;
    }
    void TearDown() override {
        EventDispatcher::Reset();
        g_trace = nullptr;
    }
    EventDispatcher& bus = EventDispatcher::instance();
    std::vector<std::string> trace;
    LevelFlowFlags flags; // this test's own
};

// Handlers compare by target and method, never by how they were built.
TEST_F(EventBus, HandlersCompareByTargetAndMethod) {
    Listener a("a"), b("b");
    struct Case {
        MyEventHandler left, right;
        bool equal;
        const char* what;
    };
    const Case cases[] = {
        {{&a, &Listener::OnEvent}, {&a, &Listener::OnEvent}, true, "same target, same method"},
        {{&a, &Listener::OnEvent}, {&b, &Listener::OnEvent}, false, "other target"},
        {{&a, &Listener::OnEvent}, {&a, &Listener::OnOther}, false, "other method"},
        {{&StaticHandler}, {&StaticHandler}, true, "same static method"},
        {{&StaticHandler}, {&a, &Listener::OnEvent}, false, "static against bound"},
        {{}, {}, true, "two null handlers"},
        {{}, {&StaticHandler}, false, "null against static"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.left == c.right, c.equal) << c.what;
}

// A handler registered twice runs twice per dispatch; one Unregister removes one of the two; removing the last one
// drops the entry, after which a dispatch does nothing.
TEST_F(EventBus, DuplicatesRunTwiceAndTheLastRemovalDropsTheEntry) {
    Listener a("a");
    bus.Register("E", &a, &Listener::OnEvent);
    bus.Register("E", &a, &Listener::OnEvent);
    bus.DispatchEvent("E");
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "a"}));

    trace.clear();
    bus.Unregister("E", &a, &Listener::OnEvent);
    bus.DispatchEvent("E");
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));

    trace.clear();
    bus.Unregister("E", &a, &Listener::OnEvent);
    EXPECT_FALSE(bus.HasEntry("E"));
    bus.DispatchEvent("E");
    EXPECT_TRUE(trace.empty());
}

// Unregister takes the last occurrence, so the order of the remaining handlers is kept.
TEST_F(EventBus, UnregisterRemovesTheLastEqualHandler) {
    Listener a("a"), b("b");
    bus.Register("E", &a, &Listener::OnEvent);
    bus.Register("E", &b, &Listener::OnEvent);
    bus.Register("E", &a, &Listener::OnEvent);
    bus.Unregister("E", &a, &Listener::OnEvent);
    bus.DispatchEvent("E");
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
}

// Null handlers, unknown events and handlers that are not registered change nothing.
TEST_F(EventBus, NullUnknownAndForeignHandlersAreIgnored) {
    Listener a("a"), b("b");
    bus.Register("E", MyEventHandler());
    EXPECT_FALSE(bus.HasEntry("E"));
    bus.Register("E", &a, &Listener::OnEvent);
    bus.Unregister("E", MyEventHandler());
    bus.Unregister("E", &b, &Listener::OnEvent);
    bus.Unregister("Unknown", &a, &Listener::OnEvent);
    bus.DispatchEvent("Unknown");
    bus.ClearEvents("Unknown");
    EXPECT_EQ(bus.HandlerCount("E"), 1u);
    bus.DispatchEvent("e"); // names are case-sensitive
    EXPECT_TRUE(trace.empty());
}

// Of three handlers the second throws: the first and the third still run, one error line names the event and
// the error, and the next dispatch calls all three again.
TEST_F(EventBus, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    Listener a("a"), b("b"), c("c");
    bus.Register("E", &a, &Listener::OnEvent);
    bus.Register("E", &b, &Listener::Throw);
    bus.Register("E", &c, &Listener::OnEvent);
    LogCapture log;
    bus.DispatchEvent("E");
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b.throw", "c"}));
    ASSERT_EQ(log.Count("DispatchEvent Error"), 1);
    EXPECT_EQ(log.Entries()[0].type, plat::LogType::Error);
    EXPECT_EQ(log.Entries()[0].condition.rfind("DispatchEvent Error, Event:E, Error:bad payload, at handler 2 of 3", 0),
              0u)
        << log.Entries()[0].condition;

    trace.clear();
    bus.DispatchEvent("E");
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b.throw", "c"}));
}

// A handler that throws something other than an exception type is caught too.
TEST_F(EventBus, ANonStandardThrowIsCaught) {
    struct Odd {
        void Throw(const EventObjects&) { throw 42; }
    } odd;
    bus.Register("E", &odd, &Odd::Throw);
    LogCapture log;
    EXPECT_NO_THROW(bus.DispatchEvent("E"));
    EXPECT_TRUE(log.Contains("DispatchEvent Error, Event:E, Error:unknown exception"));
}

// Changes made by a handler during a dispatch reach only later dispatches.
TEST_F(EventBus, ChangesDuringADispatchApplyToLaterDispatches) {
    struct Editor {
        EventDispatcher* bus;
        Listener* third;
        Listener* late;
        void OnEvent(const EventObjects&) {
            g_trace->push_back("editor");
            bus->Unregister("E", third, &Listener::OnEvent);
            bus->Register("E", late, &Listener::OnEvent);
        }
    };
    Listener third("third"), late("late");
    Editor editor{&bus, &third, &late};
    Listener first("first");
    bus.Register("E", &first, &Listener::OnEvent);
    bus.Register("E", &editor, &Editor::OnEvent);
    bus.Register("E", &third, &Listener::OnEvent);

    bus.DispatchEvent("E");
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "editor", "third"}));

    trace.clear();
    bus.DispatchEvent("E");
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "editor", "late"}));
}

// A handler that removes the whole entry mid-dispatch does not cut the running dispatch short.
TEST_F(EventBus, ClearingTheEntryMidDispatchKeepsTheRunningList) {
    struct Clearer {
        void OnEvent(const EventObjects&) {
            g_trace->push_back("clear");
            EventDispatcher::instance().ClearEvents("E");
        }
    } clearer;
    Listener after("after");
    bus.Register("E", &clearer, &Clearer::OnEvent);
    bus.Register("E", &after, &Listener::OnEvent);
    bus.DispatchEvent("E");
    EXPECT_EQ(trace, (std::vector<std::string>{"clear", "after"}));
    EXPECT_FALSE(bus.HasEntry("E"));
}

// A nested dispatch runs to its end before the outer dispatch calls its next handler.
TEST_F(EventBus, NestedDispatchCompletesBeforeTheNextHandler) {
    struct Relay {
        void OnEvent(const EventObjects&) {
            g_trace->push_back("relay");
            EventDispatcher::instance().DispatchEvent("Inner");
        }
    } relay;
    Listener inner1("inner1"), inner2("inner2"), next("next");
    bus.Register("Outer", &relay, &Relay::OnEvent);
    bus.Register("Outer", &next, &Listener::OnEvent);
    bus.Register("Inner", &inner1, &Listener::OnEvent);
    bus.Register("Inner", &inner2, &Listener::OnEvent);
    bus.DispatchEvent("Outer");
    EXPECT_EQ(trace, (std::vector<std::string>{"relay", "inner1", "inner2", "next"}));
}

// Every handler receives the same payload.
TEST_F(EventBus, HandlersReceiveThePayload) {
    struct Reader {
        std::vector<int> seen;
        void OnEvent(const EventObjects& objs) {
            ASSERT_EQ(objs.size(), 2u);
            seen.push_back(std::any_cast<int>(objs[0]));
            EXPECT_EQ(std::any_cast<std::string>(objs[1]), "url");
        }
    } r1, r2;
    bus.Register(EventNameDef::WEB_VIEW_PAGE_FINISHED, &r1, &Reader::OnEvent);
    bus.Register(EventNameDef::WEB_VIEW_PAGE_FINISHED, &r2, &Reader::OnEvent);
    bus.DispatchEvent(EventNameDef::WEB_VIEW_PAGE_FINISHED, {200, std::string("url")});
    EXPECT_EQ(r1.seen, std::vector<int>{200});
    EXPECT_EQ(r2.seen, std::vector<int>{200});
}

// A handle that reads null once its object is gone, as scene-object handles do.
template <class T> struct TestHandle {
    std::shared_ptr<T*> slot;
    T* Get() const { return slot ? *slot : nullptr; }
};

// A handler that holds its target by a handle is skipped once the target is gone, and stays removable.
TEST_F(EventBus, HandlersOfGoneTargetsAreSkipped) {
    Listener target("held");
    TestHandle<Listener> handle{std::make_shared<Listener*>(&target)};
    bus.Register("E", MyEventHandler(handle, &Listener::OnEvent));
    Listener other("other");
    bus.Register("E", &other, &Listener::OnEvent);

    bus.DispatchEvent("E");
    EXPECT_EQ(trace, (std::vector<std::string>{"held", "other"}));

    trace.clear();
    *handle.slot = nullptr; // the object is destroyed
    bus.DispatchEvent("E");
    EXPECT_EQ(trace, (std::vector<std::string>{"other"}));

    // Bound through a live handle or a raw pointer to the same object, the two handlers are equal.
    TestHandle<Listener> again{std::make_shared<Listener*>(&other)};
    bus.Unregister("E", MyEventHandler(again, &Listener::OnEvent));
    EXPECT_EQ(bus.HandlerCount("E"), 1u);
}

// A scene object registered by pointer is held by Ref: once it is destroyed its handler is skipped, and a handler
// built from a Ref to it equals the one built from the pointer.
TEST_F(EventBus, SceneObjectTargetsAreHeldByRef) {
    struct Widget : plat::Object {
        void OnEvent(const EventObjects&) { g_trace->push_back("widget"); }
    };
    auto widget = std::make_unique<Widget>();
    const plat::Ref<Widget> ref(widget.get());
    bus.Register("E", widget.get(), &Widget::OnEvent);
    EXPECT_TRUE(MyEventHandler(ref, &Widget::OnEvent) == MyEventHandler(widget.get(), &Widget::OnEvent));
    bus.DispatchEvent("E");
    widget.reset();
    bus.DispatchEvent("E");
    EXPECT_EQ(trace, (std::vector<std::string>{"widget"}));
    // The handler of the gone object can still be removed through its Ref.
    bus.Unregister("E", MyEventHandler(ref, &Widget::OnEvent));
    EXPECT_FALSE(bus.HasEntry("E"));
}

// Static methods register, dispatch and unregister like bound ones.
TEST_F(EventBus, StaticHandlersWork) {
    bus.Register("E", MyEventHandler(&StaticHandler));
    bus.DispatchEvent("E");
    bus.Unregister("E", MyEventHandler(&StaticHandler));
    bus.DispatchEvent("E");
    EXPECT_EQ(trace, (std::vector<std::string>{"static"}));
}

// The event of one prop type reaches only that prop's button.
TEST_F(EventBus, PropNumberEventsReachOnlyTheirProp) {
    Listener shovel("Shovel"), rake("Rake");
    bus.Register(EventNameDef::RefreshPropNum("Shovel"), &shovel, &Listener::OnEvent);
    bus.Register(EventNameDef::RefreshPropNum("Rake"), &rake, &Listener::OnEvent);
    EXPECT_EQ(EventNameDef::RefreshPropNum("Shovel"), "REFRESH_PROPNUM"
                                                      "Shovel");
    bus.DispatchEvent("REFRESH_PROPNUMShovel");
    EXPECT_EQ(trace, (std::vector<std::string>{"Shovel"}));
}

// With the settlement showing and two waiting flags set, one close dispatches only the first step in the order
// AWARDBOOSTERS, SPINSETTLEMENT, LOSEVIEW, and clears only its flag after the dispatch has returned.
TEST_F(EventBus, TheSettlementCloseDispatchesOnlyTheFirstWaitingStep) {
    struct Scene {
        const LevelFlowFlags* watched = nullptr;
        bool flagDuringDispatch = false;
        void AwardBoosters(const EventObjects&) {
            g_trace->push_back("award");
            flagDuringDispatch = watched->isWaitForAwardBoosters;
        }
        void OpenWinPopup(const EventObjects&) { g_trace->push_back("win"); }
        void OpenNoMovesOrTimePopup(const EventObjects&) { g_trace->push_back("lose"); }
    } scene;
    scene.watched = &flags;
    bus.Register(EventNameDef::AWARDBOOSTERS, &scene, &Scene::AwardBoosters);
    bus.Register(EventNameDef::SPINSETTLEMENT, &scene, &Scene::OpenWinPopup);
    bus.Register(EventNameDef::LOSEVIEW, &scene, &Scene::OpenNoMovesOrTimePopup);

    struct Case {
        bool award, spin, lose;
        const char* expectedEvent;
        std::vector<std::string> expectedTrace;
    };
    const Case cases[] = {
        {true, true, false, "AWARDBOOSTERS", {"award"}},
        {false, true, true, "SPINSETTLEMENT", {"win"}},
        {false, false, true, "LOSEVIEW", {"lose"}},
        {false, false, false, nullptr, {}},
    };
    for (const auto& c : cases) {
        trace.clear();
        flags.isWaitForAwardBoosters = c.award;
        flags.isWaitForSpinSettlementView = c.spin;
        flags.isWaitForLoseView = c.lose;
        const char* dispatched = flags.DispatchWaitingStep();
        EXPECT_STREQ(dispatched, c.expectedEvent);
        EXPECT_EQ(trace, c.expectedTrace);
        // Only the dispatched step's flag is cleared.
        const std::string name = c.expectedEvent ? c.expectedEvent : "";
        EXPECT_EQ(flags.isWaitForAwardBoosters, c.award && name != "AWARDBOOSTERS");
        EXPECT_EQ(flags.isWaitForSpinSettlementView, c.spin && name != "SPINSETTLEMENT");
        EXPECT_EQ(flags.isWaitForLoseView, c.lose && name != "LOSEVIEW");
    }
    EXPECT_TRUE(scene.flagDuringDispatch) << "the flag is cleared after the dispatch returns";
}

// Event names are the exact texts the senders and listeners share.
TEST(EventNames, ValuesAreTheSharedTexts) {
    const std::pair<const char*, const char*> names[] = {
        {EventNameDef::MAX_INTERSTITIAL_AD_LOAD_SUCCESS, "MAX_INTERSTITIAL_AD_LOAD_SUCCESS"},
        {EventNameDef::MAX_VIDEO_AD_LOAD_SUCCESS, "MAX_VIDEO_AD_LOAD_SUCCESS"},
        {EventNameDef::LANGUAGE_TYPE_CHANGED, "LANGUAGE_TYPE_CHANGED"},
        {EventNameDef::ENTER_GAME, "ENTER_GAME"},
        {EventNameDef::START_GAME, "START_GAME"},
        {EventNameDef::WIN_GAME, "WIN_GAME"},
        {EventNameDef::QUIT_GAME, "QUIT_GAME"},
        {EventNameDef::RESTART_GAME, "RESTART_GAME"},
        {EventNameDef::ADD_LIMIT_GAME, "ADD_LIMIT_GAME"},
        {EventNameDef::ENTER_LEVEL_FINISH, "ENTER_LEVEL_FINISH"},
        {EventNameDef::GAME_VIEW_SHOW_CLICK_MASK, "GAME_VIEW_SHOW_CLICK_MASK"},
        {EventNameDef::GAME_VIEW_SHOW_MENU, "GAME_VIEW_SHOW_MENU"},
        {EventNameDef::GAME_VIEW_POPUP_VIEW, "GAME_VIEW_POPUP_VIEW"},
        {EventNameDef::GUIDER_WITHDRAW_BACK, "GUIDER_WITHDRAW_BACK"},
        {EventNameDef::REFRESH_BALANCE, "REFRESH_BALANCE"},
        {EventNameDef::REFRESH_WITHDRAWITEMS, "REFRESH_WITHDRAWITEMS"},
        {EventNameDef::REFRESH_PROP_STATE, "REFRESH_PROPNUM"},
        {EventNameDef::REFRESH_WITHDRAWSTATUS, "REFRESH_WITHDRAWSTATUS"},
        {EventNameDef::REFRESH_CashTodayWithdrawItemTYPE, "REFRESH_CashTodayWithdrawItemTYPE"},
        {EventNameDef::REFRESH_MainviewAdRewardBtnValue, "REFRESH_MainviewAdRewardBtnValue"},
        {EventNameDef::FLYGOALTOSPINWHEEL, "FLYGOALTOSPINWHEEL"},
        {EventNameDef::SPINSETTLEMENT, "SPINSETTLEMENT"},
        {EventNameDef::AWARDBOOSTERS, "AWARDBOOSTERS"},
        {EventNameDef::LOSEVIEW, "LOSEVIEW"},
        {EventNameDef::WEB_VIEW_PAGE_FINISHED, "WEB_VIEW_PAGE_FINISHED"},
        {EventNameDef::WEB_VIEW_PAGE_ERROR_RECEIVED, "WEB_VIEW_PAGE_ERROR_RECEIVED"},
        {EventNameDef::PASS_LEVEL, "PASS_LEVEL"},
        {EventNameDef::FB_LOGIN_SUCCESS, "FB_LOGIN_SUCCESS"},
        {EventNameDef::WaterfallWebViewShow, "WaterfallWebViewShow"},
        {EventNameDef::UpdatePopSprite, "UpdatePopSprite"},
    };
    for (const auto& [value, expected] : names) EXPECT_STREQ(value, expected);
}

} // namespace
