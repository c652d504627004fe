// libFuzzer target: the local backend's HTTP framing, from outside: the input is written as it is to a fresh
// loopback connection of a running server (request lines, headers, chunked or sized bodies, several requests in
// a row), the writing half is closed and whatever the server answers is read until it closes. Any crash, hang or
// sanitizer report in the server is a fault.

#include "platform/sys/Log.h"
#include "server/BackendServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

tapblast::server::BackendServer& TheServer() {
    static std::unique_ptr<tapblast::server::BackendServer> server = [] {
        plat::Log::SetEcho(false);
        auto s = std::make_unique<tapblast::server::BackendServer>(tapblast::server::BackendSettings{});
        if (!s->Start()) std::abort();
        return s;
    }();
    return *server;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& server = TheServer();
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        size_t sent = 0;
        while (sent < size) {
            const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
        char reply[4096];
        while (::recv(fd, reply, sizeof reply, 0) > 0) {
        }
    }
    ::close(fd);
    return 0;
}
