#pragma once
// Sample H5 pages of the local backend, so the game shows H5 content offline: one that loads, one that asks to
// close itself through the "js" scheme after three seconds, one that never answers in time, one that fails.

#include <optional>
#include <string>

namespace tapblast::server {

struct H5Page {
    int status = 200;
    std::string contentType;
    std::string body;
    // Milliseconds the reply's end is held back after its header is sent (the page that never answers in time).
    int holdMs = 0;
};

// The page served at `path` (under "/h5/"), if any.
std::optional<H5Page> FindH5Page(const std::string& path);

// How long the slow page holds its reply (12 s by default, past the game's 10-second time-out; tests shorten it).
void SetH5SlowReplyMs(int milliseconds);

} // namespace tapblast::server
