#pragma once
// AccountToken: the access token of the last successful account login. The account client sets it; the request
// pipeline sends it in its "accesstoken" header. Main thread only.

#include <string>

namespace Tarnwick {

class AccountToken {
public:
    static const std::string& Get() { return Held(); }
    static void Set(std::string token) { Held() = std::move(token); }
    static void Reset() { Held().clear(); }

private:
    static std::string& Held() {
        static std::string token;
        return token;
    }
};

} // namespace Tarnwick
