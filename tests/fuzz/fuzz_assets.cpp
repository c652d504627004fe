// libFuzzer target: what the asset bundles carry: the bundle file itself, sprite atlases, templates and the XML
// tables of the configuration bundle. The first byte picks the reader. Any crash, hang or sanitizer report is a
// fault.

#include "framework/ResourceConfigItem.h"
#include "framework/config/ConfigFile.h"
#include "framework/config/XMLUtil.h"
#include "platform/assets/BundleFormat.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/Template.h"
#include "platform/sys/Log.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (plat::Log::SetEcho(false), true);
    (void)quiet;
    if (size < 1) return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 4) {
    case 0:
        if (auto archive = plat::BundleArchive::FromFileBytes(std::move(bytes), error))
            for (const auto& entry : archive->entries()) {
                if (archive->Find(entry.name) == nullptr) __builtin_trap();
                (void)archive->Bytes(entry).size();
            }
        break;
    case 1:
        (void)plat::SpriteAtlas::Parse("fuzz.atlas", bytes, error);
        break;
    case 2:
        (void)plat::Template::Parse("fuzz.prefab", bytes, error);
        break;
    default: {
        pugi::xml_document doc;
        if (doc.load_buffer(bytes.data(), bytes.size())) {
            game::ConfigFile<game::ResourceConfigItem> table;
            (void)table.InitFile(doc, "fuzz.xml");
            game::ConfigFile<game::SpriteCfgItem> sprites;
            (void)sprites.InitFile(doc, "fuzz.xml");
        }
        // The forward-only reader walks the same text and must end.
        std::string xmlError;
        if (auto reader = game::XMLUtil::GetXMLFromString(std::string_view(bytes.data(), bytes.size()), xmlError)) {
            size_t steps = 0;
            while (reader->Read()) {
                if (!game::XMLUtil::filterElement(*reader)) (void)game::XMLUtil::tryGetInt32(*reader, "id", 0);
                if (++steps > bytes.size() * 2 + 2) __builtin_trap(); // more nodes than the text can hold
            }
        }
        break;
    }
    }
    return 0;
}
