// What the web view reads of outside pages and addresses: the refresh tag, scheme messages, percent-decoding.
#include "platform/vendor/WebPage.h"
#include "platform/vendor/WebView.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto r = plat::FindRefresh(text)) {
        if (r->url.empty() || !(r->seconds >= 0.0)) std::abort();
    }
    (void)plat::WebViewMessage::Parse(text);
    if (plat::PercentDecode(plat::PercentEncode(text)) != text) std::abort();
    return 0;
}
