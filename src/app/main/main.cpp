// The `tapblast` command: the game and its tools behind one table of subcommands.

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return game::RunCommandLine(argc, argv);
}
