// "value decode FILE" prints a value configuration text as pretty JSON; "value encode FILE" turns JSON back
// into a text after checking that it is a usable configuration; "value build BASE MODULES" adds the module
// files of a folder (NAME.json) to a base configuration and prints its text.

#include "pack/PackCommands.h"

#include "rewards/ConfigMgr.h"
#include "rewards/ValueConfigText.h"

#include "platform/sys/Files.h"

#include <cstdio>

namespace pack {

namespace {

constexpr size_t kMaxInput = 64u * 1024u * 1024u;

bool ReadInput(const std::vector<std::string>& args, std::string& bytes) {
    if (args.size() != 1) {
        std::fprintf(stderr, "tapblast-pack: expected one FILE\n");
        return false;
    }
    if (!plat::FileExists(args[0])) {
        std::fprintf(stderr, "tapblast-pack: %s not found\n", args[0].c_str());
        return false;
    }
    auto read = plat::ReadFile(args[0], kMaxInput);
    if (!read) {
        std::fprintf(stderr, "tapblast-pack: cannot read %s\n", args[0].c_str());
        return false;
    }
    bytes = std::move(*read);
    return true;
}

int Decode(const std::vector<std::string>& args) {
    std::string text;
    if (!ReadInput(args, text)) return 1;
    std::string error;
    const auto json = Oriel::ValueConfigText::Decode(text, &error);
    if (!json) {
        std::fprintf(stderr, "tapblast-pack: %s: %s\n", args[0].c_str(), error.c_str());
        return 1;
    }
    std::fprintf(stdout, "%s\n", json->dump(2).c_str());
    if (!Oriel::ConfigMgr::Read(*json, &error)) {
        std::fprintf(stderr, "tapblast-pack: warning: %s is not a usable value configuration: %s\n", args[0].c_str(),
                     error.c_str());
    }
    return 0;
}

// Reads the JSON document in `path` (member order kept).
bool ReadJson(const std::string& path, nlohmann::ordered_json& json) {
    std::string bytes;
    if (!ReadInput({path}, bytes)) return false;
    json = nlohmann::ordered_json::parse(bytes, nullptr, false);
    if (json.is_discarded()) {
        std::fprintf(stderr, "tapblast-pack: %s is not JSON\n", path.c_str());
        return false;
    }
    return true;
}

// Prints the text of `json`, read from `path`, once it passes as a usable configuration.
int PrintText(const nlohmann::ordered_json& json, const std::string& path) {
    std::string error;
    const auto text = Oriel::ValueConfigText::Encode(json, &error);
    if (!text) {
        std::fprintf(stderr, "tapblast-pack: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::fprintf(stdout, "%s\n", text->c_str());
    return 0;
}

int Encode(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "tapblast-pack: expected one FILE\n");
        return 1;
    }
    nlohmann::ordered_json json;
    if (!ReadJson(args[0], json)) return 1;
    return PrintText(json, args[0]);
}

int Build(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "tapblast-pack: expected BASE and MODULES\n");
        return 1;
    }
    nlohmann::ordered_json json;
    if (!ReadJson(args[0], json)) return 1;
    std::string error;
    if (!Oriel::ValueConfigText::AddModuleFiles(json, args[1], &error)) {
        std::fprintf(stderr, "tapblast-pack: %s\n", error.c_str());
        return 1;
    }
    return PrintText(json, args[0]);
}

} // namespace

std::vector<Subcommand> ValueCommands() {
    return {
        {{"value", "decode"}, "FILE", "print a value configuration text as pretty JSON", Decode},
        {{"value", "encode"}, "FILE", "turn value configuration JSON into a text", Encode},
        {{"value", "build"}, "BASE MODULES", "add MODULES/NAME.json files to BASE and print the text", Build},
    };
}

} // namespace pack
