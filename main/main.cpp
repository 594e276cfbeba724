// The program's entry point. The platform shell that opens the game's view is
// not part of the build yet, so there is nothing to start.
#include <cstdio>

int main()
{
    std::puts("skate: the game shell is not built yet; nothing to start.");
    return 0;
}
