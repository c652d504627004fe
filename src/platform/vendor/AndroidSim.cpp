#include "platform/vendor/AndroidSim.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace plat {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

JavaClassStandIn::StaticMethod Failing(const std::string& name) {
    return [name](const JavaArgs&) -> JavaValue { throw JavaException("java.lang.RuntimeException: " + name + " failed"); };
}

// A class whose every listed static method just returns null (the call itself is what matters).
JavaClassStandIn Recorder(std::initializer_list<const char*> statics, const std::vector<std::string>& failing) {
    JavaClassStandIn c;
    for (const char* name : statics)
        c.statics[name] = Contains(failing, name) ? Failing(name) : [](const JavaArgs&) { return JavaValue(); };
    return c;
}

// The environment's locale as Java's Locale.toString writes it: "pt_BR.UTF-8" -> "pt_BR"; Java still uses the
// withdrawn codes of Hebrew, Indonesian and Yiddish ("id_ID" -> "in_ID"); empty for "C" and "POSIX".
std::string EnvironmentLocaleAsJava() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string text(value);
        const size_t cut = text.find_first_of(".@");
        if (cut != std::string::npos) text.resize(cut);
        if (text == "C" || text == "POSIX") return {};
        const size_t end = text.find('_');
        const std::string language = text.substr(0, end);
        for (const auto& [current, old] : {std::pair{"he", "iw"}, std::pair{"id", "in"}, std::pair{"yi", "ji"}}) {
            if (language == current) text.replace(0, language.size(), old);
        }
        return text;
    }
    return {};
}

} // namespace

std::optional<AndroidSimSettings> AndroidSimSettings::FromJson(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<AndroidSimSettings> {
        if (error) *error = why;
        return std::nullopt;
    };
    const auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!j.is_object()) return fail("not a JSON object");
    AndroidSimSettings s;
    if (auto it = j.find("values"); it != j.end()) {
        if (!it->is_object()) return fail("values: not an object");
        s.values = *it;
    }
    if (auto it = j.find("advertisingId"); it != j.end()) {
        if (it->is_null())
            s.advertisingId.reset();
        else if (it->is_string())
            s.advertisingId = it->get<std::string>();
        else
            return fail("advertisingId: neither a text nor null");
    }
    if (auto it = j.find("answerObject"); it != j.end()) {
        if (!it->is_string()) return fail("answerObject: not a text");
        s.answerObject = it->get<std::string>();
    }
    if (auto it = j.find("answerDelayMs"); it != j.end()) {
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 600000)
            return fail("answerDelayMs: not a whole number of milliseconds up to 600000");
        s.answerDelayMs = it->get<int>();
    }
    for (const char* key : {"installedPackages", "failingMethods"}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_array()) return fail(std::string(key) + ": not a list");
        std::vector<std::string> list;
        for (const auto& v : *it) {
            if (!v.is_string()) return fail(std::string(key) + ": an entry is not a text");
            list.push_back(v.get<std::string>());
        }
        (std::string_view(key) == "installedPackages" ? s.installedPackages : s.failingMethods) = std::move(list);
    }
    if (auto it = j.find("locale"); it != j.end()) {
        if (!it->is_string()) return fail("locale: not a text");
        s.locale = it->get<std::string>();
    }
    return s;
}

