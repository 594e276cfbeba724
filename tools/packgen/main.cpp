// packgen FOLDER: writes the sample game data folder FOLDER/_packMac from the
// project's own format writers. Exits 0 when every file was written, 1 when
// the folder was refused or a write failed, 2 for a wrong command line.

#include "PackFolder.h"
#include "SampleFamilies.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: packgen FOLDER (writes FOLDER/_packMac)\n");
        return 2;
    }
    PackFolder pack(argv[1]);
    if (pack.claim())
        WriteSamples(pack);
    if (!pack.finish()) {
        std::fprintf(stderr, "packgen: %s\n", pack.error().c_str());
        return 1;
    }
    return 0;
}
