#pragma once
// FakeCountryExchange: CountryExchangePort answering a settable entry and counting its calls.

#include "framework/ports/CountryExchangePort.h"

#include <utility>

namespace game {

class FakeCountryExchange final : public CountryExchangePort {
public:
    FakeCountryExchange() = default;
    explicit FakeCountryExchange(CountryExchange entry) : entry(std::move(entry)) {}
    CountryExchange GetCountryExchange() const override {
        ++calls;
        return entry;
    }

    CountryExchange entry;
    mutable int calls = 0;
};

} // namespace game
