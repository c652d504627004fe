#pragma once
// The packer's subcommands: each is a few fixed words ("value decode"), its operands and a function that runs it.

#include <functional>
#include <string>
#include <vector>

namespace pack {

struct Subcommand {
    std::vector<std::string> words; // {"value", "decode"}
    std::string operands;           // "FILE", shown in the usage
    std::string description;
    // Runs with the arguments after the words; answers the exit code.
    std::function<int(const std::vector<std::string>& args)> run;
};

// True when `path` is a folder; otherwise says "tapblast-pack: folder PATH not found" on standard error.
bool FolderFound(const std::string& path);

// The value configuration commands (ValueCommands.cpp).
std::vector<Subcommand> ValueCommands();
// The bundle packing command (BundleCommands.cpp).
std::vector<Subcommand> BundleCommands();
// The level module packing command (LevelCommands.cpp).
std::vector<Subcommand> LevelCommands();

} // namespace pack
