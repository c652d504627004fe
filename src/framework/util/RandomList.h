#pragma once
// RandomList: the weight pair of a weighted row of a configuration module.

#include <cstdint>

namespace game {

struct RandomList {
    int32_t AdWeight = 0;   // the weight when the action costs a video
    int32_t noAdWeight = 0; // the weight otherwise
};

} // namespace game
