/*
 * Replays a folder of seed files through one fuzz entry inside a GoogleTest case: the started
 * target gets an empty input, then each regular file of the folder, and is expected to return 0
 * every time.
 */
#include "FuzzSeedTest.h"

#include "FuzzTarget.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace {

// libFuzzer starts a target once a process: a target's seeds run again in
// the same process (--gtest_repeat) find it started already.
const FuzzTarget& StartOnce(FuzzEntry entry, FuzzInitialize initialize)
{
    static std::map<FuzzEntry, FuzzTarget> started;
    // Built in place, as a FuzzTarget cannot be copied; for a known entry nothing is constructed
    // and initialize is ignored.
    return started.try_emplace(entry, entry, initialize).first->second;
}

} // namespace

void RunFuzzSeeds(FuzzEntry entry, FuzzInitialize initialize, const char* corpusDir)
{
    const FuzzTarget& target = StartOnce(entry, initialize);
    EXPECT_EQ(0, target.run(nullptr, 0));
    namespace fs = std::filesystem;
    const fs::path corpus(corpusDir);
    // Returns on failure, before the iterator below would throw.
    ASSERT_TRUE(fs::is_directory(corpus)) << "missing seed corpus " << corpus;
    int files = 0;
    for (const auto& file : fs::directory_iterator(corpus)) {
        if (!file.is_regular_file())
            continue;
        std::ifstream in(file.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(file.path().string());
        EXPECT_EQ(0, target.run(bytes.data(), bytes.size()));
        ++files;
    }
    // Without this a folder with no files would pass.
    EXPECT_GT(files, 0) << "empty seed corpus " << corpus;
}
