#pragma once
// TWRequestBase<T>: the base of every backend service client. One call becomes one HTTP exchange: the record
// (or JSON object) is written as compact JSON, signed (MD5 of the plain text) and encrypted with the service's
// cipher, sent with the service's default headers and the pipeline's own, and its reply decrypted, parsed and
// judged by the envelope's `code`. The caller is called back exactly once, on the main thread, and a quality
// report of the exchange goes to the report receiver, then to the report sink.
//
// `T` is the service class itself, so each service type has its own Instance and fallback token. Main thread only.
//
// Sections: 1. Delegates  2. The base  3. The routine (template code)

#include "platform/net/Reachability.h"
#include "platform/sys/Log.h"
#include "sdk/backend/ProtocolConstants.h"
#include "sdk/backend/RequestPipeline.h"
#include "sdk/backend/RequestRecords.h"
#include "sdk/backend/ResponseRecords.h"
#include "sdk/backend/StringCategory.h"
#include "sdk/backend/ports/DeviceInfoPort.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Tarnwick {

template <class T> class TWRequestBase : public IRequest {
public:
    // ---- 1. Delegates ----

    // Receiver of the quality report of each exchange; the report still holds the plain texts during the call.
    class QualityReportDelegate {
    public:
        virtual ~QualityReportDelegate() = default;
        virtual void OnReportCreated(ReportDict& reportDict) = 0;
    };

    template <class R> using RequestComplete = std::function<void(bool success, R response)>;

    // ---- 2. The base ----

    TWRequestBase() : m_alive(std::make_shared<int>(0)) {
        InstanceSlot() = this; // cast to T only once T is constructed (Instance)
        auto* device = DeviceInfo::Get();
        if (device && device->IsIos()) platformHeaderValue = std::string(Protocol::kPlatformIos);
    }
    ~TWRequestBase() override {
        if (InstanceSlot() == this) InstanceSlot() = nullptr;
    }
    TWRequestBase(const TWRequestBase&) = delete;
    TWRequestBase& operator=(const TWRequestBase&) = delete;

    // The service object of this type; logs an error and answers nullptr when none exists.
    static T* Instance() {
        TWRequestBase* instance = InstanceSlot();
        if (instance == nullptr) {
            plat::Log::Error("TWRequestBase: no instance of this service exists");
            return nullptr;
        }
        return static_cast<T*>(instance);
    }
    // The fallback authorisation value (write-only in use: nothing but the pipeline reads it).
    static void Token(std::string value) { TokenSlot() = std::move(value); }
    // Milliseconds from 1970-01-01 to the current local time.
    static int64_t GetTimeStamp() { return pipeline::GetTimeStamp(); }

    // A new HTTP request for `url` and `method` (headers, body and time-out are the routine's to set).
    static plat::HttpRequest CreateWebRequest(std::string url, std::string method) {
        plat::HttpRequest request;
        request.url = std::move(url);
        request.method = std::move(method);
        return request;
    }

    // Starts one exchange and returns at once; with no network, `requestDelegate` runs before it returns.
    // `data` is a record, a Json object (the free-JSON routine), or nullptr (no body, empty signature).
    template <class R, class Data>
    void StartRequest(const Data& data, std::string api, RequestComplete<R> requestDelegate, std::string method,
                      int timeout);

    // Free JSON text in and out (a random member is added to the object); POST or GET.
    void Post(std::string requestJson, std::string api, OnRequestComplete onRequestComplete) {
        SendFreeJson(std::move(requestJson), std::move(api), std::move(onRequestComplete), Protocol::kMethodPost);
    }
    void Get(std::string requestJson, std::string api, OnRequestComplete onRequestComplete) {
        SendFreeJson(std::move(requestJson), std::move(api), std::move(onRequestComplete), Protocol::kMethodGet);
    }

    OrderedMap<std::string, std::string> defaultHeaders; // sent first, in insertion order
    std::string baseUrl;
    QualityReportDelegate* reportDelegate = nullptr; // not owned; must outlive the service's exchanges
    std::string platformHeaderValue = std::string(Protocol::kPlatformAndroid);
    std::string querySeparator = std::string(Protocol::kQuerySeparator);

    // Forgets the fallback token (tests).
    static void ResetStatics() { TokenSlot().clear(); }

private:
    static TWRequestBase*& InstanceSlot() {
        static TWRequestBase* instance = nullptr;
        return instance;
    }
    static std::string& TokenSlot() {
        static std::string token;
        return token;
    }

    void SendFreeJson(std::string requestJson, std::string api, OnRequestComplete done, std::string_view method);

    template <class R>
    static void Finish(T* self, pipeline::Exchange& ex, plat::HttpResponse response, RequestComplete<R>& delegate);

    // Alive while the service is: exchanges that end after it is gone call nobody.
    std::shared_ptr<int> m_alive;
};

// ---- 3. The routine ----

