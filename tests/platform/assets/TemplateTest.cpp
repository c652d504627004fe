// Templates: the shape check, the copy into the scene, the registry of component types, and the order in which
// a copy's references are resolved and its behaviours wake.

#include "platform/assets/Template.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Template;

namespace {

// Records what it saw when it woke: its authored value and whether its reference was already resolved.
class Probe final : public plat::Behaviour {
public:
    std::string label;
    plat::Ref<plat::Object> target;
    std::string seenLabel;
    bool targetSeenAtAwake = false;
    bool woke = false;
    // Copies the values at the moment of waking. Looking at label and target after Instantiate
    // would not tell whether they were set before Awake or after it.
    void Awake() override {
        woke = true;
        seenLabel = label;
        targetSeenAtAwake = static_cast<bool>(target);
    }
};

// Teaches the registry to read a Probe. The label is set at once, and is empty when not authored;
// the target waits in a deferred step, because the node it names may not have been built when this
// reader runs.
void RegisterProbe() {
    plat::ComponentRegistry::Register<Probe>("Probe",
                                             [](Probe& p, const plat::Json& props, plat::TemplateContext& ctx) {
                                                 p.label = props.value("label", std::string());
                                                 if (props.contains("target")) {
                                                     // The deferred step runs after this reader has
                                                     // returned, so it holds its own copy of the JSON and
                                                     // a Ref to the probe. The context is captured by
                                                     // reference and must therefore live until the
                                                     // deferred steps have run.
                                                     const plat::Json ref = props["target"];
                                                     plat::Ref<Probe> self(&p);
                                                     ctx.Defer([self, ref, &ctx] { self->target = ctx.Resolve(ref); });
                                                 }
                                             });
}

// Uses EXPECT_NE because a fatal assertion needs a function that returns void; the parser's
// message is recorded with the failure.
std::shared_ptr<Template> Parse(const std::string& json) {
    std::string error;
    auto t = Template::Parse("Assets/GameRes/UIPrefabs/Sample.prefab", json, error);
    EXPECT_NE(t, nullptr) << error;
    return t;
}

class TemplateTest : public ::testing::Test {
protected:
    // The engine is cleared first, so a test does not start with objects of an earlier one, and
    // the Probe reader is in place before any template is copied.
    void SetUp() override {
        plat::Engine::Reset();
        plat::ComponentRegistry::AddInstaller(&RegisterProbe);
    }
    void TearDown() override { plat::Engine::Reset(); }
};

// Five nodes: Sample, Body, Button, Hidden and Ghost. Reference paths start at the template's
// root, not at the node that holds them: the Probe on Button says "Body" and means its own parent.
// The root's target points down to a nested node, so it can only be resolved once that node
// exists. Ghost names an unknown type twice to test how often it is reported.
const char* kSample = R"({
  "name": "Sample", "tag": "Popup",
  "components": [{"type": "Transform", "localPosition": [10, 20, 0], "localScale": [2, 2, 1]},
                 {"type": "Probe", "label": "root", "target": {"path": "Body/Button", "component": "Probe"}}],
  "children": [
    {"name": "Body", "children": [
      {"name": "Button", "components": [{"type": "Probe", "label": "button", "target": "Body"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Probe", "label": "hidden"}]}
    ]},
    {"name": "Ghost", "components": [{"type": "NoSuchThing"}, {"type": "NoSuchThing"}]}
  ]
})";

} // namespace

TEST_F(TemplateTest, ACopyHasTheAuthoredTreeUnderItsParentWithItsLocalLayout) {
    auto t = Parse(kSample);
    GameObject* parent = GameObject::Create("Canvas");
    // The offset separates the two ways of attaching a child: had the copy kept its world
    // position, its local one would become (-90, -80, 0) instead of (10, 20, 0).
    parent->transform()->SetLocalPosition({100, 100, 0});
    GameObject* copy = t->Instantiate(parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Sample(Clone)");
    EXPECT_EQ(copy->tag(), "Popup");
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->localPosition(), plat::Vector3(10, 20, 0)); // local, not world, kept
    EXPECT_EQ(copy->transform()->localScale(), plat::Vector3(2, 2, 1));
    ASSERT_NE(copy->transform()->Find("Body/Button"), nullptr);
    // Find has to reach inactive nodes too, or this lookup would give nothing to ask.
    GameObject* hidden = copy->transform()->Find("Body/Hidden")->gameObject();
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(copy->activeInHierarchy());
    // The count takes in the root, the inactive Hidden and Ghost with its unknown components.
    EXPECT_EQ(t->nodeCount(), 5);
}

TEST_F(TemplateTest, BehavioursWakeWithTheirPropertiesAndReferencesInPlace) {
    auto t = Parse(kSample);
    GameObject* copy = t->Instantiate();
    auto* root = copy->GetComponent<Probe>();
    auto* button = copy->transform()->Find("Body/Button")->gameObject()->GetComponent<Probe>();
    auto* hidden = copy->transform()->Find("Body/Hidden")->gameObject()->GetComponent<Probe>();
    ASSERT_TRUE(root && button && hidden);
    EXPECT_TRUE(root->woke);
    EXPECT_EQ(root->seenLabel, "root");
    EXPECT_TRUE(root->targetSeenAtAwake);
    // A reference with "path" and "component" resolves to the component on that node, here the
    // button's Probe; a bare string, as in the next check, resolves to the game object itself.
    EXPECT_EQ(root->target.Get(), button);
    EXPECT_EQ(button->target.Get(), copy->transform()->Find("Body")->gameObject());
    EXPECT_FALSE(hidden->woke) << "an inactive node's behaviours sleep until it is shown";
}

TEST_F(TemplateTest, CopiesAreIndependentAndUnknownTypesAreReportedOnce) {
    auto t = Parse(kSample);
    // Capturing must begin before the first copy, as the unknown type is reported while copying.
    testing_support::LogCapture log;
    GameObject* a = t->Instantiate();
    // Ghost lists the type twice, so one report per use would give 2. Other tests copy the same
    // text, so in a shared process the memory of what was reported must not carry over from them.
    EXPECT_EQ(log.Count("unknown component type 'NoSuchThing'"), 1);
    GameObject* b = t->Instantiate();
    ASSERT_NE(a, b);
    // Changes the first copy after both exist; the second keeping "root" shows that they do not
    // share component state.
    a->GetComponent<Probe>()->label = "changed";
    EXPECT_EQ(b->GetComponent<Probe>()->label, "root");
    EXPECT_EQ(b->GetComponent<Probe>()->target.Get(),
              b->transform()->Find("Body/Button")->gameObject()->GetComponent<Probe>())
        << "each copy's references point into that copy";
}

TEST_F(TemplateTest, ReferencesToMissingNodesAreReportedAndLeftEmpty) {
    auto t = Parse(R"({"name": "R", "components": [{"type": "Probe", "target": {"path": "Nope", "component": "Probe"}}],
                      "children": [{"name": "Child", "components": [{"type": "Probe", "target":
                                    {"path": "..", "component": "Probe"}}]}]})");
    testing_support::LogCapture log;
    GameObject* copy = t->Instantiate();
    // A reference that cannot be resolved does not stop the copy: the component is there, with an
    // empty target and a line in the log.
    EXPECT_FALSE(copy->GetComponent<Probe>()->target);
    EXPECT_TRUE(log.Contains("missing node 'Nope'"));
}

