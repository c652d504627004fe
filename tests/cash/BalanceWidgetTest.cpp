// The balance widget's money texts per country and user kind, its roll, the currency asset's language entries,
// and the reward flight into a widget made from the shipped templates.

#include "CashTestSupport.h"

#include "cash/FlyReward.h"
#include "cash/ShowCurrencyItem.h"
#include "cash/TWCurrencyConfig.h"
#include "framework/PrefabBinder.h"
#include "framework/ResourceManager.h"
#include "framework/fx/BezierSpline.h"
#include "framework/fx/RewardEffect.h"
#include "framework/ports/fakes/FakeUiSound.h"
#include "framework/ResourceTestSupport.h"

#include "platform/engine/Animator.h"
#include "platform/ui/Button.h"
#include "platform/sys/Culture.h"

using namespace game;
using namespace game::cashtest;

namespace {

// The shipped assets packed, the engine, the scene's "Canvas", fakes for the balances and the country.
class BalanceWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Packing the assets resets the engine, so it has to come before the engine is made a few
        // lines down.
        assets = std::make_unique<testing_support::PackedGameAssets>(std::string(TAPBLAST_SOURCE_DIR) + "/assets");
        assets->Boot();
        plat::Prefs::Install(plat::Prefs::InMemory());
        engine = std::make_unique<plat::Engine>(plat::EngineOptions::Headless());
        plat::Random::Shared().UseScript({5000});
        services = std::make_shared<FakeWithdrawServices>();
        WithdrawServices::Install(services);
        // The fixture keeps its own pointer to the installed fake, so a test can change the
        // country later by writing to `entry` without installing it again.
        exchange = std::make_shared<FakeCountryExchange>(CountryExchange{"US", 1.0f, "$"});
        CountryExchangeSource::Install(exchange);
        sound = std::make_shared<FakeUiSound>();
        UiSound::Install(sound);
        canvas = plat::GameObject::Create("Canvas");
        RegisterCashComponents(); // as the boot does through CashPorts::Install
        plat::Localization::Reset();
        plat::Culture::SetCurrent("en-US");
    }
    // The fakes, language, culture and preferences are installed process-wide, so each must be
    // undone here or the next test would start with this one's values. The engine goes before the
    // assets its objects were made from.
    void TearDown() override {
        WithdrawServices::Reset();
        CountryExchangeSource::Reset();
        UiSound::Reset();
        TWCurrencyConfig::Reset();
        engine.reset();
        assets.reset();
        plat::Random::ResetShared();
        plat::Localization::Reset();
        plat::Culture::ResetCurrent();
        plat::Prefs::Reset();
    }
    // Null when the template can't be instantiated or carries no ShowCurrencyItem, so callers
    // assert on the result before using it.
    ShowCurrencyItem* MakeWidget() {
        auto* object = ResourceManager::instance().InstantiateGameObject(FlyReward::kWidgetResId, canvas->transform());
        return object ? object->GetComponent<ShowCurrencyItem>() : nullptr;
    }
    // Sets the three inputs a money text depends on besides the amount and the user kind: the
    // country entry with its symbol, the language and the number culture. The rate stays 1, so
    // amounts are never converted.
    void Country(const char* code, const char* symbol, const char* language, const char* culture) {
        exchange->entry = CountryExchange{code, 1.0f, symbol};
        plat::Localization::SetLanguage(language);
        plat::Culture::SetCurrent(culture);
    }

    std::unique_ptr<testing_support::PackedGameAssets> assets;
    std::unique_ptr<plat::Engine> engine;
    std::shared_ptr<FakeWithdrawServices> services;
    std::shared_ptr<FakeCountryExchange> exchange;
    std::shared_ptr<FakeUiSound> sound;
    // Not owned here; SetUp creates a new one in each test's engine.
    plat::GameObject* canvas = nullptr;
};

