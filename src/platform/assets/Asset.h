#pragma once
// Asset: what a bundle or the packaged resources hand out once an archived entry is decoded. Assets are shared
// and immutable once loaded: callers hold them by shared_ptr and never change them (a template is copied into
// the scene by Instantiate, never edited in place).
//
// Sections: 1. Asset  2. TextAsset  3. Audio descriptors

#include "platform/assets/BundleFormat.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// ---- 1. Asset -----------------------------------------------------------------------------------------------------

class Asset {
public:
    Asset(std::string path, AssetKind kind) : m_path(std::move(path)), m_kind(kind) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // The asset's full name in its archive ("Assets/GameRes/UIPrefabs/MainView.prefab").
    const std::string& path() const { return m_path; }
    // The file name without folder and extension ("MainView").
    std::string name() const;
    AssetKind kind() const { return m_kind; }

private:
    std::string m_path;
    AssetKind m_kind;
};

// The file name of `path` without its folders and extension: the text after the last "/", cut at the last "."
// that comes after that "/" (a dot in a folder name is no extension).
std::string FileNameWithoutExtension(std::string_view path);
// The text after the last "/" of `path` (all of it without a "/").
std::string_view FileNameOf(std::string_view path);

// ---- 2. TextAsset -------------------------------------------------------------------------------------------------

// Raw text or bytes: XML tables, ".bytes" files, any file the packer does not otherwise decode.
class TextAsset final : public Asset {
public:
    TextAsset(std::string path, std::string bytes)
        : Asset(std::move(path), AssetKind::Text), m_bytes(std::move(bytes)) {}
    const std::string& text() const { return m_bytes; }

private:
    std::string m_bytes;
};

// ---- 3. Audio descriptors -----------------------------------------------------------------------------------------

// What the headless mixer needs of a clip: its name and length; there are no samples.
class AudioClip final : public Asset {
public:
    AudioClip(std::string path, std::string clipName, float length)
        : Asset(std::move(path), AssetKind::AudioClip), m_clipName(std::move(clipName)), m_length(length) {}
    const std::string& clipName() const { return m_clipName; }
    // Seconds.
    float length() const { return m_length; }

private:
    std::string m_clipName;
    float m_length;
};

// An audio mixer: its named groups (music, sound effects) whose volumes the audio manager sets.
class AudioMixer final : public Asset {
public:
    AudioMixer(std::string path, std::vector<std::string> groups)
        : Asset(std::move(path), AssetKind::AudioMixer), m_groups(std::move(groups)) {}
    const std::vector<std::string>& groups() const { return m_groups; }

private:
    std::vector<std::string> m_groups;
};

} // namespace plat
