// libFuzzer target: the value configuration text (decoded, and what decodes encoded again and decoded back) and
// the value service's stored files. The first byte picks the reader. Any crash, hang, sanitizer report or broken
// round trip is a fault.

#include "FuzzFolder.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"
#include "rewards/ConfigMgr.h"
#include "rewards/PersistentStorage.h"
#include "rewards/ValueConfigText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

void StoredFile(const std::string& key, std::string_view bytes) {
    std::ofstream(Oriel::PersistentStorage::FilePath(key), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_support::FuzzFolder files("fuzz_value_config");
    static const std::string folder = [] {
        plat::Log::SetEcho(false);
        plat::Paths::SetPersistentDataPath(files.Path().string());
        return files.Path().string();
    }();
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        const auto json = Oriel::ValueConfigText::Decode(text);
        if (!json) break;
        const auto again = Oriel::ValueConfigText::Encode(*json);
        if (again) {
            const auto back = Oriel::ValueConfigText::Decode(*again);
            if (!back || *back != *json) __builtin_trap();
        }
        (void)Oriel::ConfigMgr::Decode(text);
        break;
    }
    case 1:
        (void)Oriel::ConfigMgr::ReadJsonText(text);
        break;
    case 2: {
        // Wrapped as a configuration text, so the reader past the wrapping sees arbitrary JSON.
        const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!json.is_discarded()) (void)Oriel::ValueConfigText::Encode(json);
        break;
    }
    default: {
        // Each kind of stored value read from the same bytes; a bad file is set aside, never half-used.
        StoredFile("Oriel.BalanceInfoList", text);
        (void)Oriel::PersistentStorage::Load<Oriel::BalanceList>("Oriel.BalanceInfoList");
        StoredFile("Oriel.StatementInfoList", text);
        (void)Oriel::PersistentStorage::Load<Oriel::StatementList>("Oriel.StatementInfoList");
        StoredFile("module", text);
        (void)Oriel::PersistentStorage::Load<Oriel::ModuleInfo>("module");
        StoredFile("count", text);
        (void)Oriel::PersistentStorage::Load<int>("count");
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            std::filesystem::remove(entry.path(), ec);
        break;
    }
    }
    return 0;
}
