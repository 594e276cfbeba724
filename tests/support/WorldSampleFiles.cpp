#include "support/WorldSampleFiles.h"

#include "Game/ResManager/FileManager.h"
#include "PackFolder.h"
#include "SampleFamilies.h"

#include <filesystem>

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// The pack's own files, which no level reads: its registry and the
// generator's hidden list of what it wrote.
bool IsPackBookkeeping(const fs::path& file)
{
    const std::string name = file.filename().string();
    return name == FileManager::REGISTRY_FILE || name.front() == '.';
}

// Moves the game files of the pack `packFolder` into `folder`.
bool MoveGameFiles(const fs::path& packFolder, const fs::path& folder, std::string& error)
{
    std::error_code failure;
    for (const fs::directory_entry& file : fs::directory_iterator(packFolder, failure)) {
        if (IsPackBookkeeping(file.path()))
            continue;
        fs::rename(file.path(), folder / file.path().filename(), failure);
        if (failure) {
            error = file.path().string() + ": " + failure.message();
            return false;
        }
    }
    if (failure)
        error = packFolder.string() + ": " + failure.message();
    return !failure;
}

} // namespace

bool WriteEveryLevelsFiles(const std::string& folder, std::string& error)
{
    // The pack goes to a bundle of its own inside the folder, removed after.
    const fs::path bundle = fs::path(folder) / ".samples";
    PackFolder pack(bundle.string());
    bool written = pack.claim();
    if (written) {
        WriteAnimatedObjectSamples(pack);
        WriteWorldEffectSamples(pack);
        written = pack.finish();
    }
    if (!written)
        error = pack.error();
    else
        written = MoveGameFiles(bundle / "_packMac", folder, error);
    std::error_code ignored;
    fs::remove_all(bundle, ignored);
    return written;
}

} // namespace testsupport
