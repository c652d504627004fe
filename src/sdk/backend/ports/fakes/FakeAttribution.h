#pragma once
// FakeAttribution: AttributionPort answering a settable record; counts the reads.

#include "sdk/backend/ports/AttributionPort.h"

namespace Tarnwick {

class FakeAttribution final : public AttributionPort {
public:
    ConversionData GetConversionData() const override {
        ++reads;
        return record;
    }

    ConversionData record{std::nullopt, "Organic"};
    mutable int reads = 0;
};

} // namespace Tarnwick
