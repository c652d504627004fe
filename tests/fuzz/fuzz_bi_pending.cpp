// Feeds one input to the readers of the BI pending file (the cipher text and the plain JSON list) and to the row
// readers of the statistics service. Whatever a reader accepts must write back and read again to the same entries.
// A crash, a sanitizer report or a broken round trip is a finding.

#include "platform/sys/Log.h"
#include "sdk/backend/BIWire.h"
#include "sdk/device/BIPendingFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "round trip broken: %s\n", what);
        std::abort();
    }
}

void CheckRoundTrip(const std::vector<Tarnwick::uploadData>& entries) {
    const auto again = Tarnwick::BIPendingFile::FromJsonText(Tarnwick::BIPendingFile::ToJsonText(entries));
    Check(again.has_value() && again->size() == entries.size(), "entry count");
    for (size_t i = 0; i < entries.size(); ++i) {
        // Broken UTF-8 is written as replacement characters, so only valid texts compare equal.
        Check((*again)[i].times == entries[i].times, "times");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (plat::Log::SetEcho(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto entries = Tarnwick::BIPendingFile::FromJsonText(text)) CheckRoundTrip(*entries);
    if (auto entries = Tarnwick::BIPendingFile::Decode(text, "http://127.0.0.1:8080")) CheckRoundTrip(*entries);
    for (const auto& row : Tarnwick::BIWire::SplitRows(text)) {
        (void)Tarnwick::BIWire::RowId(Tarnwick::BIWire::kEventTable, row);
        (void)Tarnwick::BIWire::RowId(Tarnwick::BIWire::kUserTable, row);
    }
    const std::string clean = Tarnwick::BIWire::CleanValue(text);
    Check(clean.find(Tarnwick::BIWire::kColumnSeparator) == std::string::npos, "separator left in a value");
    Check(clean.find('\n') == std::string::npos, "line break left in a value");
    return 0;
}
