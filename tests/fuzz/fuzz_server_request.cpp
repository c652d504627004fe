// libFuzzer target: the local backend's handling of one request, from the raw fields of an HTTP request to the
// service handlers. Mode 0 feeds the bytes as they are (method, path, headers, query and body split at
// newlines); mode 1 wraps the bytes as a correctly encrypted and signed body for one of the known paths, so the
// handlers see arbitrary JSON. Any crash, hang or sanitizer report is a fault.

#include "platform/sys/Log.h"
#include "sdk/backend/ProtocolConstants.h"
#include "sdk/backend/StringCategory.h"
#include "server/Backend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

namespace P = Tarnwick::Protocol;

tapblast::server::Backend& TheBackend() {
    static std::unique_ptr<tapblast::server::Backend> backend = [] {
        plat::Log::SetEcho(false);
        tapblast::server::BackendSettings settings;
        tapblast::server::BackendContent content;
        content.Parse(R"({"strategies":{"TarnwickSdk":{"fields":[{"fkey":"v","fvalue":"$valueConfig"}]}},
                          "gameConfigs":{"a":{"b":1}},"microWithdraw":[{"total":0.1}]})",
                      "value");
        return std::make_unique<tapblast::server::Backend>(
            settings, tapblast::server::BackendStore::Open(":memory:"), std::move(content));
    }();
    return *backend;
}

constexpr std::string_view kPaths[] = {
    P::kPathLogin,
    P::kPathStrategy,
    P::kPathGameConfig,
    P::kPathStat,
    P::kPathPushToken,
    P::kPathSaveAfId,
    P::kPathNotificationSubmit,
    P::kPathNotificationCancel,
    P::kPathAccountTransaction,
    P::kPathWithdrawList,
    P::kPathWithdraw,
    P::kPathMicroWithdraw,
    P::kPathGameBegin,
    P::kPathGameEnd,
    "/game/x/doubled",
    P::kPathAntiCheatCollect,
    P::kPathMsgPull,
    P::kPathInvitation,
    P::kPathBindSubCount,
    P::kPathCreateShort,
};

std::string_view NextField(std::string_view& rest) {
    const size_t nl = rest.find('\n');
    std::string_view field = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    return field;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    auto& backend = TheBackend();
    std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
    tapblast::server::IncomingRequest request;
    if (data[0] % 2 == 0) {
        request.method = std::string(NextField(input));
        request.path = std::string(NextField(input));
        request.sign = std::string(NextField(input));
        request.authorization = std::string(NextField(input));
        request.accessToken = std::string(NextField(input));
        request.queryToken = std::string(NextField(input));
        request.body = std::string(input);
    } else {
        // A well-formed exchange around arbitrary plain text; a login first gives later calls an account.
        request.method = "POST";
        request.path = std::string(kPaths[data[1] % std::size(kPaths)]);
        request.body = backend.Decoder().Encrypt(input);
        request.sign = Tarnwick::StringCategory::MD5(input);
        request.authorization = tapblast::server::RequestDecoder::AuthorizationFor(tapblast::server::kDefaultAppKey,
                                                                                   tapblast::server::kDefaultAppSecret);
        if (auto account = backend.Store().Login("fuzz-device", "US", 1767225600)) request.accessToken = account->token;
    }
    const auto reply = backend.Handle(request);
    if (reply.status < 200 || reply.status > 599) __builtin_trap();
    return 0;
}