void InstallAndroidStandIns(const AndroidSimSettings& settings) {
    auto& bridge = JavaBridge::Shared();
    const auto& failing = settings.failingMethods;

    JavaClassStandIn helper;
    static const char* kTexts[] = {"VersionCode",   "getOperator", "getOsVersionCode", "getOsVersionName",
                                   "getMac",        "country",     "androidId",        "userAgent",
                                   "getPhoneScreen", "getNetworkType"};
    static const char* kFlags[] = {"isIpad", "isRoot", "isEmulator", "isVpn", "isNetAgency"};
    for (const char* name : kTexts) {
        const JavaValue v = settings.values.contains(name) ? settings.values[name] : JavaValue("");
        helper.statics[name] = Contains(failing, name) ? Failing(name) : [v](const JavaArgs&) { return v; };
    }
    for (const char* name : kFlags) {
        const JavaValue v = settings.values.contains(name) ? settings.values[name] : JavaValue(false);
        helper.statics[name] = Contains(failing, name) ? Failing(name) : [v](const JavaArgs&) { return v; };
    }
    const auto installed = settings.installedPackages;
    helper.statics["getAppInstall"] = Contains(failing, "getAppInstall")
                                          ? Failing("getAppInstall")
                                          : [installed](const JavaArgs& a) {
                                                return JavaValue(a.size() == 1 && a[0].is_string() &&
                                                                 Contains(installed, a[0].get<std::string>()));
                                            };
    for (const char* toast : {"Toast", "ShowCenterToast"})
        helper.statics[toast] = Contains(failing, toast) ? Failing(toast) : [](const JavaArgs&) { return JavaValue(); };
    const auto answer = settings.advertisingId;
    const std::string object = settings.answerObject;
    const int delay = settings.answerDelayMs;
    helper.statics[std::string(AndroidNames::kRequestAdvertisingId)] =
        Contains(failing, std::string(AndroidNames::kRequestAdvertisingId))
            ? Failing(std::string(AndroidNames::kRequestAdvertisingId))
            : [answer, object, delay](const JavaArgs&) {
                  if (answer)
                      JavaBridge::Shared().SendMessageLater(object, std::string(AndroidNames::kAnswerMessage), *answer,
                                                            delay);
                  return JavaValue();
              };
    bridge.DefineClass(std::string(AndroidNames::kNativeHelper), std::move(helper));

    JavaClassStandIn intent;
    for (const char* c : {"ACTION_SEND", "ACTION_VIEW", "EXTRA_EMAIL", "EXTRA_SUBJECT", "EXTRA_TEXT", "EXTRA_STREAM"})
        intent.staticFields[c] = std::string("android.intent.") + c;
    intent.constructor = [](JavaObjectData& self, const JavaArgs& a) {
        self.fields["extras"] = JavaValue::object();
        if (a.size() >= 1) self.fields["action"] = a[0];
        if (a.size() >= 2) self.fields["data"] = a[1];
    };
    intent.methods["setAction"] = [](JavaObjectData& self, const JavaArgs& a) {
        self.fields["action"] = a.at(0);
        return JavaValue();
    };
    intent.methods["setType"] = [](JavaObjectData& self, const JavaArgs& a) {
        self.fields["type"] = a.at(0);
        return JavaValue();
    };
    intent.methods["putExtra"] = [](JavaObjectData& self, const JavaArgs& a) {
        self.fields["extras"][a.at(0).get<std::string>()] = a.at(1);
        return JavaValue();
    };
    intent.statics["createChooser"] = [](const JavaArgs& a) {
        auto chooser = JavaBridge::Shared().NewObject(std::string(AndroidNames::kIntent), {});
        if (!chooser.ok) throw JavaException(chooser.error);
        JavaBridge::Shared().Object(chooser.value)->fields["target"] = a.at(0);
        JavaBridge::Shared().Object(chooser.value)->fields["title"] = a.at(1);
        return chooser.value;
    };
    bridge.DefineClass(std::string(AndroidNames::kIntent), std::move(intent));

    JavaClassStandIn uri;
    uri.statics["parse"] = [](const JavaArgs& a) {
        auto made = JavaBridge::Shared().NewObject(std::string(AndroidNames::kUri), {});
        if (!made.ok) throw JavaException(made.error);
        JavaBridge::Shared().Object(made.value)->fields["text"] = a.at(0);
        return made.value;
    };
    bridge.DefineClass(std::string(AndroidNames::kUri), std::move(uri));

    JavaClassStandIn activity;
    activity.methods["startActivity"] = [](JavaObjectData& self, const JavaArgs& a) {
        if (!self.fields.contains("started")) self.fields["started"] = JavaValue::array();
        self.fields["started"].push_back(a.at(0));
        return JavaValue();
    };
    bridge.DefineClass(std::string(AndroidNames::kActivity), std::move(activity));
    auto current = bridge.NewObject(std::string(AndroidNames::kActivity), {});
    JavaClassStandIn player;
    player.staticFields["currentActivity"] = current.value;
    bridge.DefineClass(std::string(AndroidNames::kPlayer), std::move(player));

    JavaClassStandIn locale;
    const std::string kDefault(AndroidNames::kLocaleDefault);
    const std::optional<std::string> phoneLocale = settings.locale;
    locale.statics[kDefault] =
        Contains(failing, kDefault) ? Failing(kDefault) : [phoneLocale](const JavaArgs&) {
            auto made = JavaBridge::Shared().NewObject(std::string(AndroidNames::kLocale), {});
            if (!made.ok) throw JavaException(made.error);
            JavaBridge::Shared().Object(made.value)->fields["text"] = phoneLocale.value_or(EnvironmentLocaleAsJava());
            return made.value;
        };
    locale.methods[std::string(AndroidNames::kLocaleText)] = [](JavaObjectData& self, const JavaArgs&) {
        return self.fields.value("text", JavaValue(""));
    };
    bridge.DefineClass(std::string(AndroidNames::kLocale), std::move(locale));

    bridge.DefineClass(std::string(AndroidNames::kProgressDialog), Recorder({"show", "remove"}, failing));
    bridge.DefineClass(std::string(AndroidNames::kTouchDialog), Recorder({"show", "hide", "onPause", "onResume"}, failing));
    bridge.DefineClass(std::string(AndroidNames::kAdHelpHelper), Recorder({"init", "showAdHelp"}, failing));
}

} // namespace plat
