// Damaged copies of the files the program reads as it starts, one file to a
// case and one program run to a case: a copy of the sample pack with one
// file halved or replaced by random bytes of its length, or the Documents
// folder of a sound first start with one save so damaged. The run names
// what is damaged and goes on: its first error report (the game's ERROR, or
// the Flash player's "error: " for a movie or a font) names the file, in its
// first line or, where the message comes first, in the line after it (a file
// the start reads more than once, such as a scene every carousel item loads,
// is named at each reading, and what its users then lack may follow), and
// the program reaches its main menu and exits 0. The cases share processes
// a few at a time, and a process's save cases the one sound first start.
//
// One file stands for each reader the start runs, with the pack's music
// folder as the player's library, as ./run.sh gives it.

#include "support/SampleRuns.h"

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Where
{
    Pack,
    Documents,
};

enum class Damage
{
    Halved,
    Random,
};

struct DamagedFile
{
    const char* name;
    Where where;
};

const DamagedFile kFiles[] = {
    { "zzzz_mapping.bin", Where::Pack }, // the resource registry
    { "text.EN.bin", Where::Pack }, // a text table
    { "system_pycst.bin", Where::Pack }, // a constant table
    { "dummy.swf", Where::Pack }, // the menu layer's first movie
    { "char_select.swf", Where::Pack }, // the main menu's movie
    { "SkaterCaroussel.array", Where::Pack }, // a world list
    { "SkaterLibrary.gmap", Where::Pack }, // a descriptor
    { "MENU_PUNK.bdae", Where::Pack }, // a scene
    { "char_punk.tga", Where::Pack }, // a texture
    { "Capture it.ttf", Where::Pack }, // a font
    { "BGM1.wav", Where::Pack }, // the game's soundtrack, which the menu plays
    { "vuvdata", Where::Pack }, // the catalogue's codes
    { "oconf.bar", Where::Pack }, // the player service's configuration
    { "gameprofile.sav", Where::Documents }, // the settings
    { "dateI", Where::Documents }, // the install date
};

// Waits for the main menu and lets its loading end, which reads the
// catalogue's codes and the install date.
const char kScript[] = "wait-state GSMainMenu\nwait 30\n";

class DamagedStart : public sample::PackRunTest, public ::testing::WithParamInterface<std::tuple<DamagedFile, Damage>>
{
protected:
    DamagedStart() { folder.write("start.script", kScript); }

    static void TearDownTestSuite() { firstStart.reset(); }

    static sample::Run runIn(const testsupport::ScratchFolder& where)
    {
        return sample::RunCommand("'" SKATE_PROGRAM "' --data '" + where.file("bundle") + "' --music '" +
                                  where.file("bundle/music") + "' --headless --fixed-time --input-script '" +
                                  where.file("start.script") + "' --documents '" + where.file("Documents") + "'");
    }
    sample::Run run() const { return runIn(folder); }

    // A copy of the pack: links would not do, as the engine finds a scene's
    // textures beside the file the scene's link leads to.
    static void copyPack(const testsupport::ScratchFolder& where)
    {
        fs::copy(Pack(), where.file("bundle"), fs::copy_options::recursive);
    }

    // Copies the Documents folder of a sound first start into the case's
    // folder; the start runs once for all the cases of a process.
    void copyFirstStartDocuments() const
    {
        if (!firstStart) {
            auto start = std::make_unique<testsupport::ScratchFolder>();
            start->write("start.script", kScript);
            copyPack(*start);
            const sample::Run first = runIn(*start);
            ASSERT_EQ(first.status, 0) << first.output;
            firstStart = std::move(start);
        }
        fs::copy(firstStart->file("Documents"), folder.file("Documents"), fs::copy_options::recursive);
    }

    static std::unique_ptr<testsupport::ScratchFolder> firstStart;

    // Replaces the file (a link or a save) with its damaged copy.
    static void damage(const std::string& path, Damage damage)
    {
        const std::string bytes = testsupport::ReadFileBytes(path);
        ASSERT_FALSE(bytes.empty()) << path;
        std::string damaged = bytes.substr(0, bytes.size() / 2);
        if (damage == Damage::Random) {
            std::mt19937 random(static_cast<uint32_t>(bytes.size()));
            damaged.resize(bytes.size());
            for (char& c : damaged)
                c = static_cast<char>(random());
        }
        fs::remove(path);
        std::ofstream(path, std::ios::binary) << damaged;
    }
};

TEST_P(DamagedStart, NamesTheFileAndReachesTheMainMenu)
{
    const auto [file, kind] = GetParam();
    copyPack(folder);
    if (file.where == Where::Documents) {
        ASSERT_NO_FATAL_FAILURE(copyFirstStartDocuments());
    }
    const std::string path =
        (file.where == Where::Pack ? folder.file("bundle/_packMac/") : folder.file("Documents/")) + file.name;
    damage(path, kind);

    const sample::Run damaged = run();
    EXPECT_EQ(damaged.status, 0) << damaged.output;
    EXPECT_FALSE(sample::LinesStarting(damaged.output, "skate: state GSMainMenu ready").empty()) << damaged.output;
    const std::vector<std::string> errors = sample::ErrorLines(damaged.output);
    ASSERT_FALSE(errors.empty()) << damaged.output;
    // The first report names the file, in its first line or, where a report
    // gives its message first, on the line after it.
    const size_t lines = std::min<size_t>(errors.size(), 2);
    const bool named = std::any_of(errors.begin(), errors.begin() + lines,
                                   [&](const std::string& line) { return line.find(file.name) != std::string::npos; });
    EXPECT_TRUE(named) << damaged.output;
}

std::unique_ptr<testsupport::ScratchFolder> DamagedStart::firstStart;

std::string CaseName(const ::testing::TestParamInfo<std::tuple<DamagedFile, Damage>>& info)
{
    std::string name = std::get<0>(info.param).name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name + (std::get<1>(info.param) == Damage::Halved ? "_halved" : "_random");
}

INSTANTIATE_TEST_SUITE_P(StartFiles, DamagedStart,
                         ::testing::Combine(::testing::ValuesIn(kFiles),
                                            ::testing::Values(Damage::Halved, Damage::Random)),
                         CaseName);

} // namespace
