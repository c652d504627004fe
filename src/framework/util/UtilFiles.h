#pragma once
// Util (files, network and folders): a file's text and digest, whether there is a network, and the folders a
// script runtime would ask for. Main thread only.

#include <optional>
#include <string>

namespace game::Util {

// A file's whole text; nullopt, with one log line, when it cannot be read.
std::optional<std::string> GetFileText(const std::string& path);
// The MD5 of a file's bytes; nullopt with "md5file() fail, error:" logged when it cannot be read.
std::optional<std::string> md5file(const std::string& path);

// Whether the device has a network at all; whether it has one over a local area network (here the same
// answer: the platform has no mobile data).
bool NetAvailable();
bool IsWifi();

// ---- Paths of a script runtime. The game has no script runtime: these answer the persistent data folder
// and the packaged assets folder, and the checks pass, so a tool that calls them finds the game's folders.
// The persistent data folder with a trailing "/".
std::string DataPath();
// "file://" followed by DataPath().
std::string GetRelativePath();
// The packaged assets folder with a trailing "/".
std::string AppContentPath();
// Nothing to unpack or check: true.
bool CheckRuntimeFile();
bool CheckEnvironment();

} // namespace game::Util
