#pragma once
// Sample H5 pages of the local backend, so the game shows H5 content offline: one that loads, one that asks to
// close itself through the "js" scheme after three seconds, one that never answers in time, one that fails.

namespace httplib {
class Server;
}

namespace tapblast::server {

// Adds the routes under "/h5/"; call before any catch-all route.
void RegisterH5Pages(httplib::Server& http);

// How long the slow page holds its reply (12 s by default, past the game's 10-second time-out; tests shorten it).
void SetH5SlowReplyMs(int milliseconds);

} // namespace tapblast::server
