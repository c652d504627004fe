/*
 * Copies the parts to be judged out of a cpp-httplib request, which stays untouched; an absent
 * header or "data" value becomes an empty string, so a missing credential is left for
 * RequestDecoder to refuse.
 */
#include "IncomingFromHttp.h"

#include "sdk/backend/ProtocolConstants.h"

namespace tapblast::server {

IncomingRequest IncomingFromHttp(const httplib::Request& req) {
    namespace P = Tarnwick::Protocol;
    IncomingRequest in;
    in.method = req.method;
    in.path = req.path;
    in.body = req.body;
    in.queryToken = req.get_param_value("data");
    in.sign = req.get_header_value(std::string(P::kHeaderSign));
    in.authorization = req.get_header_value(std::string(P::kHeaderAuthorization));
    in.accessToken = req.get_header_value(std::string(P::kHeaderAccessToken));
    in.requestId = req.get_header_value(std::string(P::kHeaderNonce));
    in.peer = req.remote_addr;
    return in;
}

} // namespace tapblast::server
