/*
 * Defines the "sim" subcommand, which reads one JSON document from a named file or standard input
 * and hands its text to the simulator, whose result becomes the exit status.
 */
#include "app/SimCommand.h"

#include "match3/scene/Simulator.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <iterator>
#include <memory>
#include <string>

namespace game {

namespace {
constexpr size_t kMaxDocumentBytes = 64u << 20;
}

Command SimCommand() {
    // Shared by both lambdas below: the option parser writes into this string after SimCommand has
    // returned, so a local would be gone by then.
    auto file = std::make_shared<std::string>();
    return Command{
        "sim",
        "Play a level headless from a JSON document (FILE, or - for standard input) and print the board after "
        "every action",
        [file](CLI::App& sub) { sub.add_option("file", *file, "The simulation document, or -")->required(); },
        [file](const GlobalOptions&) {
            std::string text;
            if (*file == "-") {
                text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
            } else {
                auto read = ReadNamedFile("tapblast sim", "document", *file, kMaxDocumentBytes);
                if (!read) return 2;
                text = std::move(*read);
            }
            return RunSimulation(text, std::cout, std::cerr);
        },
    };
}

} // namespace game
