/*
 * Packs a content folder into bundle files in two phases. PackBundles first reads, checks and
 * sorts the assets into in-memory writers keyed by bundle name, then compares each finished bundle
 * with the file on disk and writes those that differ. The first failure ends the run, so a bad
 * input file is found before the output directory is touched. File lists are sorted and bundles
 * sit in an ordered map, so equal content gives equal bytes, which the comparison depends on.
 */
#include "platform/assets/BundlePacker.h"

#include "platform/assets/BundleFormat.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/Template.h"
#include "platform/sys/AsciiCase.h"
#include "platform/sys/Files.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace plat {

namespace fs = std::filesystem;

namespace {

// Files under `dir`, as paths relative to it with "/" separators, sorted; hidden files and notes skipped.
bool ListFiles(const fs::path& dir, std::vector<std::string>& out, std::string& error) {
    std::error_code ec;
    // A missing folder counts as an empty one, so content without config or templates still packs.
    if (!fs::exists(dir, ec)) return true;
    for (fs::recursive_directory_iterator it(dir, ec), end; it != end; it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        const std::string rel = fs::relative(it->path(), dir, ec).generic_string();
        const std::string file = it->path().filename().string();
        if (file.empty() || file[0] == '.' || AsciiLower(file) == "readme.md") continue;
        out.push_back(rel);
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops by itself and
    // the error has to be looked for here.
    if (ec) {
        error = "cannot list " + dir.string() + ": " + ec.message();
        return false;
    }
    std::sort(out.begin(), out.end());
    return true;
}

std::string WithoutExtension(const std::string& rel) {
    const auto slash = rel.rfind('/');
    const auto dot = rel.rfind('.');
    // A dot in a folder name does not count: "v1.2/menu" stays whole, while "ui/Popup.prefab"
    // becomes "ui/Popup".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return rel;
    return rel.substr(0, dot);
}

// Checks what the game would decode, so a broken file fails here.
bool CheckContent(const std::string& name, AssetKind kind, const std::string& bytes, std::string& error) {
    std::string why;
    bool ok = true;
    // Parsing serves only for the verdict: the parsed object is dropped and the original bytes are
    // packed. Kinds other than these two pass without a check.
    if (kind == AssetKind::Template) ok = Template::Parse(name, bytes, why) != nullptr;
    if (kind == AssetKind::SpriteAtlas) ok = SpriteAtlas::Parse(name, bytes, why) != nullptr;
    if (!ok) error = name + ": " + why;
    return ok;
}

} // namespace

bool PackBundles(const std::string& contentDir, const std::string& outDir, PackReport& report, std::string& error) {
    std::map<std::string, BundleWriter> bundles;
    // Indexing the map creates an empty writer, so these bundles get a file even when no asset
    // lands in them.
    for (const auto& name : StartupBundleNames()) bundles[name];
    bundles[std::string("resources.bundle")];

    // Reads, checks and stores one file. A bundle name not seen before starts a new bundle. The
    // writer gets a copy of `name`, so the message can still print it when Add refuses.
    auto add = [&](const std::string& bundle, std::string name, const fs::path& file) {
        auto bytes = ReadFile(file.string());
        if (!bytes) {
            error = "cannot read " + file.string();
            return false;
        }
        const AssetKind kind = AssetKindForFileName(file.filename().string());
        if (!CheckContent(file.string(), kind, *bytes, error)) return false;
        if (!bundles[bundle].Add(name, kind, std::move(*bytes))) {
            error = "cannot add " + name + " to " + bundle + " (empty, too long or twice)";
            return false;
        }
        return true;
    };

    const fs::path root(contentDir);
    std::vector<std::string> files;
    if (!ListFiles(root / "config", files, error)) return false;
    for (const auto& rel : files) {
        if (!add("normal_cfg.bundle", "Assets/GameRes/Config/" + rel, root / "config" / rel)) return false;
    }

    files.clear();
    const fs::path templates = root / "templates";
    if (!ListFiles(templates, files, error)) return false;
    for (const auto& rel : files) {
        const auto slash = rel.find('/');
        if (slash == std::string::npos) {
            error = "templates/" + rel + " is in no folder, so it names no bundle";
            return false;
        }
        std::string top = rel.substr(0, slash);
        if (top == "Resources") {
            // Without extensions two files can collide: "a.json" and "a.txt" both become "a", and
            // the second one stops the pack.
            if (!add("resources.bundle", WithoutExtension(rel.substr(slash + 1)), templates / rel)) return false;
            continue;
        }
        if (AsciiLower(top) == "slot") {
            const auto second = rel.find('/', slash + 1);
            if (second == std::string::npos) {
                error = "templates/" + rel + ": a Slot folder needs a second folder to name its bundle";
                return false;
            }
            // For "Slot/Classic/Reels/a.prefab", slash is 4 and second is 12, so top becomes the 7
            // characters "Classic" and the bundle classic.bundle. The asset name keeps the whole
            // path, Slot included.
            top = rel.substr(slash + 1, second - slash - 1);
        }
        if (!add(AsciiLower(top) + ".bundle", "Assets/GameRes/" + rel, templates / rel)) return false;
    }

    if (!EnsureDirectory(outDir, FileAccess::Shared)) {
        error = "cannot create " + outDir;
        return false;
    }
    for (const auto& [name, writer] : bundles) {
        const std::string path = outDir + "/" + name;
        const std::string bytes = writer.Finish();
        // Unchanged bundles are left alone, so their time stamps do not trigger further work.
        if (auto old = ReadFile(path); !old || *old != bytes) {
            if (!WriteFileAtomic(path, bytes, FileAccess::Shared)) {
                error = "cannot write " + path;
                return false;
            }
        }
        // Bundles left unchanged on disk are reported too. Entries are appended, so whatever the
        // caller's report already holds stays.
        report.bundles.emplace_back(name, static_cast<int>(writer.size()));
    }
    return true;
}

} // namespace plat
