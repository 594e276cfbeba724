#include "FuzzSeedTest.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace {

// libFuzzer sets a target up once a process: a target's seeds run again in
// the same process (--gtest_repeat) find it set up already.
void InitializeOnce(FuzzInitialize initialize)
{
    static std::set<FuzzInitialize> initialized;
    if (initialize && initialized.insert(initialize).second)
        initialize(nullptr, nullptr);
}

} // namespace

void RunFuzzSeeds(FuzzEntry entry, FuzzInitialize initialize, const char* corpusDir)
{
    InitializeOnce(initialize);
    EXPECT_EQ(0, entry(nullptr, 0));
    namespace fs = std::filesystem;
    const fs::path corpus(corpusDir);
    ASSERT_TRUE(fs::is_directory(corpus)) << "missing seed corpus " << corpus;
    int files = 0;
    for (const auto& file : fs::directory_iterator(corpus)) {
        if (!file.is_regular_file())
            continue;
        std::ifstream in(file.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(file.path().string());
        EXPECT_EQ(0, entry(bytes.data(), bytes.size()));
        ++files;
    }
    EXPECT_GT(files, 0) << "empty seed corpus " << corpus;
}
