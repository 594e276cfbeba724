// The start every libFuzzer program shares; fuzz/CMakeLists.txt renames a
// target's own LLVMFuzzerInitialize to FuzzTargetInitialize, which this one
// calls. The readers log each fault they refuse, on standard error as well as
// standard output, and a campaign feeds them thousands a second: gigabytes a
// target. libFuzzer's -close_fd_mask=3 points both of the target's streams at
// the null device and keeps its own lines and the sanitizers' reports on a
// copy of standard error. libFuzzer reads its flags after this start and
// takes the last of each, so the flag goes first: -close_fd_mask=0 on the
// command line shows the game's lines again.

#include <vector>

extern "C" int FuzzTargetInitialize(int* argc, char*** argv) __attribute__((weak));

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static char quiet[] = "-close_fd_mask=3";
    // libFuzzer reads the arguments once this start has returned.
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + 1, quiet);
    arguments.push_back(nullptr);
    *argv = arguments.data();
    ++*argc;
    return FuzzTargetInitialize ? FuzzTargetInitialize(argc, argv) : 0;
}
