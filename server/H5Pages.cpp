/*
 * Matches a path against a fixed set of pages held in memory and returns a filled-in copy; the
 * hold time is the one value that can change at run time.
 */
#include "H5Pages.h"

#include <atomic>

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

// Atomic, so one thread may set it while another looks up a page.
std::atomic<int> g_slowReplyMs{12'000};

} // namespace

void SetH5SlowReplyMs(int milliseconds) {
    g_slowReplyMs = milliseconds;
}

std::optional<H5Page> FindH5Page(const std::string& path) {
    // The whole string must match: "/h5/offer.html?a=1" gives nullopt.
    if (path == "/h5/offer.html") return H5Page{200, "text/html; charset=utf-8", kOffer, 0};
    if (path == "/h5/close.html") return H5Page{200, "text/html; charset=utf-8", kCloses, 0};
    if (path == "/h5/fail.html") return H5Page{500, "text/html", "", 0};
    // Read at look-up, so a later change does not affect a page already returned.
    if (path == "/h5/never.html") return H5Page{200, "text/html", "", g_slowReplyMs.load()};
    return std::nullopt;
}

} // namespace tapblast::server
