#pragma once
// The non-template half of the request pipeline that TWRequestBase<T> drives: the process-wide pipeline
// settings, building one HTTP exchange (URL, query, body, signature, headers, report) from a request, and the
// log lines. Main thread only.

#include "platform/net/HttpClient.h"
#include "sdk/backend/RecordJson.h"
#include "sdk/backend/TWNetworkViewerAsset.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Tarnwick {

// The interface every service implements with the payload cipher.
class IRequest {
public:
    virtual ~IRequest() = default;
    virtual std::string Encrypt(const std::string& input) = 0;
    virtual std::string Decrypt(const std::string& input) = 0;
};

// Completion of the free-JSON calls Post and Get: success, message, envelope code, the reply's `data` as JSON text.
using OnRequestComplete = std::function<void(bool success, std::string errMsg, int code, std::string data)>;

// Process-wide settings of the pipeline.
class RequestSettings {
public:
    // When above 0, replaces every call's time-out (milliseconds); tests shorten the 10 seconds with it.
    static long TimeoutOverrideMs();
    static void SetTimeoutOverrideMs(long ms);
    // Debug switch: also log the request and reply texts, with identifiers and tokens masked.
    static bool LogBodies();
    static void SetLogBodies(bool on);
    static void Reset();
};

namespace pipeline {

// What one request routine needs from its service and its caller.
struct RequestInput {
    const std::string* baseUrl = nullptr;
    std::string api;
    std::string method;
    const Json* members = nullptr; // the record or JSON object; nullptr without data
    bool queryable = false;        // members may form a GET query
    bool jsonRoutine = false;      // the free-JSON routine (its own token exemption)
    int timeoutSeconds = 10;
    const OrderedMap<std::string, std::string>* defaultHeaders = nullptr;
    const std::string* fallbackToken = nullptr;
    const std::string* platformHeaderValue = nullptr;
    const std::string* querySeparator = nullptr;
    IRequest* cipher = nullptr;
};

// One exchange under way: its report, what was sent and when it started.
struct Exchange {
    ReportDict report;
    plat::HttpRequest http;
    std::string api;        // the path as called (for the log)
    int64_t startTime = 0;  // GetTimeStamp at the send
    std::string buildError; // set when the request could not be built; nothing is sent then
};

// Step one of a routine after the reachability check: fills `out` (report entries "url_adress", "requestJson",
// the nonce entry; the HTTP request with its headers in order). False with out.buildError when it cannot.
bool Prepare(const RequestInput& input, Exchange& out);

// name=value& for each member, in order; strings as they are, other values as JSON text, null as "".
std::string QueryText(const Json& members);

// Milliseconds from 1970-01-01 to the current local time.
int64_t GetTimeStamp();

// The text with the values of identifier, token and account members replaced by "***" (for the debug log and the
// quality rows that are queued for the statistics service); a text that is not JSON becomes its size only.
std::string RedactSecrets(std::string_view text);

// Log lines: the path, status and sizes; bodies only (redacted) when RequestSettings::LogBodies is on.
void LogExchange(const Exchange& ex, long status, std::string_view transportError, size_t replyBytes,
                 std::string_view plainReply, bool failed);

// Runs a completion, keeping any exception it throws inside the pipeline (logged).
void RunGuarded(const char* what, const std::function<void()>& action);

} // namespace pipeline
} // namespace Tarnwick
