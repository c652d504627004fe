// tapblast-pack: packs the game's content and converts value configuration texts for content authors.

#include "pack/PackCommands.h"

#include <cstdio>

namespace {

std::vector<pack::Subcommand> Table() {
    std::vector<pack::Subcommand> table;
    for (auto& c : pack::ValueCommands()) table.push_back(std::move(c));
    for (auto& c : pack::BundleCommands()) table.push_back(std::move(c));
    for (auto& c : pack::LevelCommands()) table.push_back(std::move(c));
    return table;
}

void Usage(const std::vector<pack::Subcommand>& table) {
    std::fprintf(stderr, "usage: tapblast-pack COMMAND\n\ncommands:\n");
    for (const auto& c : table) {
        std::string line;
        for (const auto& w : c.words) line += w + " ";
        line += c.operands;
        std::fprintf(stderr, "  %-28s %s\n", line.c_str(), c.description.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto table = Table();
    for (const auto& c : table) {
        if (args.size() < c.words.size()) continue;
        bool match = true;
        for (size_t i = 0; i < c.words.size() && match; ++i) match = args[i] == c.words[i];
        if (!match) continue;
        try {
            return c.run(std::vector<std::string>(args.begin() + static_cast<long>(c.words.size()), args.end()));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tapblast-pack: %s\n", e.what());
            return 1;
        }
    }
    Usage(table);
    return 2;
}
