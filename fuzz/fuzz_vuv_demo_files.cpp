// Feeds arbitrary bytes to the catalogue's readers of a demo's downloaded
// files, as its title and description texts in Documents (measured as the
// game page and the list lay them out) and as a pack whose MD5 digest is
// checked against a digest text, the input's first bytes up to a NUL: none
// may read or write out of bounds.
#include "FuzzScratch.h"

#include "IO/FileSystem/FileSystemIPhone.h"
#include "VUV/VUVFiles.h"
#include "VUV/VUVTrace.h"
#include "platform/text/TextMetrics.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr const char* kDemo = "demo1";
constexpr const char* kLanguage = "EN";

void measure(const std::string& text)
{
    const platform::TextMetrics& metrics = platform::TextMetrics::shared();
    for (platform::LineBreak lineBreak : { platform::LineBreak::WordWrap, platform::LineBreak::TailTruncation })
        metrics.measure(text, platform::Font::system(14.0f), 195.0f, 50.0f, lineBreak);
    metrics.measure(text, platform::Font::system(12.0f), 310.0f, 3000.0f, platform::LineBreak::WordWrap);
}

void readTexts()
{
    std::string text;
    if (vuv::loadDemoTitle(kDemo, kLanguage, text))
        measure(text);
    if (vuv::loadDemoDescription(kDemo, kLanguage, text))
        measure(text);
}

void checkDigest(const uint8_t* data, size_t size)
{
    // Read as a C text: it ends at the input's first NUL.
    const std::string expected(data, data + size);
    vuv::MD5Matches("demo1.pack", expected.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FileSystemIPhone::setDocumentsPath(FuzzScratchFolder().c_str());
    vuv::setTraceSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    for (const char* name : { "demo1_gametitle_EN.txt", "demo1_gamedescription_EN.txt", "demo1.pack" })
        WriteFuzzFile(name, data, size);
    readTexts();
    checkDigest(data, size);
    return 0;
}
