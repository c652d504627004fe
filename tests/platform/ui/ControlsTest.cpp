// Input fields and sliders: what typed text and values become.

#include "UiTestSupport.h"

#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace {

// The tests rely on a 1080 x 1920 screen: a Box given no offset is centred at {540, 960}.
class Controls : public ui_test::UiTest {};

TEST_F(Controls, InputFieldsFilterTypedTextAndCutItAtTheLimitInCharacters) {
    using CT = plat::InputField::ContentType;
    // A limit of 0 means no limit. text is the value the field stores, while shown is what its
    // label displays; they differ for the masked types.
    struct Case {
        CT type;
        int limit;
        const char* typed;
        const char* text;
        const char* shown;
    };
    // Characters that do not fit the type are dropped one by one and the rest is kept: in
    // "-12a3-4" the letter and the second minus go, in "3.14.15" the second point. Masking counts
    // characters too, so "sécret" shows six stars for seven bytes.
    const Case cases[] = {
        {CT::Standard, 0, "paypal@example.com", "paypal@example.com", "paypal@example.com"},
        {CT::Standard, 5, "héllo wörld", "héllo", "héllo"}, // five characters, seven bytes
        {CT::Standard, 3, "日本語テキスト", "日本語", "日本語"},
        {CT::Standard, 0, "two\nlines", "twolines", "twolines"},
        {CT::IntegerNumber, 0, "-12a3-4", "-1234", "-1234"},
        {CT::DecimalNumber, 0, "3.14.15", "3.1415", "3.1415"},
        {CT::Pin, 4, "12345", "1234", "****"},
        {CT::Password, 0, "sécret", "sécret", "******"},
        {CT::Standard, 0, "bad\xff\xfe", "bad\xff\xfe", "bad\xff\xfe"}, // malformed bytes are kept as they are
    };
    for (const auto& c : cases) {
        plat::GameObject* canvas = RootCanvas();
        plat::RectTransform* rt = Box("Input", canvas, {400, 80});
        // Gives the field a graphic that the focusing tap can land on.
        rt->gameObject()->AddComponent<plat::Image>();
        auto* label = Box("Text", rt->gameObject(), {400, 80})->gameObject()->AddComponent<plat::Text>();
        auto* hint = Box("Placeholder", rt->gameObject(), {400, 80})->gameObject()->AddComponent<plat::Text>();
        auto* field = rt->gameObject()->AddComponent<plat::InputField>();
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        field->SetTextComponent(label);
        field->SetPlaceholder(hint);
        EXPECT_TRUE(hint->enabled());
        std::vector<std::string> changes;
        std::vector<std::string> ends;
        field->onValueChanged().AddListener([&](const std::string& t) { changes.push_back(t); });
        field->onEndEdit().AddListener([&](const std::string& t) { ends.push_back(t); });
        // Text typed without focus is dropped and raises no event; the check on changes below
        // would otherwise find an extra entry.
        field->Type("ignored while not focused");
        EXPECT_EQ(field->text(), "");
        plat::EventSystem::current().Tap({540, 960}); // focuses it
        ASSERT_TRUE(field->isFocused());
        field->Type(c.typed);
        EXPECT_EQ(field->text(), c.text) << c.typed;
        EXPECT_EQ(label->text(), c.shown) << c.typed;
        EXPECT_FALSE(hint->enabled());
        // One Type call raises one change event carrying the filtered text, not one event per
        // character.
        EXPECT_EQ(changes, (std::vector<std::string>{c.text}));
        plat::EventSystem::current().Tap({10, 10}); // a press elsewhere ends the edit
        EXPECT_FALSE(field->isFocused());
        EXPECT_EQ(ends, (std::vector<std::string>{c.text}));
        // Removes this field before the next pass puts another in the same place, and while the
        // vectors its listeners refer to still exist.
        plat::DestroyImmediate(canvas);
    }
}

TEST_F(Controls, BackspaceRemovesWholeCharacters) {
    plat::GameObject* canvas = RootCanvas();
    auto* field = Box("Input", canvas, {400, 80})->gameObject()->AddComponent<plat::InputField>();
    field->ActivateInputField();
    // These characters take one, two and three bytes in UTF-8, so removing a single byte would
    // leave a broken sequence behind.
    field->Type("añ日");
    field->Backspace();
    EXPECT_EQ(field->text(), "añ");
    field->Backspace();
    EXPECT_EQ(field->text(), "a");
}

TEST_F(Controls, SlidersClampTheirValueAndStretchTheFill) {
    plat::GameObject* canvas = RootCanvas();
    plat::RectTransform* rt = Box("Slider", canvas, {500, 40});
    rt->gameObject()->AddComponent<plat::Image>();
    // Anchored to the whole slider with no extra size, so its width comes from the anchors: 2.5 of
    // 10 gives a quarter of 500, or 125.
    plat::RectTransform* fill = Node("Fill", rt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* slider = rt->gameObject()->AddComponent<plat::Slider>();
    slider->SetFillRect(fill);
    slider->SetMaxValue(10);
    std::vector<float> values;
    slider->onValueChanged().AddListener([&](float v) { values.push_back(v); });
    slider->SetValue(2.5f);
    EXPECT_NEAR(fill->GetWorldRect().width, 125.0f, 0.01f);
    slider->SetValue(99);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    // 99 is reported as the clamped 10 and 3.4 as the rounded 3. Switching to whole numbers raises
    // no event, since 10 is whole already.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 10.0f, 3.0f}));
    // Pressing at a point sets the value there.
    plat::EventSystem::current().PointerDown({290 + 400, 960});
    // The slider's left edge is at 540 - 250 = 290, so the press lies 400 of 500 px along, which
    // is 0.8 of the range up to 10.
    EXPECT_EQ(slider->value(), 8.0f);
}

} // namespace
