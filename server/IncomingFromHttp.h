#pragma once
// IncomingFromHttp: the parts of an HTTP request that the backend judges, read from cpp-httplib's record (the
// server and the tests' own loopback fronts read requests the same way).

#include "RequestDecoder.h"

#include <httplib.h>

namespace tapblast::server {

// Method, path, body, the "data" query value and the protocol's signature, auth and token headers of `req`.
IncomingRequest IncomingFromHttp(const httplib::Request& req);

} // namespace tapblast::server
