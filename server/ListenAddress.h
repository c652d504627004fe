#pragma once
// ListenAddress: where the local backend may listen. It serves this machine only, so the address it is given
// must be a loopback one (127.0.0.0/8 or ::1), and a name counts by every address it resolves to, never by how
// it is spelt ("127.0.0.1.example" is a name like any other).

#include <functional>
#include <string>
#include <vector>

namespace tapblast::server {

// The numeric addresses `host` resolves to (the system's resolver); empty when it resolves to none.
std::vector<std::string> ResolveHost(const std::string& host);

using HostResolver = std::function<std::vector<std::string>(const std::string& host)>;

// True for a numeric loopback address: 127.0.0.0/8, ::1, or a 127.0.0.0/8 address mapped into IPv6.
bool IsLoopbackNumeric(const std::string& address);

// The first address `host` resolves to, when it resolves to at least one and all are loopback; empty otherwise.
std::string LoopbackListenAddress(const std::string& host, const HostResolver& resolve = ResolveHost);

} // namespace tapblast::server