TEST_F(BalanceWidgetTest, MoneyTextsFollowTheCountryTheLanguageAndTheUserKind) {
    struct Case {
        const char* code;
        const char* symbol;
        const char* language;
        const char* culture;
        bool cash;
        double amount;
        const char* expected;
    };
    // Digits of the short form are cut, not rounded: 12345.6 / 1000 = 12.3456 gives 12.34K, where
    // rounding would give 12.35K. The first and the third "BR" row differ only in the language,
    // which shows that the language and not the country picks the short form. The last row needs a
    // double all the way through, since a float near twelve million holds whole numbers only.
    const Case cases[] = {
        {"id", "Rp", "id", "id-ID", true, 12345.6, "Rp12.34K"},      // short form with the symbol
        {"id", "Rp", "id", "id-ID", false, 12345.6, "12.34K"},       // a coin user: no symbol
        {"BR", "R$", "pt-BR", "pt-BR", true, 1234.5, "R$1.234,50"},  // Brazilian separators
        {"BR", "R$", "pt-BR", "pt-BR", false, 1234.5, "1.234,50"},
        {"BR", "R$", "id", "pt-BR", true, 1234.5, "R$1.23K"},        // a device in Indonesian: short form too
        {"US", "$", "en", "en-US", true, 1234.5, "$1,234.50"},
        {"US", "$", "en", "en-US", false, 0, "0.00"},
        {"US", "$", "en", "en-US", true, 0, "$0.00"},
        {"US", "$", "en", "en-US", true, 12345678.91, "$12,345,678.91"}, // cents kept above ten million
    };
    for (const auto& c : cases) {
        // FormatAmount is static and takes only the kind and the amount, so the surroundings must
        // be in place before the call.
        Country(c.code, c.symbol, c.language, c.culture);
        EXPECT_EQ(ShowCurrencyItem::FormatAmount(c.cash, c.amount), c.expected) << c.code << " " << c.language;
    }
}

TEST_F(BalanceWidgetTest, TheWidgetShowsTheStoredBalanceWithTheIconOfTheUserKind) {
    ShowCurrencyItem* widget = MakeWidget();
    ASSERT_NE(widget, nullptr);
    auto* binder = widget->gameObject()->GetComponent<PrefabBinder>();
    // The two balances differ, so the text alone tells which of them the widget read.
    services->balance = 2.5;
    services->coins = 1200;
    widget->SetSortingOrder(7);
    widget->UpdateCurrency();
    EXPECT_EQ(widget->AmountText(), "$2.50");
    EXPECT_TRUE(binder->GetGameObject("CashIcon")->activeSelf());
    EXPECT_FALSE(binder->GetGameObject("CoinIcon")->activeSelf());
    ASSERT_TRUE(widget->coinCanvas);
    // The coin canvas sits 50 above the order the widget was given: 7 + 50 = 57.
    EXPECT_EQ(widget->coinCanvas->sortingOrder(), 57);
    services->cashUser = false;
    // Changing the user kind in the service doesn't reach the widget by itself; this call re-reads
    // the kind, the amount and the icon.
    widget->UpdateCurrency();
    EXPECT_EQ(widget->AmountText(), "1,200.00");
    EXPECT_TRUE(binder->GetGameObject("CoinIcon")->activeSelf());

    int taps = 0;
    widget->RegisterOnClick([&] { ++taps; });
    binder->GetObj<plat::Button>("Btn")->onClick().Invoke();
    EXPECT_EQ(taps, 1);
}

TEST_F(BalanceWidgetTest, TheRollCountsUpAndEndsOnTheShortFormOfTheEndValue) {
    ShowCurrencyItem* widget = MakeWidget();
    ASSERT_NE(widget, nullptr);
    bool ended = false;
    // Waits 1.5 s, then rolls for 1.5 s from 1000 up by 500, so the last argument before the
    // callback is the increase and not the end value. The roll covers 1.5 s to 3.0 s on the
    // engine's clock.
    widget->RollUpdateCurrency(1.5f, 1.5f, 1000.0, 500.0, [&] { ended = true; });
    engine->RunFor(1.4);
    EXPECT_EQ(widget->AmountText(), "0.00"); // the template's figure until the roll starts
    // 1.4 + 0.85 = 2.25 s, which is 0.75 s into the roll.
    engine->RunFor(0.85);
    const std::string midway = widget->AmountText();
    // These compare strings, character by character. The order matches the numeric one because
    // each text between the bounds has the same length and layout, "$1,ddd.dd".
    EXPECT_GT(midway, "$1,000.00");
    EXPECT_LT(midway, "$1,500.00");
    EXPECT_FALSE(ended);
    engine->RunFor(1.0);
    EXPECT_TRUE(ended);
    // The full form for this country would be "$1,500.00"; the roll ends on the short form
    // whatever the language.
    EXPECT_EQ(widget->AmountText(), "$1.5K");
}