template <class T>
template <class R, class Data>
void TWRequestBase<T>::StartRequest(const Data& data, std::string api, RequestComplete<R> requestDelegate,
                                    std::string method, int timeout) {
    static_assert(std::is_base_of_v<BaseResponseBean, R>, "replies derive from BaseResponseBean");
    constexpr bool kNoData = std::is_same_v<Data, std::nullptr_t>;
    constexpr bool kJsonRoutine = std::is_same_v<Data, Json>;

    if (!plat::Reachability::IsReachable()) {
        R reply{};
        reply.code = -1;
        reply.msg = std::string(Protocol::kMsgNotReachable);
        if (requestDelegate)
            pipeline::RunGuarded("request completion", [&] { requestDelegate(false, std::move(reply)); });
        return;
    }

    Json members;
    if constexpr (!kNoData) record_json::WriteValue(members, data);

    pipeline::RequestInput input;
    input.baseUrl = &baseUrl;
    input.api = std::move(api);
    input.method = std::move(method);
    input.members = kNoData ? nullptr : &members;
    if constexpr (kJsonRoutine)
        input.queryable = true;
    else if constexpr (!kNoData)
        input.queryable = record_json::IsQueryable<Data>::value;
    input.jsonRoutine = kJsonRoutine;
    input.timeoutSeconds = timeout;
    input.defaultHeaders = &defaultHeaders;
    input.fallbackToken = &TokenSlot();
    input.platformHeaderValue = &platformHeaderValue;
    input.querySeparator = &querySeparator;
    input.cipher = this;

    auto ex = std::make_shared<pipeline::Exchange>();
    T* self = static_cast<T*>(this);
    if (!pipeline::Prepare(input, *ex)) {
        plat::Log::Error("[Net] " + ex->api + ": " + ex->buildError);
        plat::HttpResponse failure;
        failure.errorText = ex->buildError;
        Finish<R>(self, *ex, std::move(failure), requestDelegate);
        return;
    }

    std::weak_ptr<int> alive = m_alive;
    plat::HttpRequest http = ex->http;
    plat::HttpClient::Send(
        std::move(http), [self, alive, ex, delegate = std::move(requestDelegate)](plat::HttpResponse response) mutable {
            if (alive.expired()) return;
            Finish<R>(self, *ex, std::move(response), delegate);
        });
}

template <class T>
template <class R>
void TWRequestBase<T>::Finish(T* self, pipeline::Exchange& ex, plat::HttpResponse response,
                              RequestComplete<R>& delegate) {
    auto& report = ex.report;
    report["response_time"] = std::to_string(pipeline::GetTimeStamp() - ex.startTime);
    IRequest* cipher =
        InstanceSlot() != nullptr ? static_cast<IRequest*>(InstanceSlot()) : static_cast<IRequest*>(self);
    const std::string responseKey(TWNetworkViewerAsset::NW_KEY_RESPONSE);

    const bool transportFailed = response.status == 0;
    if (transportFailed || response.status >= 400) {
        std::string errorMsg = response.body;
        if (!errorMsg.empty() && StringCategory::IsBase64String(errorMsg)) errorMsg = cipher->Decrypt(errorMsg);
        std::string clientError = response.errorText;
        if (clientError.empty()) clientError = "HTTP/1.1 " + std::to_string(response.status);
        pipeline::LogExchange(ex, response.status, clientError, response.body.size(), errorMsg, true);
        R reply{};
        reply.code = transportFailed ? (ex.buildError.empty() ? -1 : Protocol::kCodeBadRequest)
                                     : static_cast<int>(response.status);
        reply.msg = errorMsg.empty() ? clientError : errorMsg;
        report["response_code"] = std::to_string(reply.code);
        report["status_result"] = std::string(Protocol::kStatusFailure);
        report["status_msg"] = *reply.msg;
        report[responseKey] = RecordText(reply);
        if (delegate) pipeline::RunGuarded("request completion", [&] { delegate(false, std::move(reply)); });
    } else if (delegate) {
        std::string decrypt = cipher->Decrypt(response.body);
        report[responseKey] = decrypt;
        R reply{};
        const bool parsed = !decrypt.empty() && ParseRecord(decrypt, reply);
        if (!parsed) {
            reply = R{};
            reply.code = Protocol::kCodeMalformedReply;
            reply.msg = std::string(Protocol::kMsgMalformedReply);
        }
        const bool ok = parsed && reply.code == 0;
        pipeline::LogExchange(ex, response.status, parsed ? "" : Protocol::kMsgMalformedReply, response.body.size(),
                              decrypt, !ok);
        report["status_result"] = std::string(ok ? Protocol::kStatusSuccess : Protocol::kStatusFailure);
        if (!ok) report["status_msg"] = reply.msg.value_or("");
        report["response_code"] = std::to_string(reply.code);
        pipeline::RunGuarded("request completion", [&] { delegate(ok, std::move(reply)); });
    } else {
        pipeline::LogExchange(ex, response.status, "", response.body.size(), "", false);
    }

    if (self->reportDelegate != nullptr)
        pipeline::RunGuarded("report receiver", [&] { self->reportDelegate->OnReportCreated(report); });
    TWNetworkViewerAsset::Add(report);
}

template <class T>
void TWRequestBase<T>::SendFreeJson(std::string requestJson, std::string api, OnRequestComplete done,
                                    std::string_view method) {
    Json object = Json::object();
    if (!requestJson.empty()) {
        if (WithinJsonDepth(requestJson))
            object = Json::parse(requestJson, nullptr, false);
        else
            object = Json(Json::value_t::discarded);
        if (object.is_discarded() || !object.is_object()) {
            plat::Log::Error("[Net] " + api + ": the request text is not a JSON object");
            if (done)
                pipeline::RunGuarded("request completion", [&] {
                    done(false, "the request text is not a JSON object", Protocol::kCodeBadRequest, "null");
                });
            return;
        }
    }
    object[std::string(Protocol::kRandomMember)] = NewRequestRandom();
    RequestComplete<BaseJsonResponseBean> adapter = [done = std::move(done)](bool success, BaseJsonResponseBean reply) {
        if (!done) return;
        std::string data = reply.data.is_null() ? std::string("null")
                                                : reply.data.dump(-1, ' ', false, Json::error_handler_t::replace);
        done(success, reply.msg.value_or(""), reply.code, std::move(data));
    };
    StartRequest<BaseJsonResponseBean>(object, std::move(api), std::move(adapter), std::string(method), 10);
}

} // namespace Tarnwick
