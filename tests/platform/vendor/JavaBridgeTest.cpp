// The simulated Java bridge: calls by name, objects as values, failures as results, messages by object name.

#include "platform/vendor/JavaBridge.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sys/Log.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

class Receiver final : public NativeMessageReceiver {
public:
    void OnNativeMessage(const std::string& method, const std::string& text) override {
        got.push_back(method + ":" + text);
    }
    std::vector<std::string> got;
};

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        JavaBridge::ResetShared();
        JavaClassStandIn helper;
        helper.statics["getOperator"] = [](const JavaArgs&) { return JavaValue("T1"); };
        helper.statics["sum"] = [](const JavaArgs& a) { return JavaValue(a.at(0).get<int>() + a.at(1).get<int>()); };
        helper.statics["fail"] = [](const JavaArgs&) -> JavaValue { throw JavaException("java.io.IOException: no"); };
        helper.staticFields["ACTION"] = "act";
        helper.methods["put"] = [](JavaObjectData& self, const JavaArgs& a) {
            self.fields[a.at(0).get<std::string>()] = a.at(1);
            return JavaValue();
        };
        helper.constructor = [](JavaObjectData& self, const JavaArgs& a) { self.fields["made"] = a.size(); };
        JavaBridge::Shared().DefineClass("com.test.Helper", std::move(helper));
    }
    void TearDown() override { JavaBridge::ResetShared(); }
};

} // namespace

TEST_F(JavaBridgeTest, AnswersByNameAndReportsEveryFailureAsAResult) {
    auto& bridge = JavaBridge::Shared();
    struct Case {
        std::function<JavaResult()> call;
        bool ok;
        JavaValue value;
        const char* errorPart;
    };
    const Case cases[] = {
        {[&] { return bridge.CallStatic("com.test.Helper", "getOperator"); }, true, "T1", ""},
        {[&] { return bridge.CallStatic("com.test.Helper", "sum", {2, 3}); }, true, 5, ""},
        {[&] { return bridge.GetStatic("com.test.Helper", "ACTION"); }, true, "act", ""},
        {[&] { return bridge.CallStatic("com.test.Helper", "fail"); }, false, nullptr, "IOException"},
        {[&] { return bridge.CallStatic("com.test.Helper", "sum", {2}); }, false, nullptr, ""}, // out of range
        {[&] { return bridge.CallStatic("com.test.Helper", "nope"); }, false, nullptr, "NoSuchMethod"},
        {[&] { return bridge.CallStatic("com.test.Missing", "x"); }, false, nullptr, "ClassNotFound"},
        {[&] { return bridge.GetStatic("com.test.Helper", "NOPE"); }, false, nullptr, "NoSuchField"},
        {[&] { return bridge.Call(JavaBridge::Handle(99), "put"); }, false, nullptr, "NullPointer"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const JavaResult r = cases[i].call();
        EXPECT_EQ(r.ok, cases[i].ok) << i;
        EXPECT_EQ(r.value, cases[i].value) << i;
        EXPECT_NE(r.error.find(cases[i].errorPart), std::string::npos) << i << " " << r.error;
    }
    EXPECT_EQ(bridge.CallsOf("sum", "com.test.Helper").size(), 2u);
}

TEST_F(JavaBridgeTest, ObjectsTravelAsHandlesAndFailAfterRelease) {
    auto& bridge = JavaBridge::Shared();
    const JavaResult made = bridge.NewObject("com.test.Helper", {1, 2});
    ASSERT_TRUE(made.ok);
    ASSERT_TRUE(JavaBridge::IsHandle(made.value));
    EXPECT_TRUE(bridge.Call(made.value, "put", {"k", "v"}).ok);
    ASSERT_NE(bridge.Object(made.value), nullptr);
    EXPECT_EQ(bridge.Object(made.value)->fields["made"], 2);
    EXPECT_EQ(bridge.Object(made.value)->fields["k"], "v");
    bridge.Release(made.value);
    EXPECT_FALSE(bridge.Call(made.value, "put", {"k", "v"}).ok);
}

TEST_F(JavaBridgeTest, MessagesReachTheNamedObjectOnTheMainThreadInALaterFrame) {
    Engine engine;
    GameObject* object = GameObject::Create("Receiver");
    auto* receiver = object->AddComponent<Receiver>();
    JavaBridge::Shared().SendMessageLater("Receiver", "UniqueIdBack", "abc");
    JavaBridge::Shared().SendMessageLater("Nobody", "UniqueIdBack", "lost");
    EXPECT_TRUE(receiver->got.empty());
    JavaBridge::Shared().WaitForWorkers();
    engine.Tick();
    EXPECT_EQ(receiver->got, std::vector<std::string>{"UniqueIdBack:abc"});
}