TEST_F(BalanceWidgetTest, TheFlightRollsTheWidgetFromTheOldBalanceAndThenRemovesIt) {
    struct Case {
        RewardType type;
        size_t icons;
        size_t sounds;
    };
    // A prop reward gets no flying icons and no sound, but it still makes a widget, calls back and
    // cleans up like the others.
    const Case cases[] = {{RewardType::Cash, 15, 1}, {RewardType::Coin, 15, 1}, {RewardType::Prop, 0, 0}};
    for (const auto& c : cases) {
        // The fake goes on collecting sounds across the cases, so the count is only right after
        // clearing.
        sound->played.clear();
        // Fly is told of a reward of 1.0 that the stored 3.0 already contains, so the balance
        // before it was 3.0 - 1.0 = 2.0.
        services->balance = 3.0;  // already booked
        services->coins = 3.0;
        bool done = false;
        FlyReward::Fly(c.type, {1, 1, 0}, 1.0, [&] { done = true; });
        // The widget is looked up by type in the whole scene, which works only while no widget of
        // an earlier case is left; the last check of each round makes sure of that.
        auto* widget = plat::FindObjectOfType<ShowCurrencyItem>();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->gameObject()->GetComponent<plat::Canvas>()->sortingOrder(), 1000);
        EXPECT_EQ(widget->gameObject()->GetComponentsInChildren<RewardEffect>(true).size(), c.icons);
        EXPECT_EQ(sound->played.size(), c.sounds);
        engine->RunFor(3.2);
        EXPECT_TRUE(done);
        // Destruction is carried out by the engine's frame and not at the request, so one more
        // tick passes before looking for the widget.
        engine->Tick();
        EXPECT_EQ(plat::FindObjectOfType<ShowCurrencyItem>(), nullptr);
    }
}

TEST_F(BalanceWidgetTest, TheCurrencyAssetAnswersTheCurrentLanguageElseTheFirst) {
    const TWCurrencyConfig* config = TWCurrencyConfig::Instance();
    ASSERT_NE(config, nullptr);
    struct Case {
        const char* language;
        WithDrawTypes way;
        WithDrawSpriteKind kind;
        const char* sprite; // "" : no such way in that language
    };
    // Only a language without an entry falls back to the first one. "id" has its own entry, so a
    // way missing there yields nothing, even though the first entry does have Paypal.
    const Case cases[] = {
        {"pt-BR", WithDrawTypes::Pix, WithDrawSpriteKind::Card, "card_pix"},
        {"id", WithDrawTypes::DANA, WithDrawSpriteKind::Icon, "icon_dana"},
        {"id", WithDrawTypes::Paypal, WithDrawSpriteKind::Card, ""},
        {"fr", WithDrawTypes::Paypal, WithDrawSpriteKind::Toggle, "toggle_paypal"}, // falls back to the first
    };
    for (const auto& c : cases) {
        plat::Localization::SetLanguage(c.language);
        const auto sprite = config->GetWithDrawTypeSprite(c.way, c.kind);
        EXPECT_EQ(sprite.value_or(""), c.sprite) << c.language;
    }
    std::string error;
    // A list with no languages is refused as a whole, because there would be no first entry to
    // fall back to.
    EXPECT_FALSE(TWCurrencyConfig::Read("{\"currencyLocalizations\": []}", error).has_value());
    // Bad elements are dropped one by one and the rest is kept: the 3 is not a language object and
    // "Nope" is not a known way, which leaves one language with one way.
    const auto partial = TWCurrencyConfig::Read(
        R"({"currencyLocalizations": [3, {"language": "en", "redeemInfos": [{"redeemType": "Nope"}, {"redeemType": 1}]}]})",
        error);
    ASSERT_TRUE(partial.has_value());
    EXPECT_EQ(partial->currencyLocalizations.size(), 1u);
    EXPECT_EQ(partial->currencyLocalizations[0].redeemInfos.size(), 1u);
    EXPECT_FALSE(error.empty());
}

} // namespace
