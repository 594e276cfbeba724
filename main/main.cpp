// The program's entry point: reads the command line and runs the game.
#include "ShellOptions.h"
#include "ShellProgram.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // A peer closing a socket must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // A line at a time, so that where standard output and error go to one
    // file or pipe, a line of one never cuts into a line of the other.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    ShellOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "skate: %s\n%s", error.c_str(), ShellOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(ShellOptions::usage(), stdout);
        return 0;
    }
    return ShellProgram::run(options);
}
