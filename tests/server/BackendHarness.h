#pragma once
// A local backend without HTTP and a client's side of it: requests as a well-behaved client sends them, replies
// decrypted.

#include "sdk/backend/PayloadCipher.h"
#include "sdk/backend/StringCategory.h"
#include "server/Backend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace tapblast::server {

class BackendHarness {
public:
    void Make(const BackendSettings& settings, BackendContent content = {},
              std::unique_ptr<BackendStore> store = BackendStore::Open(":memory:")) {
        backend = std::make_unique<Backend>(settings, std::move(store), std::move(content));
    }

    // What a well-behaved client sends: the JSON encrypted with the host's key, signed, with the app's Auth.
    IncomingRequest Request(const std::string& path, const std::string& json, const std::string& token = "") {
        IncomingRequest in;
        in.method = "POST";
        in.path = path;
        in.body = backend->Decoder().Encrypt(json);
        in.sign = Tarnwick::StringCategory::MD5(json);
        in.authorization = RequestDecoder::AuthorizationFor(kDefaultAppKey, kDefaultAppSecret);
        in.accessToken = token;
        return in;
    }

    // The reply's envelope, decrypted.
    Tarnwick::Json Call(const IncomingRequest& in, int expectedStatus = 200) {
        const BackendReply reply = backend->Handle(in);
        EXPECT_EQ(reply.status, expectedStatus) << in.path;
        bool ok = false;
        const std::string plain = Tarnwick::PayloadCipher::AesDecryptFromBase64(reply.body, backend->Decoder().Key(),
                                                                                backend->Decoder().Iv(), &ok);
        EXPECT_TRUE(ok) << "every reply is encrypted";
        return Tarnwick::Json::parse(plain, nullptr, false);
    }

    Tarnwick::Json Post(const std::string& path, const std::string& json, const std::string& token = "") {
        return Call(Request(path, json, token));
    }

    // Logs a device in; answers (uk, token).
    std::pair<std::string, std::string> Login(const std::string& bid) {
        const Tarnwick::Json reply = Post("/user/login", R"({"bid":")" + bid + R"(","country":"ID"})");
        EXPECT_EQ(reply["code"], 0);
        if (reply["code"] != 0) return {};
        return {reply["data"]["uk"].get<std::string>(), reply["data"]["access_token"].get<std::string>()};
    }

    std::unique_ptr<Backend> backend;
};

} // namespace tapblast::server
