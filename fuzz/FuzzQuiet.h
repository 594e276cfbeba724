#pragma once
// The game's classes print much of what a reader meets on standard output
// (a data table's errors, the player's dumps; the program's own ERROR lines
// go to standard error and stay); a fuzzer that feeds it faults all day
// needs none of that (and the disk would fill). Call from
// LLVMFuzzerInitialize. The seed program keeps the silence to the target's
// own calls (FuzzTarget.h), so that GoogleTest's lines still print.

#include <fcntl.h>
#include <unistd.h>

inline void SilenceGameLog()
{
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
}
