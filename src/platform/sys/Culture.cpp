// The culture table and the choice of the current culture.

#include "platform/sys/Culture.h"

#include "platform/sys/AsciiCase.h"

#include <atomic>
#include <cstdlib>

namespace plat {

namespace {

Culture MakeInvariant() {
    Culture c;
    c.name = "";
    c.groupSeparator = ",";
    c.decimalSeparator = ".";
    c.groupSizes = {3};
    c.negativeSign = "-";
    c.shortDatePattern = "MM/dd/yyyy";
    c.longTimePattern = "HH:mm:ss";
    c.dateSeparator = "/";
    c.timeSeparator = ":";
    c.amDesignator = "AM";
    c.pmDesignator = "PM";
    return c;
}

Culture MakeEnUs() {
    Culture c = MakeInvariant();
    c.name = "en-US";
    c.shortDatePattern = "M/d/yyyy";
    c.longTimePattern = "h:mm:ss tt";
    return c;
}

Culture MakeIdId() {
    Culture c = MakeInvariant();
    c.name = "id-ID";
    c.groupSeparator = ".";
    c.decimalSeparator = ",";
    c.shortDatePattern = "dd/MM/yyyy";
    c.longTimePattern = "HH.mm.ss";
    c.timeSeparator = ".";
    return c;
}

Culture MakePtBr() {
    Culture c = MakeInvariant();
    c.name = "pt-BR";
    c.groupSeparator = ".";
    c.decimalSeparator = ",";
    c.shortDatePattern = "dd/MM/yyyy";
    c.longTimePattern = "HH:mm:ss";
    return c;
}

// Built on first use, so that code running during static initialisation elsewhere can already format.
struct Table {
    Culture invariant = MakeInvariant();
    Culture enUs = MakeEnUs();
    Culture idId = MakeIdId();
    Culture ptBr = MakePtBr();
};

const Table& Cultures() {
    static const Table table;
    return table;
}

std::atomic<const Culture*> g_current{nullptr};

// A known culture by full name or language alone, or nullptr.
const Culture* Find(std::string_view name) {
    const Table& t = Cultures();
    for (const Culture* c : {&t.enUs, &t.idId, &t.ptBr}) {
        if (AsciiEqualsIgnoreCase(name, c->name) ||
            AsciiEqualsIgnoreCase(name, std::string_view(c->name).substr(0, 2))) {
            return c;
        }
    }
    return nullptr;
}

// The culture of a POSIX locale name such as "id_ID.UTF-8" or "pt_BR@euro": the exact culture when we know it,
// else the culture of its language, else the invariant one ("C", "POSIX" and unknown languages).
const Culture& FromLocale(std::string_view locale) {
    const size_t end = locale.find_first_of(".@");
    std::string name(locale.substr(0, end));
    for (char& ch : name) {
        if (ch == '_') ch = '-';
    }
    if (const Culture* exact = Find(name)) return *exact;
    if (const Culture* language = Find(std::string_view(name).substr(0, name.find('-')))) return *language;
    return Cultures().invariant;
}

} // namespace

const Culture& Culture::Invariant() {
    return Cultures().invariant;
}

const Culture& Culture::Get(std::string_view name) {
    const Culture* c = Find(name);
    return c != nullptr ? *c : Cultures().invariant;
}

const Culture& Culture::Current() {
    if (const Culture* chosen = g_current.load(std::memory_order_acquire)) return *chosen;
    // The numeric category decides, as it does for the C library: LC_ALL over LC_NUMERIC over LANG.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return FromLocale(value);
    }
    return Cultures().invariant;
}

void Culture::SetCurrent(std::string_view name) {
    g_current.store(&Get(name), std::memory_order_release);
}

void Culture::ResetCurrent() {
    g_current.store(nullptr, std::memory_order_release);
}

} // namespace plat
