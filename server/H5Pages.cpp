#include "H5Pages.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tapblast::server {

namespace {

constexpr const char* kOffer = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Daily offer</title></head>
<body><h1>Daily offer</h1><p>Browse this page to earn your reward.</p></body></html>
)";

constexpr const char* kCloses = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Short offer</title>
<meta http-equiv="refresh" content="3;url=js://close"></head>
<body><h1>Short offer</h1><p>This page closes itself.</p></body></html>
)";

std::atomic<int> g_slowReplyMs{12'000};

} // namespace

void SetH5SlowReplyMs(int milliseconds) { g_slowReplyMs = milliseconds; }

void RegisterH5Pages(httplib::Server& http) {
    http.Get("/h5/offer.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kOffer, "text/html; charset=utf-8");
    });
    http.Get("/h5/close.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kCloses, "text/html; charset=utf-8");
    });
    http.Get("/h5/fail.html", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("", "text/html");
    });
    // Holds the reply back in short steps, ending early when the connection goes away.
    http.Get("/h5/never.html", [](const httplib::Request&, httplib::Response& res) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_slowReplyMs.load());
        res.set_chunked_content_provider("text/html", [until](size_t, httplib::DataSink& sink) {
            while (std::chrono::steady_clock::now() < until) {
                if (!sink.is_writable()) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            sink.done();
            return true;
        });
    });
}

} // namespace tapblast::server
