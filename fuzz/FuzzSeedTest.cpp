// Runs a fuzz target's seed corpus (and the empty input) as an ordinary test,
// so every sanitizer build replays the inputs that once mattered.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional, as for libFuzzer: the target's one-time set-up.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
// The target's seed folder, fuzz/corpus/<name>.
extern const char* const kFuzzCorpusDir;

TEST(FuzzSeeds, EveryCorpusFileRunsClean)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(nullptr, nullptr);
    EXPECT_EQ(0, LLVMFuzzerTestOneInput(nullptr, 0));
    namespace fs = std::filesystem;
    const fs::path corpus(kFuzzCorpusDir);
    ASSERT_TRUE(fs::is_directory(corpus)) << "missing seed corpus " << corpus;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(0, LLVMFuzzerTestOneInput(bytes.data(), bytes.size()));
        ++files;
    }
    EXPECT_GT(files, 0) << "empty seed corpus " << corpus;
}
