/*
 * Turns names into paths in the bundle, the working directory or Documents, and reads the files
 * found there. GetFileName builds one path and openFile tries the places in turn; fileExists and
 * MD5Matches go through openFile, so they see the file a reader would get. The demo text loaders
 * look in Documents alone, through demoFilePath and readWholeFile. Demo and language codes pass
 * isSafeDataName before they join a path.
 */
#include "VUV/VUVFiles.h"

#include "Core/Logs.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IO/FileSystem/PlatformFile.h"
#include "VUV/VUVMD5.h"
#include "VUV/VUVTrace.h"
#include "platform/text/Utf8.h"

#include <cctype>
#include <cstring>
#include <memory>

namespace vuv {

namespace {

// Names of demo codes and language codes are short; the bound keeps every
// demo path well inside kPathSize.
constexpr size_t kMaxCodeLength = 32;

bool copyPath(const std::string& path, char* out)
{
    // A path of 254 characters is the longest that fits with its terminator. Emptying out means
    // that a caller who ignores the result does not use an old path.
    if (path.size() >= kPathSize) {
        out[0] = 0;
        trace(1, "path too long: %.40s...\n", path.c_str());
        return false;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

bool isRegularFile(const std::string& path)
{
    std::FILE* file = PlatformFile::openRegular(path.c_str(), "rb");
    if (file)
        std::fclose(file);
    return file != nullptr;
}

// Hands the rest of the file to use block by block; false on a read error.
template <typename Use>
bool readBlocks(std::FILE* file, Use use)
{
    char block[16384];
    size_t got;
    // fread gives 0 both at the end and on an error, so ferror afterwards tells a complete read
    // from a broken one. By then use may already have had some blocks.
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        use(block, got);
    return !std::ferror(file);
}

// Where the text stops being UTF-8 (a malformed or cut sequence); npos when
// it is UTF-8 throughout.
size_t firstNonUtf8(const std::string& text)
{
    constexpr char32_t kReplacement = 0xFFFD;
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        // The replacement character itself takes three bytes.
        if (platform::nextCodePoint(text, pos) == kReplacement && pos - at != 3)
            return at;
    }
    return std::string::npos;
}

bool loadDemoText(const char* demoCode, const char* kind, const char* languageCode, std::string& text)
{
    char path[kPathSize];
    // Only the language code is checked here; demoFilePath checks the demo code.
    if (!isSafeDataName(languageCode, kMaxCodeLength))
        return false;
    const std::string suffix = std::string("_") + kind + "_" + languageCode + ".txt";
    if (!demoFilePath(demoCode, suffix, path) || !readWholeFile(path, text))
        return false;
    // The offset counts from 0 but the message counts from 1, so damage in the first byte is
    // reported as byte 1.
    const size_t damage = firstNonUtf8(text);
    if (damage != std::string::npos)
        Logs::errorf("\"%s%s\" is damaged: byte %zu is not UTF-8; it is shown as it reads", demoCode, suffix.c_str(),
                     damage + 1);
    return true;
}

} // namespace

bool GetFileName(const char* name, bool inDocuments, char* out)
{
    if (inDocuments)
        return copyPath(FileSystemIPhone::getDocumentsPath() + name, out);
    if (name[0] != '/') {
        const std::string bundled = FileSystemIPhone::getBundlePath() + "_packMac/" + name;
        if (isRegularFile(bundled))
            return copyPath(bundled, out);
    }
    // The plain name is returned without a test, so success does not mean that the file exists.
    return copyPath(name, out);
}

std::FILE* openFile(const char* name)
{
    char path[kPathSize];
    for (bool inDocuments : { false, true }) {
        // A path too long for one place does not end the search; the other place is still tried.
        if (!GetFileName(name, inDocuments, path))
            continue;
        if (std::FILE* file = PlatformFile::openRegular(path, "rb"))
            return file;
    }
    return nullptr;
}

bool fileExists(const char* name)
{
    std::FILE* file = openFile(name);
    if (file)
        std::fclose(file);
    return file != nullptr;
}

bool MD5Matches(const char* name, const char* expected)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openFile(name), std::fclose);
    if (!file)
        return false;
    VUVMD5 digest;
    if (!readBlocks(file.get(), [&digest](const char* block, size_t size) { digest.update(block, size); })) {
        trace(1, "cannot read %s\n", name);
        return false;
    }
    // An expected text shorter than 32 characters does not match, because its zero byte differs
    // from the digest's digit at that position.
    return std::strncmp(expected, digest.finishHex().c_str(), 32) == 0;
}

bool isSafeDataName(const char* name, size_t maxLength)
{
    const size_t length = std::strlen(name);
    if (length == 0 || length > maxLength || name[0] == '.' || std::strstr(name, ".."))
        return false;
    for (const char* c = name; *c; ++c) {
        const bool allowed = std::isalnum(static_cast<unsigned char>(*c)) || *c == '_' || *c == '-' || *c == '.';
        // isalnum follows the locale and may accept bytes from 0x80 up; this test keeps names to
        // ASCII.
        if (!allowed || static_cast<unsigned char>(*c) >= 0x80)
            return false;
    }
    return true;
}

bool readWholeFile(const char* path, std::string& bytes)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(PlatformFile::openRegular(path, "rb"), std::fclose);
    if (!file)
        return false;
    // A file that does not open leaves bytes as they were; a failed read leaves the part that
    // arrived.
    bytes.clear();
    return readBlocks(file.get(), [&bytes](const char* block, size_t size) { bytes.append(block, size); });
}

bool loadDemoTitle(const char* demoCode, const char* languageCode, std::string& text)
{
    return loadDemoText(demoCode, "gametitle", languageCode, text);
}

bool loadDemoDescription(const char* demoCode, const char* languageCode, std::string& text)
{
    return loadDemoText(demoCode, "gamedescription", languageCode, text);
}

bool demoFilePath(const char* demoCode, const std::string& suffix, char* out)
{
    // A refused code leaves out untouched, unlike a path that is too long, where copyPath empties
    // it.
    if (!isSafeDataName(demoCode, kMaxCodeLength)) {
        trace(1, "refused demo code %.40s\n", demoCode);
        return false;
    }
    return GetFileName((demoCode + suffix).c_str(), true, out);
}

} // namespace vuv
