// libFuzzer target: the reply step of the request pipeline without the network: a reply body decrypted (a text
// that does not decrypt comes back as it is), read as the envelope, and its `data` written out as the free-JSON
// calls hand it on; an error body that looks like Base64 decrypted the same way. Mode 0 takes the bytes as the
// body as received; mode 1 seals them first with the service's key, so the envelope reader sees arbitrary text.
// Any crash, hang or sanitizer report is a fault.

#include "platform/sys/Log.h"
#include "sdk/backend/PayloadCipher.h"
#include "sdk/backend/ResponseRecords.h"
#include "sdk/backend/StringCategory.h"
#include "sdk/backend/TWConfig.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

using Tarnwick::PayloadCipher;

void ReadReply(const std::string& body) {
    const std::string plain = PayloadCipher::DecryptData(body, "", PayloadCipher::EntryType::AES);
    Tarnwick::BaseJsonResponseBean reply;
    if (!plain.empty() && Tarnwick::ParseRecord(plain, reply)) {
        const std::string data = reply.data.is_null()
                                     ? std::string("null")
                                     : reply.data.dump(-1, ' ', false, Tarnwick::Json::error_handler_t::replace);
        (void)data;
        (void)Tarnwick::RecordText(reply);
    }
    if (Tarnwick::StringCategory::IsBase64String(body))
        (void)PayloadCipher::DecryptData(body, "", PayloadCipher::EntryType::AES);
    (void)PayloadCipher::DecryptData(body, "", PayloadCipher::EntryType::Base64);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        plat::Log::SetEcho(false);
        auto config = std::make_shared<Tarnwick::TWConfig>();
        config->serverUrl = "https://api.tapblast.com";
        Tarnwick::TWConfig::SetInstance(config);
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        ReadReply(text);
    else
        ReadReply(PayloadCipher::EntryData(text, "", PayloadCipher::EntryType::AES));
    return 0;
}
