#include "app/SimCommand.h"

#include "match3/scene/Simulator.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace game {

Command SimCommand() {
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
                std::ifstream in(*file, std::ios::binary);
                if (!in) {
                    std::cerr << "sim: cannot read " << *file << "\n";
                    return 2;
                }
                std::ostringstream buffer;
                buffer << in.rdbuf();
                text = buffer.str();
            }
            return RunSimulation(text, std::cout, std::cerr);
        },
    };
}

} // namespace game
