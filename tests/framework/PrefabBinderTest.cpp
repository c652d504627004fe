// Finding a screen's controls by name: kinds, unbound names and the setters' error lines.

#include "framework/PrefabBinder.h"
#include "ResourceTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeshProUGUI.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

#include <gtest/gtest.h>

using game::PrefabBinder;

namespace {

// Each test runs against a freshly packed package and its own instance of resource 63, whose root
// carries the binder. Both raw pointers refer to engine objects, so they are valid only until the
// destructor of assets resets the engine.
class PrefabBinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first: id 63 can be resolved only after Boot has loaded the configuration
        // bundle and filled the tables.
        assets.Boot();
        object = game::ResourceManager::instance().InstantiateGameObject(63);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use object and
        // binder without checking them again.
        ASSERT_NE(object, nullptr);
        binder = object->GetComponent<PrefabBinder>();
        ASSERT_NE(binder, nullptr);
    }
    // Use only names that exist below the object, since the result of Find is dereferenced
    // unchecked.
    plat::GameObject* Child(const char* name) { return object->transform()->Find(name)->gameObject(); }

    testing_support::PackedGameAssets assets;
    plat::GameObject* object = nullptr;
    PrefabBinder* binder = nullptr;
};

} // namespace

TEST_F(PrefabBinderTest, LooksUpByExactNameAndTheFirstMatchWins) {
    // A binding can point at a component, as here, or at a game object, as for 'panel' below, so
    // the expected pointer differs in kind.
    EXPECT_EQ(binder->GetObj("btnOk"), Child("btnOk")->GetComponent<plat::Button>()) << "not the later 'btnOk' entry";
    EXPECT_EQ(binder->GetObj("panel"), Child("panel"));
    // Empty, differently cased and space-padded names all miss: names are neither trimmed nor
    // case-folded.
    for (const char* missing : {"", "BTNOK", "btnOk ", "nothing"})
        EXPECT_EQ(binder->GetObj(missing), nullptr) << missing;
    EXPECT_EQ(binder->GetGameObject("panel"), Child("panel"));
    EXPECT_EQ(binder->GetTransform("panelRect"), Child("panel")->transform()) << "a rect transform is a transform";
    EXPECT_NE(binder->GetAnimator("anim"), nullptr);
    EXPECT_NE(binder->GetInputField("input"), nullptr);
}

TEST_F(PrefabBinderTest, AWrongKindLogsOnlyThroughTheTypedLookUp) {
    testing_support::LogCapture log;
    EXPECT_EQ(binder->GetTransform("btnOk"), nullptr);
    EXPECT_EQ(binder->GetGameObject("btnOk"), nullptr);
    EXPECT_EQ(binder->GetAnimator("btnOk"), nullptr);
    EXPECT_TRUE(log.Entries().empty()) << "the kind getters never log";
    EXPECT_EQ(binder->GetObj<plat::Toggle>("btnOk"), nullptr);
    // The three kind getters above added nothing, so this single entry belongs to the typed
    // look-up.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, plat::LogType::Error);
    // rfind with start position 0 is a starts-with test; the rest of the message is left open.
    EXPECT_EQ(log.Entries()[0].condition.rfind("PrefabBinder GetObj name = btnOk, ", 0), 0u)
        << log.Entries()[0].condition;
    EXPECT_EQ(binder->GetObj<plat::Button>("missing"), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u) << "an unbound name is no error";
}

TEST_F(PrefabBinderTest, SettersActOnTheirKindOfControl) {
    int clicks = 0;
    plat::Button* button = binder->SetBtnClick("btnOk", [&] { clicks += 1; });
    // The second callback is added, not swapped in: 1 + 10 = 11, where a replacement would give
    // 10.
    binder->SetBtnClick("btnOk", [&] { clicks += 10; });
    ASSERT_NE(button, nullptr);
    button->Press();
    EXPECT_EQ(clicks, 11) << "one click calls both callbacks";

    std::vector<bool> values;
    plat::Toggle* toggle = binder->SetToggle("tgSound", [&](bool on) { values.push_back(on); });
    ASSERT_NE(toggle, nullptr);
    toggle->SetIsOn(false);
    // Exactly one value also shows that SetToggle does not call the callback while registering it.
    EXPECT_EQ(values, std::vector<bool>{false});
    EXPECT_NE(binder->SetToggle("tgSound", nullptr), nullptr) << "without a callback the toggle is still answered";

    EXPECT_EQ(binder->SetText("txtTitle", "Level 3")->text(), "Level 3");
    EXPECT_EQ(binder->SetTextMeshPro("tmpTitle", "rich")->text(), "rich");
    EXPECT_FALSE(binder->SetGameObjectActive("panel", false)->activeSelf());
}

TEST_F(PrefabBinderTest, SettersOnUnboundNamesLogTheirLineAndGiveNull) {
    struct Case {
        // Comparing with null inside the lambda lets setters with different return types share one
        // signature.
        std::function<bool()> call;
        const char* line;
    };
    const Case cases[] = {
        {[&] { return binder->SetBtnClick("nope", [] {}) == nullptr; }, "SetClick Error, null == obj, name:nope"},
        {[&] { return binder->SetToggle("nope", [](bool) {}) == nullptr; }, "SetToggle Error, null == obj, name:nope"},
        {[&] { return binder->SetText("nope", "x") == nullptr; }, "SetText Error, null == obj, name:nope"},
        {[&] { return binder->SetTextMeshPro("nope", "x") == nullptr; }, "SetText Error, null == obj, name:nope"},
        {[&] { return binder->SetGameObjectActive("nope", true) == nullptr; },
         "SetGameObjectActive Error, null == obj, name:nope"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the count of one entry tied to that case's call.
        testing_support::LogCapture log;
        EXPECT_TRUE(c.call()) << c.line;
        ASSERT_EQ(log.Entries().size(), 1u) << c.line;
        EXPECT_EQ(log.Entries()[0].condition, c.line);
        EXPECT_EQ(log.Entries()[0].type, plat::LogType::Error);
    }
}

TEST_F(PrefabBinderTest, ASetterOnAControlOfAnotherKindReportsInsteadOfFailing) {
    testing_support::LogCapture log;
    EXPECT_EQ(binder->SetText("btnOk", "x"), nullptr);
    EXPECT_EQ(binder->SetBtnClick("txtTitle", [] {}), nullptr);
    // Only the look-up's own lines are counted, one for each setter; other entries would not fail
    // the test.
    EXPECT_EQ(log.Count("PrefabBinder GetObj name = "), 2);
}

TEST_F(PrefabBinderTest, ACopyOfABoundObjectBindsItsOwnControls) {
    plat::GameObject* copy = plat::Instantiate(object);
    auto* copied = copy->GetComponent<PrefabBinder>();
    ASSERT_NE(copied, nullptr);
    // If the copy kept references into its source, this would yield the original's panel and both
    // expectations would fail.
    EXPECT_EQ(copied->GetObj("panel"), copy->transform()->Find("panel")->gameObject());
    EXPECT_NE(copied->GetObj("panel"), binder->GetObj("panel"));
}
