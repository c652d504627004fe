/*
 * Routes Java-style calls to C++ functions registered per class name and brings asynchronous
 * callbacks back to the main thread. DefineClass must come before the calls that use the class;
 * NewObject hands out a small handle, and Call turns it back into the object held in m_objects.
 * Calls are logged in m_calls before the class is looked up, and Guarded turns exceptions into a
 * failed JavaResult. PostFromJavaThread and SendMessageLater use worker threads, which
 * WaitForWorkers joins before the bridge goes away.
 */
#include "platform/vendor/JavaBridge.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/sys/Log.h"

#include <chrono>
#include <exception>

namespace plat {

namespace {

std::unique_ptr<JavaBridge>& Held() {
    static std::unique_ptr<JavaBridge> bridge;
    return bridge;
}

// Thrown inside Guarded for a missing class, method or object.
JavaException NoSuch(const std::string& what) {
    return JavaException("java.lang.NoSuchMethodError: " + what);
}

} // namespace

JavaBridge& JavaBridge::Shared() {
    auto& held = Held();
    if (!held) held = std::make_unique<JavaBridge>();
    return *held;
}

void JavaBridge::ResetShared() {
    auto& held = Held();
    // Joining while the slot is still filled lets a running callback reach this same bridge
    // through Shared, not a new one.
    if (held) held->WaitForWorkers();
    held.reset();
}

JavaBridge::~JavaBridge() {
    WaitForWorkers();
}

// A second definition under the same name replaces the first, also for existing objects, because
// Call looks the class up by name each time.
void JavaBridge::DefineClass(const std::string& name, JavaClassStandIn standIn) {
    m_classes[name] = std::move(standIn);
}

bool JavaBridge::HasClass(const std::string& name) const {
    return m_classes.count(name) != 0;
}

JavaClassStandIn* JavaBridge::FindClass(const std::string& name) {
    auto it = m_classes.find(name);
    return it == m_classes.end() ? nullptr : &it->second;
}

// {"$object": 7} is a handle; a second member, or a text in place of the 7, makes it plain data.
bool JavaBridge::IsHandle(const JavaValue& v) {
    return v.is_object() && v.size() == 1 && v.contains("$object") && v["$object"].is_number_integer();
}

// A thrown exception gives ok false, a null value and a text in error. A body that returns null is
// still ok, so callers must test ok, not the value.
JavaResult JavaBridge::Guarded(const std::function<JavaValue()>& body) {
    JavaResult result;
    try {
        result.value = body();
        result.ok = true;
    } catch (const std::exception& e) {
        result.ok = false;
        result.value = nullptr;
        result.error = e.what();
    } catch (...) {
        result.ok = false;
        result.value = nullptr;
        result.error = "java.lang.Throwable: unknown failure";
    }
    return result;
}

JavaResult JavaBridge::CallStatic(const std::string& className, const std::string& method, const JavaArgs& args) {
    // Recorded first, so a call to an unknown class or method still shows up in CallsOf.
    m_calls.push_back({className, method, args});
    return Guarded([&]() -> JavaValue {
        JavaClassStandIn* c = FindClass(className);
        if (c == nullptr) throw JavaException("java.lang.ClassNotFoundException: " + className);
        auto it = c->statics.find(method);
        if (it == c->statics.end() || !it->second) throw NoSuch(className + "." + method);
        return it->second(args);
    });
}

JavaResult JavaBridge::GetStatic(const std::string& className, const std::string& field) {
    // Field reads share the call log; reading FOO is found there as get:FOO.
    m_calls.push_back({className, "get:" + field, {}});
    return Guarded([&]() -> JavaValue {
        JavaClassStandIn* c = FindClass(className);
        if (c == nullptr) throw JavaException("java.lang.ClassNotFoundException: " + className);
        auto it = c->staticFields.find(field);
        if (it == c->staticFields.end()) throw JavaException("java.lang.NoSuchFieldError: " + className + "." + field);
        return it->second;
    });
}

JavaResult JavaBridge::NewObject(const std::string& className, const JavaArgs& args) {
    m_calls.push_back({className, "<init>", args});
    return Guarded([&]() -> JavaValue {
        JavaClassStandIn* c = FindClass(className);
        if (c == nullptr) throw JavaException("java.lang.ClassNotFoundException: " + className);
        auto data = std::make_shared<JavaObjectData>();
        data->className = className;
        // A class without a constructor is allowed. If the constructor throws, no id is used up
        // for this object and it is not stored.
        if (c->constructor) c->constructor(*data, args);
        const long long id = m_nextObject++;
        m_objects[id] = std::move(data);
        return Handle(id);
    });
}

// The pointer is borrowed: m_objects holds the object, so do not keep the pointer past Release.
JavaObjectData* JavaBridge::Object(const JavaValue& handle) {
    if (!IsHandle(handle)) return nullptr;
    auto it = m_objects.find(handle["$object"].get<long long>());
    return it == m_objects.end() ? nullptr : it->second.get();
}

void JavaBridge::Release(const JavaValue& handle) {
    // Other copies of the handle then find nothing, as NewObject only counts ids upwards.
    if (IsHandle(handle)) m_objects.erase(handle["$object"].get<long long>());
}

JavaResult JavaBridge::Call(const JavaValue& object, const std::string& method, const JavaArgs& args) {
    // Resolved ahead of the log entry to give it the class name; a released handle is logged with
    // an empty one.
    JavaObjectData* self = Object(object);
    m_calls.push_back({self ? self->className : std::string(), method, args});
    return Guarded([&]() -> JavaValue {
        if (self == nullptr) throw JavaException("java.lang.NullPointerException: call of " + method + " on no object");
        JavaClassStandIn* c = FindClass(self->className);
        if (c == nullptr) throw JavaException("java.lang.ClassNotFoundException: " + self->className);
        auto it = c->methods.find(method);
        if (it == c->methods.end() || !it->second) throw NoSuch(self->className + "#" + method);
        // Held by value: the method may define or release objects.
        auto keep = m_objects[object["$object"].get<long long>()];
        return it->second(*keep, args);
    });
}

std::vector<JavaBridge::CallRecord> JavaBridge::CallsOf(const std::string& method, const std::string& className) const {
    std::vector<CallRecord> out;
    for (const auto& c : m_calls)
        if (c.method == method && (className.empty() || c.className == className)) out.push_back(c);
    return out;
}

void JavaBridge::PostFromJavaThread(std::function<void()> fn, int delayMs) {
    // Taken before the thread starts, so the hold already covers the time until the worker gets
    // going.
    auto hold = std::make_shared<ExternalWork>();
    std::lock_guard<std::mutex> guard(m_workersLock);
    m_workers.emplace_back([fn = std::move(fn), delayMs, hold]() mutable {
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        // An exception leaving a std::thread would end the process, so failures stop here and the
        // hold is still released.
        try {
            if (fn) fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("JavaBridge: a Java-thread callback failed: ") + e.what());
        } catch (...) {
            Log::Error("JavaBridge: a Java-thread callback failed");
        }
        // The callback has handed its work over by now; a main-thread action keeps the hold until it runs.
        MainThreadQueue::Enqueue([hold] { hold->Release(); });
    });
}

