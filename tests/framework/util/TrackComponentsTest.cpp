// Analytics events authored on templates: a view's life, button clicks with their sound, toggle switches.

#include "framework/util/TrackComponents.h"
#include "framework/ports/fakes/FakeAnalytics.h"
#include "framework/ports/fakes/FakeUiSound.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Both fakes are held here and handed to the ports, so a test reads back through these pointers
// exactly what the components sent.
class TrackComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Engine::Reset();
        analytics = std::make_shared<FakeAnalytics>();
        Analytics::Install(analytics);
        sound = std::make_shared<FakeUiSound>();
        UiSound::Install(sound);
    }
    void TearDown() override {
        // The engine is cleared while the fakes are still installed, so anything a component
        // reports as its object goes away still lands in them.
        plat::Engine::Reset();
        Analytics::Reset();
        UiSound::Reset();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : analytics->events) names.push_back(e.name);
        return names;
    }

    std::shared_ptr<FakeAnalytics> analytics;
    std::shared_ptr<FakeUiSound> sound;
};

} // namespace

TEST_F(TrackComponentsTest, AViewReportsItsLife) {
    auto* object = plat::GameObject::Create("View");
    // The object stays inactive while the fields are filled in. On an active object the enable
    // step would run inside AddComponent, before onEnableTrack had a name.
    object->SetActive(false);
    auto* track = object->AddComponent<ViewTrack>();
    track->startTrack = "view_start";
    track->startTrackValue = R"({"from": "main"})";
    track->onEnableTrack = "view_show";
    track->onDisable = "view_hide";
    track->onDestroyTrack = "view_gone";
    object->SetActive(true);
    plat::Engine::Current().Tick(); // Start
    object->SetActive(false);
    object->SetActive(true);
    plat::DestroyImmediate(object);
    // Enabling reports at once, and the tick then runs Start, so view_show comes before
    // view_start. The second activation repeats view_show but not view_start, since Start runs
    // once. Destroying an active object hides it first, hence view_hide before view_gone.
    EXPECT_EQ(Names(), (std::vector<std::string>{"view_show", "view_start", "view_hide", "view_show", "view_hide",
                                                 "view_gone"}));
    ASSERT_TRUE(analytics->events[1].params.has_value());
    EXPECT_EQ(*analytics->events[1].params, (TrackParams{{"from", "main"}}));
    EXPECT_FALSE(analytics->events[0].params.has_value()) << "an empty value sends no parameters";
    for (const auto& e : analytics->events) EXPECT_FALSE(e.immediate);
}

TEST_F(TrackComponentsTest, AButtonSendsItsEventThenPlaysItsSound) {
    struct Case {
        const char* track;
        const char* audio;
        std::vector<std::string> events;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"btn_play", "click", {"btn_play"}, {"click"}},
        {"", "click", {}, {"click"}},
        {"btn_play", "", {"btn_play"}, {}},
    };
    for (const auto& c : cases) {
        // The fakes live for the whole test, so they are emptied for each case. Otherwise the
        // second case would still see btn_play from the first.
        analytics->events.clear();
        sound->played.clear();
        auto* object = plat::GameObject::Create("Button");
        auto* button = object->AddComponent<plat::Button>();
        auto* ext = object->AddComponent<ButtonObjectExtension>();
        ext->ClickTrack = c.track;
        ext->btnAudioName = c.audio;
        plat::Engine::Current().Tick(); // Start binds the click
        button->Press();
        EXPECT_EQ(Names(), c.events) << c.track << "/" << c.audio;
        EXPECT_EQ(sound->played, c.sounds) << c.track << "/" << c.audio;
    }
}

TEST_F(TrackComponentsTest, AToggleSendsNothingForItsInitialValue) {
    auto* object = plat::GameObject::Create("Toggle");
    auto* toggle = object->AddComponent<plat::Toggle>();
    // The toggle is switched on silently before the extension exists, so neither this value nor
    // the binding done during the tick may count as a switch by the player.
    toggle->SetIsOnWithoutNotify(true);
    auto* ext = object->AddComponent<ToggleObjectExtension>();
    ext->toggleTrack = "sound_switch";
    plat::Engine::Current().Tick();
    EXPECT_TRUE(ext->init);
    EXPECT_TRUE(analytics->events.empty());
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    // The two real changes, on to off and off to on, give one event each. The size is asserted
    // first because the next lines index into the list.
    ASSERT_EQ(analytics->events.size(), 2u);
    EXPECT_EQ(*analytics->events[0].params, (TrackParams{{"switch", "off"}}));
    EXPECT_EQ(*analytics->events[1].params, (TrackParams{{"switch", "on"}}));
}
