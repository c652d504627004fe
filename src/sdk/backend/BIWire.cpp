/*
 * Takes batch texts apart into rows and columns, and finds a row's id by its position in the
 * table's column list. CleanValue serves the writing side and keeps both separators out of values,
 * which is what makes plain splitting enough. Nothing here keeps state.
 */
#include "sdk/backend/BIWire.h"

namespace Tarnwick::BIWire {

namespace {

// Empty pieces are kept, so n separators give n + 1 pieces and an empty text gives one empty
// piece; column counts depend on this. The separator must not be empty, or the loop would never
// advance.
std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

} // namespace

const std::string_view* Columns(std::string_view table, size_t* count) {
    if (table == kEventTable) {
        if (count) *count = kEventColumns.size();
        return kEventColumns.data();
    }
    if (table == kUserTable) {
        if (count) *count = kUserColumns.size();
        return kUserColumns.data();
    }
    if (count) *count = 0;
    return nullptr;
}

std::string CleanValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value.substr(i, kColumnSeparator.size()) == kColumnSeparator) {
            // The loop's own step covers the last character of the separator.
            i += kColumnSeparator.size() - 1;
            continue;
        }
        const char c = value[i];
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::vector<std::string> SplitRows(std::string_view logs) {
    return Split(logs, kRowSeparator);
}

std::vector<std::string> SplitColumns(std::string_view row) {
    return Split(row, kColumnSeparator);
}

std::optional<std::string> RowId(std::string_view table, std::string_view row) {
    size_t count = 0;
    const std::string_view* names = Columns(table, &count);
    if (names == nullptr) return std::nullopt;
    const auto columns = SplitColumns(row);
    // Names and values match by position only, so the count must agree first: request_id is column
    // 21 of 29 for events and 34 of 45 for users.
    if (columns.size() != count) return std::nullopt;
    for (size_t i = 0; i < count; ++i)
        if (names[i] == "request_id") return columns[i].empty() || columns[i] == kEmptyValue ? std::nullopt
                                                                                               : std::optional(columns[i]);
    return std::nullopt;
}

} // namespace Tarnwick::BIWire
