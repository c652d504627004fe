// libFuzzer target: the packaged tables and descriptors the asset readers take in: the configuration XML tables
// (resources, their vertical replacements, sprites to atlases, audio) read into their records, and the audio
// clip and mixer descriptors of the bundles. The first byte picks the reader. Any crash, hang or sanitizer report
// is a fault.

#include "framework/ResourceConfigItem.h"
#include "framework/config/ConfigFile.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleFormat.h"
#include "platform/sys/Log.h"
#include "screens/AudioManager.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Every record that was read is found by its key.
template <class T> void ReadTable(const pugi::xml_document& doc) {
    game::ConfigFile<T> table;
    (void)table.InitFile(doc, "fuzz.xml");
    for (const T* item : table.Items())
        if (table.GetItem(item->GetKey()) == nullptr) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (plat::Log::SetEcho(false), true);
    (void)quiet;
    if (size < 1) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 3) {
    case 0: {
        pugi::xml_document doc;
        if (doc.load_buffer(bytes.data(), bytes.size())) {
            ReadTable<game::ResourceConfigItem>(doc);
            ReadTable<game::ResourceId2VerticalConfigItem>(doc);
            ReadTable<game::SpriteCfgItem>(doc);
            ReadTable<game::AudioCfgItem>(doc);
        }
        break;
    }
    case 1:
        (void)plat::DecodeAsset({"fuzz.audio", plat::AssetKind::AudioClip, 0, 0}, bytes, error);
        break;
    default:
        (void)plat::DecodeAsset({"fuzz.mixer", plat::AssetKind::AudioMixer, 0, 0}, bytes, error);
        break;
    }
    return 0;
}
