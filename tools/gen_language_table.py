#!/usr/bin/env python3
"""Writes src/rewards/LanguageTable.cpp from data that Debian packages ship.

Entries, in this order:
- every language with a two-letter code in iso-codes' ISO 639-2 data, in the data file's order: the English name,
  the two-letter code, and the three-letter code as the alternative code;
- then the regional variants: for each language that glibc's locale list (/usr/share/i18n/SUPPORTED, package
  locales) names in more than one region, its first six regions in that list's order, as "Language/Region"
  (the region's ISO 3166-1 common name, else its name) with the code "xx-YY" and no alternative code;
- last, Indonesian as Java names it: Java's Locale (and so an Android phone's locale text, "in_ID") still uses the
  withdrawn ISO 639 code "in" for Indonesian, so "Indonesian/Indonesia" has the code "in-ID" and the current code
  "id" as its alternative. Indonesian is one of the game's payout presentation languages; Hebrew ("iw") and
  Yiddish ("ji"), Java's other withdrawn codes, are left to the system-language fallback, which names them right.

The plural rule and the joined-words flag come from ICU's CLDR data (libicu-dev), through the small helper
tools/icu_locale_facts.cpp, which this script builds with the system's C++ compiler:
- plural rule: the languages are grouped by the set of cardinal plural categories CLDR gives them (one/other,
  other only, one/few/other, ...); the groups are numbered from 1 by size, largest first (ties by first
  appearance), so rule 1 is the most common one;
- joined words: the language's likely script is one whose words are written without spaces between them and
  which ICU segments with a dictionary (Thai, Lao, Khmer, Myanmar, Han, Japanese).

Usage: tools/gen_language_table.py [OUTPUT]
"""
import collections
import json
import os
import re
import subprocess
import sys
import tempfile

ISO_639 = "/usr/share/iso-codes/json/iso_639-2.json"
ISO_3166 = "/usr/share/iso-codes/json/iso_3166-1.json"
LOCALES = "/usr/share/i18n/SUPPORTED"
OUTPUT = "src/rewards/LanguageTable.cpp"
HELPER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icu_locale_facts.cpp")
MAX_REGIONS = 6
JAVA_LEGACY = [("id", "in", "ID")]  # (current code, Java's code, region)
JOINED_SCRIPTS = {"Thai", "Laoo", "Khmr", "Mymr", "Hani", "Hans", "Hant", "Jpan"}


def quoted(text):
    return json.dumps(text, ensure_ascii=False)


def languages():
    with open(ISO_639, encoding="utf-8") as f:
        rows = json.load(f)["639-2"]
    return [r for r in rows if "alpha_2" in r]


def regions(codes):
    """(language, region) pairs of glibc's locale list, for languages spoken in more than one region."""
    pairs = []
    with open(LOCALES, encoding="utf-8") as f:
        for line in f:
            name = line.split()[0] if line.strip() else ""
            m = re.match(r"^([a-z]{2})_([A-Z]{2})(\.|$)", name)
            if m and m.group(1) in codes and (m.group(1), m.group(2)) not in pairs:
                pairs.append((m.group(1), m.group(2)))
    by_language = collections.OrderedDict()
    for language, region in pairs:
        by_language.setdefault(language, []).append(region)
    return [(l, r) for l, rs in by_language.items() if len(rs) > 1 for r in rs[:MAX_REGIONS]]


def icu_facts(codes):
    """code -> (likely script, cardinal plural categories) from ICU."""
    with tempfile.TemporaryDirectory() as tmp:
        exe = os.path.join(tmp, "icu_locale_facts")
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "icu-i18n", "icu-uc"], check=True,
                               capture_output=True, text=True).stdout.split()
        subprocess.run([os.environ.get("CXX", "c++"), "-O1", "-o", exe, HELPER] + flags, check=True)
        out = subprocess.run([exe], input="\n".join(codes) + "\n", check=True, capture_output=True,
                             text=True).stdout
    facts = {}
    for line in out.splitlines():
        code, script, rules = (line.split("\t") + ["", ""])[:3]
        categories = tuple(sorted(part.split(":")[0].strip() for part in rules.split(";") if part.strip()))
        facts[code] = (script, categories or ("other",))
    return facts


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else OUTPUT
    langs = languages()
    names = {r["alpha_2"]: r["name"] for r in langs}
    with open(ISO_3166, encoding="utf-8") as f:
        countries = {r["alpha_2"]: r.get("common_name", r["name"]) for r in json.load(f)["3166-1"]}
    entries = [(r["name"], r["alpha_2"], r["alpha_3"]) for r in langs]
    for language, region in regions(set(names)):
        entries.append(("%s/%s" % (names[language], countries.get(region, region)), "%s-%s" % (language, region), ""))
    for current, legacy, region in JAVA_LEGACY:
        entries.append(("%s/%s" % (names[current], countries.get(region, region)), "%s-%s" % (legacy, region), current))
    facts = icu_facts([code for _, code, _ in entries])
    sizes = collections.Counter(facts[code][1] for _, code, _ in entries)
    first = {}
    for _, code, _ in entries:
        first.setdefault(facts[code][1], len(first))
    numbers = {c: n + 1 for n, c in enumerate(sorted(sizes, key=lambda c: (-sizes[c], first[c])))}
    lines = [
        "// Generated by tools/gen_language_table.py from iso-codes, glibc's locale list and ICU's CLDR data; "
        "do not edit.",
        "#include \"rewards/Languages.h\"",
        "",
        "namespace Oriel {",
        "",
        "const std::vector<LanguageEntry>& BuiltInLanguageTable() {",
        "    static const std::vector<LanguageEntry> table = {",
    ]
    for name, code, alt in entries:
        script, categories = facts[code]
        joined = "true" if script in JOINED_SCRIPTS else "false"
        lines.append("        {%s, {%s, %s, %s, %d}}," % (quoted(name), quoted(code), quoted(alt), joined,
                                                        numbers[categories]))
    lines += [
        "    };",
        "    return table;",
        "}",
        "",
        "} // namespace Oriel",
        "",
    ]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    joined = sum(1 for _, code, _ in entries if facts[code][0] in JOINED_SCRIPTS)
    print("%d entries (%d joined-word, plural rules 1 to %d) written to %s" % (len(entries), joined, len(numbers),
                                                                            output))


if __name__ == "__main__":
    main()
