/*
 * Turns script text into a PlayScript in one pass, line by line, and stops at the first line it
 * can't accept. Each line is trimmed and split into a first word and the rest. The seed and random
 * headers fill the optional fields, while the other words go through a table to a step kind and
 * then through checks for that kind. Nothing is run here, and paths and cells are kept as plain
 * text without being looked up. The caller gets either the whole script or nullopt with the error
 * filled in.
 */
#include "app/PlayScript.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <sstream>

namespace game {

namespace {

// Returns a copy, not a view. A carriage return counts as space, so scripts with CRLF line ends
// parse the same.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::optional<double> Seconds(const std::string& text) {
    double v = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must use up the whole text, so "2.5s" is refused. Writing the lower bound as !(v
    // >= 0.0) also turns away NaN, which a plain v < 0.0 would let through; infinity fails the
    // upper bound.
    if (ec != std::errc() || end != text.data() + text.size() || !(v >= 0.0) || v > kMaxWaitSeconds) return std::nullopt;
    return v;
}

// Commas and white space both separate numbers: "0,1 2" gives the token "0,1", split again into 0
// and 1, and then the token "2". One bad part rejects the whole list, and so does a list with no
// numbers.
std::optional<std::vector<int>> Integers(const std::string& text) {
    std::vector<int> out;
    std::string token;
    std::istringstream in(text);
    while (in >> token) {
        for (char& c : token)
            if (c == ',') c = ' ';
        std::istringstream parts(token);
        std::string part;
        while (parts >> part) {
            int v = 0;
            auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
            if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
            out.push_back(v);
            // Checked after the push, so 10000 values pass and the next one fails.
            if (out.size() > kMaxScriptSteps) return std::nullopt;
        }
    }
    if (out.empty()) return std::nullopt;
    return out;
}

} // namespace

std::optional<PlayScript> ParsePlayScript(std::string_view text, std::string& error) {
    if (text.size() > kMaxScriptBytes) {
        error = "the script is longer than 1 MiB";
        return std::nullopt;
    }
    PlayScript script;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        // Without a further newline the line runs to the end of the text, so an unterminated last
        // line is still read.
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        // Only a # at the start of the trimmed line makes a comment; in "expect #3" it belongs to
        // the text.
        if (line.empty() || line[0] == '#') {
            if (end == text.size()) break;
            continue;
        }
        const size_t space = line.find_first_of(" \t");
        const std::string word = line.substr(0, space);
        const std::string arg = space == std::string::npos ? "" : Trim(line.substr(space));
        auto fail = [&](const std::string& why) -> std::optional<PlayScript> {
            error = fmt::format("line {}: {}", lineNo, why);
            return std::nullopt;
        };
        PlayStep step;
        step.line = lineNo;
        step.text = arg;
        if (word == "seed" || word == "random") {
            if (!script.steps.empty()) return fail(word + " must come before the first step");
            if (word == "seed") {
                uint64_t v = 0;
                auto [e, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
                // An unsigned from_chars takes no minus sign, so "seed -1" is refused instead of
                // wrapping to a huge value.
                if (arg.empty() || ec != std::errc() || e != arg.data() + arg.size())
                    return fail("seed needs a whole number");
                script.seed = v;
            } else {
                auto values = Integers(arg);
                if (!values) return fail("random needs a list of whole numbers");
                script.random = std::move(values);
            }
        } else {
            static const std::pair<const char*, PlayStep::Kind> kWords[] = {
                {"boot", PlayStep::Kind::Boot},     {"press", PlayStep::Kind::Press},
                {"tap", PlayStep::Kind::Tap},       {"wait", PlayStep::Kind::Wait},
                {"waitfor", PlayStep::Kind::WaitFor}, {"expect", PlayStep::Kind::Expect},
                {"reject", PlayStep::Kind::Reject}, {"dump", PlayStep::Kind::Dump},
                {"board", PlayStep::Kind::Board},   {"restart", PlayStep::Kind::Restart},
                {"ports", PlayStep::Kind::Ports},   {"type", PlayStep::Kind::Type},
            };
            bool known = false;
            for (const auto& [name, kind] : kWords) {
                if (word == name) {
                    step.kind = kind;
                    known = true;
                }
            }
            if (!known) return fail("unknown step \"" + word + "\"");
            const bool needsArg = step.kind == PlayStep::Kind::Press || step.kind == PlayStep::Kind::Tap ||
                                  step.kind == PlayStep::Kind::Wait || step.kind == PlayStep::Kind::WaitFor ||
                                  step.kind == PlayStep::Kind::Expect || step.kind == PlayStep::Kind::Reject ||
                                  step.kind == PlayStep::Kind::Type;
            if (needsArg && arg.empty()) return fail(word + " needs an argument");
            if (!needsArg && !arg.empty()) return fail(word + " takes no argument");
            if (step.kind == PlayStep::Kind::Tap) {
                // "tap CELL [S]": with S, only S seconds pass after the tap (the effects still play).
                step.seconds = -1.0;
                // "tap c4 0.5" gives the text "c4" and 0.5 seconds, while "tap c4" keeps -1.
                if (const size_t space = arg.find(' '); space != std::string::npos) {
                    auto s = Seconds(arg.substr(space + 1));
                    if (!s) return fail("tap takes a cell and, after it, seconds from 0 to 86400");
                    step.seconds = *s;
                    step.text = arg.substr(0, space);
                }
            }
            if (step.kind == PlayStep::Kind::Wait) {
                auto s = Seconds(arg);
                if (!s) return fail("wait needs seconds from 0 to 86400");
                step.seconds = *s;
                step.text.clear();
            }
            if (step.kind == PlayStep::Kind::Type) {
                const size_t space = arg.find(' ');
                if (space == std::string::npos || space == 0) return fail("type needs a path and a text");
                // Splits at the first space alone, so the typed text may hold spaces but the path
                // can't.
                step.typed = arg.substr(space + 1);
                step.text = arg.substr(0, space);
            }
            // Headers don't count towards this limit.
            if (script.steps.size() >= kMaxScriptSteps) return fail("more than 10000 steps");
            script.steps.push_back(std::move(step));
        }
        if (end == text.size()) break;
    }
    return script;
}

} // namespace game
