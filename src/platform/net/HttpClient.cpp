/*
 * Runs HTTP requests on background threads and posts each outcome to the main thread. Send puts a
 * job in the pool's queue, a worker takes it, Perform drives it through libcurl on that worker's
 * own handle, and Deliver enqueues the completion on MainThreadQueue. The queue, thread list,
 * options and stop flag are shared under m_lock, while the in-flight count is atomic. Stop joins
 * the workers and answers the jobs still queued with a shutdown error; Configure goes through it
 * before storing new options.
 */
#include "platform/net/HttpClient.h"

#include "platform/engine/MainThreadQueue.h"
#include "platform/sys/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace plat {

namespace {

struct Job {
    HttpRequest request;
    HttpClient::Completion done;
};

// Hands the response to the main thread. The completion object moves into the queued action, so nothing else can
// call it again: one job, one hand-over.
void Deliver(Job& job, HttpResponse response) {
    // With an empty completion the response is discarded; queued anyway, it would throw
    // std::bad_function_call when the main thread ran it.
    if (!job.done) return;
    MainThreadQueue::Enqueue(
        [done = std::move(job.done), response = std::move(response)]() mutable { done(std::move(response)); });
}

struct ReplySink {
    std::string* body;
    size_t cap;
    bool overflow = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<ReplySink*>(user);
    const size_t n = size * count;
    // The limit is tested before the piece is stored, so the body never passes it: with a cap of
    // 10 and 8 bytes held, a piece of 3 is refused whole, while a piece of 2 still fits.
    if (sink->body->size() + n > sink->cap) {
        sink->overflow = true;
        return 0; // makes curl stop with CURLE_WRITE_ERROR
    }
    sink->body->append(data, n);
    return n;
}

// Codes not listed here, such as a failed certificate check, come out as Other.
HttpError Classify(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return HttpError::Connect;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpError::Resolve;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Timeout;
    default:
        return HttpError::Other;
    }
}

HttpResponse Perform(CURL* curl, const HttpRequest& request, size_t cap) {
    HttpResponse response;
    // Clears the previous request's options, some of which point at that call's locals, but keeps
    // the handle's live connections for reuse.
    curl_easy_reset(curl);
    ReplySink sink{&response.body, cap};
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // curl reads 0 as no limit (for the connect phase, as its own default), so 0 and negative
    // values become 1 ms.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(1L, request.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, request.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // https replies are verified against the system's certificate store; never switched off.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_TCP_NODELAY, 1L);

    if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        if (request.method == "POST") {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
        } else {
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        // The explicit size lets a body hold zero bytes. curl does not copy the data, so the
        // request must outlive curl_easy_perform.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    }

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        // "Name;" is curl's form for a header with an empty value ("Name:" would remove the header).
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        headers = curl_slist_append(headers, line.c_str());
    }
    // No "Expect: 100-continue" round trip before larger bodies, and no default form content type.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);

    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        return response;
    }
    // Drops whatever part of a body came in before the failure, so an error never carries a
    // truncated reply.
    response.status = 0;
    response.body.clear();
    // Tested first because curl reports a refused piece only as a write error, which Classify
    // would turn into Other.
    if (sink.overflow) {
        response.error = HttpError::TooLarge;
        response.errorText = "Reply larger than " + std::to_string(cap) + " bytes";
    } else {
        response.error = Classify(code);
        response.errorText = errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(code);
    }
    return response;
}

class Pool {
public:
    static Pool& Get() {
        static Pool pool;
        return pool;
    }

    ~Pool() { Stop(); }

    void Send(HttpRequest request, HttpClient::Completion done) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_jobs.push_back(Job{std::move(request), std::move(done)});
            // Counted before the lock is released, so no worker can finish the job and lower the
            // unsigned count first.
            ++m_inFlight;
            // During a stop a new worker would see the stop and quit, leaving a dead thread that the pool counts as
            // serving; the stop starts workers for what arrived meanwhile once it is over.
            if (!m_stopping) StartLocked();
        }
        m_wake.notify_one();
    }

    void Configure(const HttpClient::Options& options) {
        Stop();
        std::lock_guard<std::mutex> guard(m_lock);
        m_options = options;
        // Without at least one worker, queued jobs would wait forever: 0 becomes 1, and 100
        // becomes 64.
        m_options.workers = std::clamp(m_options.workers, 1, 64);
    }

    // Blocks until the exchanges already running have ended, each by its reply, error or time-out;
    // only jobs that no worker had taken are dropped.
    void Stop() {
        // One stop at a time: a second one would clear the flag while the first still joins.
        std::lock_guard<std::mutex> stopGuard(m_stopLock);
        std::vector<std::thread> threads;
        std::deque<Job> dropped;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stopping = true;
            threads.swap(m_threads);
            dropped.swap(m_jobs);
        }
        m_wake.notify_all();
        // Joined without holding m_lock, since each worker must take that lock to see the flag and
        // leave.
        for (auto& t : threads) t.join();
        for (auto& job : dropped) {
            HttpResponse response;
            response.error = HttpError::Shutdown;
            response.errorText = "HTTP client shut down";
            Deliver(job, std::move(response));
            --m_inFlight;
        }
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stopping = false;
            if (!m_jobs.empty()) StartLocked();
        }
        m_wake.notify_all();
    }

    size_t InFlight() const { return m_inFlight.load(); }

private:
    Pool() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Makes the queue exist before the pool, so at exit it outlives the pool's last hand-overs.
        MainThreadQueue::Pending();
    }

    // Call with m_lock held. Fills the pool up to the configured count, so the first send starts
    // all the workers and later ones find them running.
    void StartLocked() {
        while (static_cast<int>(m_threads.size()) < m_options.workers) m_threads.emplace_back([this] { Work(); });
    }

    void Work() {
        CURL* curl = curl_easy_init();
        size_t cap = 0;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            cap = m_options.maxReplyBytes;
        }
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> guard(m_lock);
                m_wake.wait(guard, [this] { return m_stopping || !m_jobs.empty(); });
                if (m_stopping) break;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            HttpResponse response;
            if (curl == nullptr) {
                response.error = HttpError::Other;
                response.errorText = "curl could not be initialised";
            } else {
                response = Perform(curl, job.request, cap);
            }
            Deliver(job, std::move(response));
            // Lowered after the hand-over, so a count of zero means the completions are already
            // queued, though perhaps not yet run.
            --m_inFlight;
        }
        if (curl != nullptr) curl_easy_cleanup(curl);
    }

    std::mutex m_stopLock;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::vector<std::thread> m_threads;
    HttpClient::Options m_options;
    bool m_stopping = false;
    std::atomic<size_t> m_inFlight{0};
};

} // namespace

void HttpClient::Send(HttpRequest request, Completion done) {
    Pool::Get().Send(std::move(request), std::move(done));
}

void HttpClient::Configure(const Options& options) {
    Pool::Get().Configure(options);
}

void HttpClient::Shutdown() {
    Pool::Get().Stop();
}

size_t HttpClient::InFlight() {
    return Pool::Get().InFlight();
}

} // namespace plat
