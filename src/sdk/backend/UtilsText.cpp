#include "sdk/backend/UtilsText.h"

#include "platform/codec/Codec.h"
#include "platform/sys/Random.h"

namespace Tarnwick {

namespace {

plat::RandomSource& SdkRandom() {
    return plat::Random::Shared().Stream("sdk");
}

} // namespace

std::string Utils::getRandomString(int length) {
    if (length < 1) length = 1;
    std::string out;
    out.reserve(static_cast<size_t>(length));
    auto& random = SdkRandom();
    out.push_back(kRandomAlphabet[static_cast<size_t>(random.Range(0, 32))]);
    for (int i = 1; i < length; ++i)
        out.push_back(kRandomAlphabet[static_cast<size_t>(random.Range(0, static_cast<int>(kRandomAlphabet.size())))]);
    return out;
}

std::string Utils::getuuId() {
    auto& random = SdkRandom();
    unsigned char bytes[16];
    for (auto& b : bytes) b = static_cast<unsigned char>(random.Range(0, 256));
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    const std::string hex = plat::codec::HexEncode(std::string_view(reinterpret_cast<const char*>(bytes), 16));
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

std::string Utils::MD5String(std::string_view content) {
    return plat::codec::Md5Hex(content);
}

} // namespace Tarnwick