void JavaBridge::SendMessageLater(const std::string& objectName, const std::string& method, const std::string& text,
                                  int delayMs) {
    PostFromJavaThread(
        [objectName, method, text] {
            MainThreadQueue::Enqueue([objectName, method, text] {
                // Looked up only at delivery, so an object created after the send can still
                // receive the message.
                GameObject* object = GameObject::Find(objectName);
                const auto receivers =
                    object ? object->GetComponents<NativeMessageReceiver>() : std::vector<NativeMessageReceiver*>{};
                if (receivers.empty()) {
                    Log::Warning("JavaBridge: no receiver named " + objectName + " for " + method + "; dropped");
                    return;
                }
                for (auto* receiver : receivers) {
                    // Inside the loop, so a receiver that throws a std::exception does not keep
                    // the message from the others.
                    try {
                        receiver->OnNativeMessage(method, text);
                    } catch (const std::exception& e) {
                        Log::Error("JavaBridge: message " + method + " failed: " + e.what());
                    }
                }
            });
        },
        delayMs);
}

void JavaBridge::WaitForWorkers() {
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> guard(m_workersLock);
        // Joined outside the lock because a running callback may itself call PostFromJavaThread,
        // which needs it; joining under the lock would then deadlock.
        workers.swap(m_workers);
    }
    for (auto& worker : workers)
        if (worker.joinable()) worker.join();
}

} // namespace plat
