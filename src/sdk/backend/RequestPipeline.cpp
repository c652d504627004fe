#include "sdk/backend/RequestPipeline.h"

#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "sdk/backend/AccountToken.h"
#include "sdk/backend/ProtocolConstants.h"
#include "sdk/backend/RequestRandom.h"
#include "sdk/backend/StringCategory.h"
#include "sdk/backend/UtilsTime.h"
#include "sdk/backend/ports/AttributionPort.h"
#include "sdk/backend/ports/DeviceInfoPort.h"

#include <array>
#include <exception>

namespace Tarnwick {

namespace {

long g_timeoutOverrideMs = 0;
bool g_logBodies = false;

// Header values come partly from outside (attribution channel, version text): no line breaks may pass.
std::string HeaderSafe(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value)
        if (c != '\r' && c != '\n' && c != '\0') out.push_back(c);
    return out;
}

void SetHeader(std::vector<std::pair<std::string, std::string>>& headers, std::string_view name,
               std::string_view value) {
    for (auto& [n, v] : headers) {
        if (n == name) {
            v = HeaderSafe(value);
            return;
        }
    }
    headers.emplace_back(HeaderSafe(name), HeaderSafe(value));
}

const std::string* FindHeader(const std::vector<std::pair<std::string, std::string>>& headers, std::string_view name) {
    for (const auto& [n, v] : headers)
        if (n == name) return &v;
    return nullptr;
}

bool Contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

constexpr std::array<std::string_view, 3> kRecordTokenExempt = {
    Protocol::kPathStrategy, Protocol::kPathAntiCheatCollect, Protocol::kPathMsgPull};

// Members whose values neither the debug log nor the stored quality rows ever show: tokens, device and account ids.
constexpr std::array<std::string_view, 21> kSecretMembers = {
    "access_token", "accesstoken",    "token",    "uk",     "google_id", "oaid",    "bid",
    "android_id",   "imei",           "idfa",     "idfv",   "gfbtoken",  "afId",    "shoukuanzhanghao",
    "shoukuanren",  "gerenshibiehao", "yaoqinma", "taskId", "userAgent", "longUrl", "logs"};

void Redact(Json& j) {
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            bool secret = false;
            for (auto name : kSecretMembers) secret = secret || key == name;
            if (secret && !value.is_null())
                value = "***";
            else
                Redact(value);
        }
    } else if (j.is_array()) {
        for (auto& element : j) Redact(element);
    }
}

} // namespace

long RequestSettings::TimeoutOverrideMs() {
    return g_timeoutOverrideMs;
}
void RequestSettings::SetTimeoutOverrideMs(long ms) {
    g_timeoutOverrideMs = ms;
}
bool RequestSettings::LogBodies() {
    return g_logBodies;
}
void RequestSettings::SetLogBodies(bool on) {
    g_logBodies = on;
}
void RequestSettings::Reset() {
    g_timeoutOverrideMs = 0;
    g_logBodies = false;
}

