#pragma once
// Small pictures and GIFs built in memory for the image and GIF tests, fuzz seeds and benchmarks.

#include <cstdint>
#include <vector>

namespace testing_support {

// A PNG of w x h pixels in a gradient.
std::vector<uint8_t> MakePng(int w, int h);
// A JPEG of w x h pixels in a gradient.
std::vector<uint8_t> MakeJpeg(int w, int h);
// An animated GIF of w x h pixels with one frame per delay (hundredths of a second), looping forever.
std::vector<uint8_t> MakeGif(int w, int h, const std::vector<int>& delaysCs);

} // namespace testing_support
