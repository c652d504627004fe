// tapblast-pack: packs the game's content and converts value configuration texts for content authors.
// Exit status: 0 done, 1 the work failed (a file not found, malformed or not written), 2 for a command line that
// cannot be run (no or unknown command, the wrong number of operands).

#include "pack/PackCommands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace pack {

bool FolderFound(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    std::fprintf(stderr, "tapblast-pack: folder %s not found\n", path.c_str());
    return false;
}

} // namespace pack

namespace {

std::vector<pack::Subcommand> Table() {
    std::vector<pack::Subcommand> table;
    for (auto& c : pack::ValueCommands()) table.push_back(std::move(c));
    for (auto& c : pack::BundleCommands()) table.push_back(std::move(c));
    for (auto& c : pack::LevelCommands()) table.push_back(std::move(c));
    return table;
}

// "value decode FILE": the command's words and operands.
std::string Synopsis(const pack::Subcommand& c) {
    std::string line;
    for (const auto& w : c.words) line += w + " ";
    return line + c.operands;
}

void Usage(const std::vector<pack::Subcommand>& table, std::FILE* to) {
    std::fprintf(to, "usage: tapblast-pack COMMAND\n\ncommands:\n");
    for (const auto& c : table) std::fprintf(to, "  %-28s %s\n", Synopsis(c).c_str(), c.description.c_str());
}

size_t OperandCount(const pack::Subcommand& c) {
    std::istringstream words(c.operands);
    size_t n = 0;
    for (std::string w; words >> w;) ++n;
    return n;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto table = Table();
    const auto asksHelp = [](const std::string& a) { return a == "--help" || a == "-h"; };
    if ((!args.empty() && args[0] == "help") || std::any_of(args.begin(), args.end(), asksHelp)) {
        Usage(table, stdout);
        return 0;
    }
    for (const auto& c : table) {
        if (args.size() < c.words.size()) continue;
        bool match = true;
        for (size_t i = 0; i < c.words.size() && match; ++i) match = args[i] == c.words[i];
        if (!match) continue;
        if (args.size() - c.words.size() != OperandCount(c)) {
            const bool few = args.size() - c.words.size() < OperandCount(c);
            std::fprintf(stderr, "tapblast-pack: %s operand%s; usage: tapblast-pack %s\n",
                         few ? "missing" : "unexpected", few ? "" : "s", Synopsis(c).c_str());
            return 2;
        }
        try {
            return c.run(std::vector<std::string>(args.begin() + static_cast<long>(c.words.size()), args.end()));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tapblast-pack: %s\n", e.what());
            return 1;
        }
    }
    // A command's first word alone ("value") names what is missing: the word after it and its operands.
    if (!args.empty()) {
        std::string choices;
        for (const auto& c : table)
            if (c.words.size() > args.size() && std::equal(args.begin(), args.end(), c.words.begin()))
                choices += std::string(choices.empty() ? "" : " | ") + Synopsis(c);
        if (!choices.empty()) {
            std::fprintf(stderr, "tapblast-pack: missing operand after '%s': %s\n", args.back().c_str(),
                         choices.c_str());
            return 2;
        }
    }
    if (!args.empty()) std::fprintf(stderr, "tapblast-pack: unknown command '%s'\n", args[0].c_str());
    Usage(table, stderr);
    return 2;
}