namespace pipeline {

std::string QueryText(const Json& members) {
    std::string param;
    if (!members.is_object()) return param;
    for (const auto& [name, value] : members.items()) {
        param += name;
        param += "=";
        if (value.is_string())
            param += value.get_ref<const std::string&>();
        else if (!value.is_null())
            param += value.dump(-1, ' ', false, Json::error_handler_t::replace);
        param += "&";
    }
    return param;
}

int64_t GetTimeStamp() {
    return Utils::ToMilliseconds(Utils::LocalNow());
}

std::string RedactSecrets(std::string_view text) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return "<" + std::to_string(text.size()) + " bytes, not JSON>";
    Redact(j);
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool Prepare(const RequestInput& in, Exchange& out) {
    const std::string& baseUrl = *in.baseUrl;
    out.api = in.api;
    out.report["url_adress"] = baseUrl + in.api;
    std::string sign;
    std::string api = in.api;
    auto& http = out.http;
    http.method = in.method;

    if (in.members != nullptr) {
        const std::string json = in.members->dump(-1, ' ', false, Json::error_handler_t::replace);
        out.report[std::string(TWNetworkViewerAsset::NW_KEY_REQUEST)] = json;
        if (in.method == Protocol::kMethodGet) {
            if (!in.queryable) {
                out.buildError = "GET needs a record whose members are all readable properties";
                return false;
            }
            api += *in.querySeparator;
            const std::string param = QueryText(*in.members);
            sign = StringCategory::MD5(param);
            const std::string encrypted = in.cipher->Encrypt(param);
            if (!param.empty() && encrypted.empty()) {
                out.buildError = "the query could not be encrypted";
                return false;
            }
            http.url = baseUrl + api + StringCategory::PercentEncode(StringCategory::URLSafe(encrypted));
        } else {
            http.url = baseUrl + api;
            sign = StringCategory::MD5(json);
            http.body = in.cipher->Encrypt(json);
            if (!json.empty() && http.body.empty()) {
                out.buildError = "the body could not be encrypted";
                return false;
            }
        }
    } else {
        http.url = baseUrl + api;
    }

    auto& headers = http.headers;
    for (const auto& [name, value] : *in.defaultHeaders) SetHeader(headers, name, value);
    const std::string* auth = FindHeader(headers, Protocol::kHeaderAuthorization);
    if (auth == nullptr || auth->empty()) SetHeader(headers, Protocol::kHeaderAuthorization, *in.fallbackToken);

    auto* attribution = Attribution::Get();
    SetHeader(headers, Protocol::kHeaderChannel, attribution ? attribution->GetConversionData().channel : "");
    auto* device = DeviceInfo::Get();
    SetHeader(headers, Protocol::kHeaderVersionName, device ? device->VersionName() : "");
    SetHeader(headers, Protocol::kHeaderPlatform, *in.platformHeaderValue);
    const int nonceDraw = plat::Random::Shared().Stream("sdk").Range(0, 999999);
    const std::string nonce =
        StringCategory::MD5((device ? device->DeviceUniqueIdentifier() : std::string()) + std::to_string(nonceDraw));
    SetHeader(headers, Protocol::kHeaderNonce, nonce);
    SetHeader(headers, Protocol::kHeaderSign, sign);
    bool exempt = false;
    if (in.jsonRoutine)
        exempt = Contains(in.api, Protocol::kJsonTokenExemptFragment);
    else
        for (auto fragment : kRecordTokenExempt) exempt = exempt || Contains(in.api, fragment);
    if (!exempt) SetHeader(headers, Protocol::kHeaderAccessToken, AccountToken::Get());

    out.report[std::string(Protocol::kReportNonce)] = nonce;

    const long overrideMs = RequestSettings::TimeoutOverrideMs();
    http.timeoutMs = overrideMs > 0 ? overrideMs : static_cast<long>(in.timeoutSeconds) * 1000L;
    out.startTime = GetTimeStamp();
    return true;
}

void LogExchange(const Exchange& ex, long status, std::string_view transportError, size_t replyBytes,
                 std::string_view plainReply, bool failed) {
    std::string line = "[Net] " + ex.http.method + " " + ex.api + " -> ";
    line += status > 0 ? std::to_string(status) : std::string("no reply");
    if (!transportError.empty()) line += " (" + std::string(transportError) + ")";
    line += ", sent " + std::to_string(ex.http.body.size()) + " B, received " + std::to_string(replyBytes) + " B";
    if (failed)
        plat::Log::Warning(line);
    else
        plat::Log::Info(line);
    if (RequestSettings::LogBodies()) {
        auto it = ex.report.find(std::string(TWNetworkViewerAsset::NW_KEY_REQUEST));
        if (it != ex.report.end()) plat::Log::Info("[Net] request " + RedactSecrets(it->second));
        if (!plainReply.empty()) plat::Log::Info("[Net] reply " + RedactSecrets(plainReply));
    }
}

void RunGuarded(const char* what, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        plat::Log::Exception(std::string("[Net] ") + what + " threw: " + e.what());
    } catch (...) {
        plat::Log::Exception(std::string("[Net] ") + what + " threw");
    }
}

} // namespace pipeline

namespace {
thread_local plat::RandomSource* t_requestRandom = nullptr;
}

std::string NewRequestRandom() {
    plat::RandomSource& source = t_requestRandom ? *t_requestRandom : plat::Random::Shared().Stream("sdk");
    return std::to_string(source.Range(0, 999999));
}

ScopedRequestRandom::ScopedRequestRandom(plat::RandomSource& source) : m_previous(t_requestRandom) {
    t_requestRandom = &source;
}

ScopedRequestRandom::~ScopedRequestRandom() {
    t_requestRandom = m_previous;
}

} // namespace Tarnwick