TEST_F(TemplateTest, ABadlyShapedDocumentIsRefused) {
    struct Case {
        const char* json;
        const char* errorFragment;
    };
    // Each text breaks one rule, and the error has to say which. For a nested node it also gives
    // the path of names from the root, as in "/a/b" for the child b of a. A name of the wrong
    // type, such as 5, counts as no name.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "not an object"},
        {R"({"children": []})", "no \"name\""},
        {R"({"name": 5})", "no \"name\""},
        {R"({"name": "a", "children": {}})", "\"children\" is not an array"},
        {R"({"name": "a", "components": [{"kind": "Image"}]})", "no \"type\""},
        {R"({"name": "a", "children": [{"name": "b", "active": "yes"}]})", "/a/b: \"active\""},
        {R"({"name": "a", "tag": 3})", "\"tag\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Template::Parse("t", c.json, error), nullptr) << c.json;
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << c.json << ": " << error;
    }
    // Each pass wraps the text in one more parent, so the result is kMaxDepth + 3 nodes deep, past
    // the limit whether the root counts as level 0 or 1.
    std::string deep = R"({"name": "n"})";
    for (int i = 0; i < Template::kMaxDepth + 2; ++i) deep = R"({"name": "n", "children": [)" + deep + "]}";
    std::string error;
    EXPECT_EQ(Template::Parse("t", deep, error), nullptr);
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
}

// The Transform is well formed and the Animator is not: its controller's only clip has a length
// and no name. The damage must stay within that one component, so the copy is still made and the
// position still applies.
TEST_F(TemplateTest, AWronglyShapedPropertyKeepsTheComponentAtItsDefaults) {
    auto t = Parse(R"({"name": "R", "components": [{"type": "Transform", "localPosition": [1, 2, 3]},
                                                   {"type": "Animator", "controller": {"clips": [{"length": 1}]}}]})");
    testing_support::LogCapture log;
    GameObject* copy = t->Instantiate();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->localPosition(), plat::Vector3(1, 2, 3));
    ASSERT_NE(copy->GetComponent<plat::Animator>(), nullptr);
    // The log names the node as the copy is called, with its "(Clone)" ending, so the object has
    // its final name before its components are read.
    EXPECT_TRUE(log.Contains("Animator on 'R(Clone)'"));
}

TEST_F(TemplateTest, AnAnimatorControllerIsBuiltOnceAndSharedByEveryCopy) {
    auto t = Parse(R"({"name": "Popup", "components": [{"type": "Animator", "controller": {
        "clips": [{"name": "close", "length": 0.5, "events": [{"time": 0.5, "functionName": "OnEvent",
                                                                 "stringParameter": "close"}]}],
        "states": [{"name": "Idle"}, {"name": "Close", "clip": "close"}],
        "parameters": [{"name": "shut", "type": "trigger"}],
        "transitions": [{"from": "Idle", "to": "Close", "conditions": [{"mode": "if", "parameter": "shut"}]}],
        "defaultState": "Idle"}}]})");
    auto* a = t->Instantiate()->GetComponent<plat::Animator>();
    auto* b = t->Instantiate()->GetComponent<plat::Animator>();
    // The controller is checked for null first; otherwise two copies without any controller would
    // pass the equality below.
    ASSERT_TRUE(a && b && a->controller());
    // Compares pointers, not contents. As the controller is shared, a change made to it through
    // one copy would show in the other.
    EXPECT_EQ(a->controller(), b->controller());
    // The lookups go through the shared controller by authored name. The clip's event sits at 0.5,
    // exactly its length, so an event at the very end must be kept.
    const auto* clip = a->controller()->FindClip("close");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    ASSERT_EQ(clip->events.size(), 1u);
    EXPECT_EQ(clip->events[0].stringParameter, "close");
    EXPECT_NE(a->controller()->FindState("Close"), nullptr);
    EXPECT_NE(a->controller()->FindParameter("shut"), nullptr);
}
