// The backend's HTTP framing on whole buffers: where a request ends, what it says, and what is refused.

#include "server/HttpFraming.h"

#include <gtest/gtest.h>

#include <string>

using namespace tapblast::server;
using Step = RequestFramer::Step;

// Runs each table row through FrameRequest as one whole buffer, under caps small enough for a
// short literal to break: 16 body bytes and 256 header bytes. Each row names the step it expects,
// and that step decides which of its other columns are compared.
TEST(HttpFramingTest, FramesRequestsAndRefusesWhatIsMalformedOrOverACap) {
    FramingLimits limits;
    limits.maxBodyBytes = 16;
    limits.maxHeaderBytes = 256;
    struct Case {
        const char* name;
        std::string bytes;
        Step step;
        int status;       // Refused
        size_t consumed;  // Complete: the first request's length
        const char* path; // Complete
        const char* body; // Complete
        bool keepAlive;   // Complete
    };
    // The path holds an escaped slash and a query, so the expected "/a/b" checks both that %2F is
    // decoded and that the query is cut off.
    const std::string get = "GET /a%2Fb?data=x HTTP/1.1\r\nHost: h\r\n\r\n";
    const std::string post = "POST /user/login HTTP/1.1\r\nContent-Length: 5\r\nsign: S\r\n\r\nhello";
    // The consumed counts cover head and body up to the next request. The first row sends the GET
    // twice yet expects the length of one. In the chunked row, 49 bytes of head, 8 and 7 for the
    // two chunks and 5 for the closing one make 69. The refusals sit just past the caps: 17
    // declared bytes against 16, or two chunks of 9 that reach 18 only together.
    const Case cases[] = {
        {"a GET, with a request behind it", get + get, Step::Complete, 0, get.size(), "/a/b", "", true},
        {"a body of a declared length", post, Step::Complete, 0, post.size(), "/user/login", "hello", true},
        {"a chunked body", "POST /ab HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n",
         Step::Complete, 0, 69, "/ab", "abcde", true},
        {"HTTP/1.0 closes", "GET / HTTP/1.0\r\n\r\n", Step::Complete, 0, 18, "/", "", false},
        {"Connection: close", "GET / HTTP/1.1\r\nConnection: close\r\n\r\n", Step::Complete, 0, 37, "/", "", false},
        {"a header cut short", "GET / HTTP/1.1\r\nHost: h\r\n", Step::NeedMore, 0, 0, "", "", false},
        {"a body cut short", "POST / HTTP/1.1\r\nContent-Length: 9\r\n\r\nabc", Step::NeedMore, 0, 0, "", "", false},
        {"a declared length past the cap", "POST / HTTP/1.1\r\nContent-Length: 17\r\n\r\n", Step::Refused, 413, 0, "",
         "", false},
        {"a chunked body past the cap",
         "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n9\r\n123456789\r\n9\r\n123456789\r\n0\r\n\r\n",
         Step::Refused, 413, 0, "", "", false},
        {"a header past its cap", "GET / HTTP/1.1\r\nX: " + std::string(300, 'x') + "\r\n\r\n", Step::Refused, 431, 0,
         "", "", false},
        {"no request line", "hello\r\n\r\n", Step::Refused, 400, 0, "", "", false},
        {"a broken chunk size", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", Step::Refused, 400, 0,
         "", "", false},
        {"two lengths that differ", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         Step::Refused, 400, 0, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameResult r = FrameRequest(c.bytes, limits);
        // A wrong step ends the whole test here, since the fields read below would mean nothing;
        // the trace above names the row.
        ASSERT_EQ(r.step, c.step);
        if (c.step == Step::Refused) {
            EXPECT_EQ(r.status, c.status);
        }
        // The path, body and length columns of the other rows are only fillers, so they are not
        // compared.
        if (c.step != Step::Complete) continue;
        EXPECT_EQ(r.consumed, c.consumed);
        EXPECT_EQ(r.request.path, c.path);
        EXPECT_EQ(r.request.body, c.body);
        EXPECT_EQ(r.request.keepAlive, c.keepAlive);
    }
}

// What the backend takes from a framed request: the decoded "data" value and the protocol's headers in any case.
TEST(HttpFramingTest, TheBackendReadsTheQueryTokenAndTheProtocolHeaders) {
    // The query carries "data" twice and the first one must win. Its escaped plus stays a plus
    // while the bare one becomes a space, giving "ab+c d".
    const FrameResult r = FrameRequest("GET /zhanghu/qiafan?x=1&data=ab%2Bc+d&data=second HTTP/1.1\r\n"
                                       "SIGN: s1\r\nauthorization: Basic q\r\nAccessToken: t\r\nodid: n\r\n\r\n",
                                       FramingLimits{});
    ASSERT_EQ(r.step, Step::Complete);
    const IncomingRequest in = IncomingFromFramed(r.request, "127.0.0.5");
    EXPECT_EQ(in.method, "GET");
    EXPECT_EQ(in.path, "/zhanghu/qiafan");
    EXPECT_EQ(in.queryToken, "ab+c d");
    EXPECT_EQ(in.sign, "s1");
    EXPECT_EQ(in.authorization, "Basic q");
    EXPECT_EQ(in.accessToken, "t");
    EXPECT_EQ(in.requestId, "n");
    EXPECT_EQ(in.peer, "127.0.0.5");
    // Only whole escapes are decoded: %41 becomes A, while %4g and the lone % at the end stay as
    // written.
    EXPECT_EQ(DecodeUrlText("%41%4g%", false), "A%4g%");
    // The empty piece between the two ampersands gives no pair, a name without "=" gets an empty
    // value, and "=x" keeps its empty name. The pairs stay in query order.
    const auto params = ParseQueryText("a=1&&b&=x&c=%20+");
    const std::vector<std::pair<std::string, std::string>> expected = {{"a", "1"}, {"b", ""}, {"", "x"}, {"c", "  "}};
    EXPECT_EQ(params, expected);
}
