#pragma once
// A simulated Java bridge: the game's way to the Android side (device helper, native dialogs, ad adapters). Java
// classes are stand-ins of our own, registered by name, that answer static calls, static fields, constructors and
// instance calls by name. Nothing ever throws out of the bridge: a stand-in that throws, an unknown class or
// method, or a call on a released object comes back as a failed JavaResult carrying the Java-style message.
//
// How to use it
//   - Define a stand-in:   JavaClassStandIn c; c.statics["getOperator"] = [](const JavaArgs&) { return "T1"; };
//                          JavaBridge::Shared().DefineClass("com.example.Helper", std::move(c));
//   - Call it:             auto r = JavaBridge::Shared().CallStatic("com.example.Helper", "getOperator");
//                          if (r.ok) use(r.value); else log(r.error);
//   - Objects:             auto o = bridge.NewObject("android.content.Intent"); bridge.Call(o.value, "setType", {"t"});
//                          an object travels as a JavaValue ({"$object": id}), so it can be an argument or an answer.
//   - Answers that the Java side delivers later: PostFromJavaThread(fn, delayMs) runs fn on a worker thread (as a
//     Java callback thread would); fn must hand its work to the main thread itself (plat::MainThreadQueue).
//     SendMessageLater(object, method, text, delayMs) is the engine-message road: the text reaches the
//     NativeMessageReceiver components of the scene object of that name on the main thread, in a later frame.
//   - Every call is kept in calls() (class, method, arguments) for tests and diagnostics.
//   - The simulated Android side of this game (device helper, dialogs, ad-help helper, intents) is installed by
//     AndroidSim (AndroidSim.h) from its settings.
// Main thread only, except the worker threads and PostFromJavaThread.
//
// Sections: 1. Values and results  2. Stand-in classes  3. Message receivers  4. The bridge

#include "platform/engine/Behaviour.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace plat {

// ---- 1. Values and results ------------------------------------------------------------------------------------

// A Java value: null, a flag, a number, a text, a list, or an object handle {"$object": id}.
using JavaValue = nlohmann::json;
using JavaArgs = std::vector<JavaValue>;

struct JavaResult {
    bool ok = false;
    JavaValue value;   // the answer (null for void methods)
    std::string error; // the Java side's failure message when !ok
};

// The failure a stand-in throws to look like a Java exception (any std::exception does as well).
struct JavaException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- 2. Stand-in classes --------------------------------------------------------------------------------------

class JavaBridge;

// The state of one Java object: its class and its fields.
struct JavaObjectData {
    std::string className;
    nlohmann::json fields = nlohmann::json::object();
};

struct JavaClassStandIn {
    using StaticMethod = std::function<JavaValue(const JavaArgs& args)>;
    using InstanceMethod = std::function<JavaValue(JavaObjectData& self, const JavaArgs& args)>;
    using Constructor = std::function<void(JavaObjectData& self, const JavaArgs& args)>;

    std::map<std::string, StaticMethod> statics;
    std::map<std::string, JavaValue> staticFields;
    std::map<std::string, InstanceMethod> methods;
    Constructor constructor; // may be empty: a plain object without fields
};

// ---- 3. Message receivers -------------------------------------------------------------------------------------

// A component that takes engine messages sent by name from the Android side.
class NativeMessageReceiver : public Behaviour {
public:
    virtual void OnNativeMessage(const std::string& method, const std::string& text) = 0;
};

// ---- 4. The bridge --------------------------------------------------------------------------------------------

class JavaBridge {
public:
    struct CallRecord {
        std::string className;
        std::string method; // "<init>" for a constructor, "get:" + name for a static field
        JavaArgs args;
    };

    static JavaBridge& Shared();
    // Waits for the workers and forgets every class, object and call (tests).
    static void ResetShared();

    void DefineClass(const std::string& name, JavaClassStandIn standIn);
    bool HasClass(const std::string& name) const;
    // The stand-in of a class already defined (to change one answer), or nullptr.
    JavaClassStandIn* FindClass(const std::string& name);

    JavaResult CallStatic(const std::string& className, const std::string& method, const JavaArgs& args = {});
    JavaResult GetStatic(const std::string& className, const std::string& field);
    // The answer's value is the new object's handle.
    JavaResult NewObject(const std::string& className, const JavaArgs& args = {});
    JavaResult Call(const JavaValue& object, const std::string& method, const JavaArgs& args = {});
    // The object behind a handle, or nullptr (tests).
    JavaObjectData* Object(const JavaValue& handle);
    // Lets the object go; later calls on its handle fail.
    void Release(const JavaValue& handle);

    // Runs `fn` on a worker thread after `delayMs`; the engine does not fast-forward past it while it waits.
    void PostFromJavaThread(std::function<void()> fn, int delayMs = 0);
    // Delivers (method, text) to the receivers on the scene object named `objectName`, on the main thread, from a
    // worker thread after `delayMs`. A message for an object that is gone is dropped with a log line.
    void SendMessageLater(const std::string& objectName, const std::string& method, const std::string& text,
                          int delayMs = 0);
    // Blocks until every worker has finished (the messages may still wait in the main-thread queue).
    void WaitForWorkers();

    const std::vector<CallRecord>& calls() const { return m_calls; }
    // The calls of one method (of any class when `className` is empty).
    std::vector<CallRecord> CallsOf(const std::string& method, const std::string& className = {}) const;
    void ClearCalls() { m_calls.clear(); }

    static JavaValue Handle(long long id) { return JavaValue{{"$object", id}}; }
    static bool IsHandle(const JavaValue& v);

    ~JavaBridge();

private:
    JavaResult Guarded(const std::function<JavaValue()>& body);

    std::map<std::string, JavaClassStandIn> m_classes;
    std::map<long long, std::shared_ptr<JavaObjectData>> m_objects;
    long long m_nextObject = 1;
    std::vector<CallRecord> m_calls;
    std::mutex m_workersLock;
    std::vector<std::thread> m_workers;
};

} // namespace plat
