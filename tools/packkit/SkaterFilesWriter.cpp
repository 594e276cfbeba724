#include "packkit/SkaterFilesWriter.h"

#include "packkit/AnimatedModelWriter.h"
#include "packkit/GmapWriter.h"
#include "packkit/LevelFileWriter.h"
#include "packkit/TgaImageFile.h"

#include <fstream>

namespace packkit {

namespace {

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

AnimatedModelWriter WithClips(AnimatedModelWriter model)
{
    int32_t start = 0;
    for (const std::string& name : SkaterFilesWriter::ClipNames()) {
        model.clip(name, start, start + SkaterFilesWriter::kClipMs);
        start += SkaterFilesWriter::kClipMs;
    }
    return model;
}

// A text, integers 1 to 5, a text, integers 6 to 9; the statistics s0 to s7
// are integers 2, 1, 5, 8, 9, 7, 3 and 4, integer 6 the voice count.
std::vector<uint8_t> ProfileFile(const std::vector<SkaterFilesWriter::Stats>& profiles)
{
    GmapWriter file;
    for (const SkaterFilesWriter::Stats& s : profiles) {
        ByteWriter& record = file.record();
        record.string("").int32(s[1]).int32(s[0]).int32(s[6]).int32(s[7]).int32(s[2]);
        record.string("profile").int32(0).int32(s[5]).int32(s[3]).int32(s[4]);
    }
    return file.bytes();
}

// Texture, second text, scene file, name, value.
std::vector<uint8_t> LibraryFile(const std::vector<std::string>& textures)
{
    GmapWriter file;
    for (const std::string& texture : textures)
        file.record().string(texture).string("").string("").string(texture).int32(0);
    return file.bytes();
}

std::vector<uint8_t> Texture(uint8_t red, uint8_t green, uint8_t blue)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 4; ++i)
        rgba.insert(rgba.end(), { red, green, blue, 255 });
    return TgaImageFile::encode(2, 2, rgba);
}

} // namespace

const std::vector<std::string>& SkaterFilesWriter::ClipNames()
{
    static const std::vector<std::string> names = {
        "idle_ground",
        "idle_ground__loop",
        "skating_idle_ground_start",
        "skating_idle_ground_start_man",
        "fall_forward",
        "grind_50_50",
        "impact_ground",
        "braking",
        "powerslide_switch",
        "idle_ground_bent",
        "skate_on_hand_start",
        "skate_on_hand_drop",
        "idle_to_ollie_idle",
        "ollie_jump_up_instable_idle",
        "stem_man_right",
        "stem_man_left",
        "stem_right",
        "stem_left",
        "cell_idle",
        "cell_standing_idle_grab_skate_to_cell_idle",
        "cell_idle_drop_skate_to_idle_ground",
        "turn_static_man",
    };
    return names;
}

std::vector<SkaterFilesWriter::File> SkaterFilesWriter::modelFiles(const std::string& skaterModel) const
{
    AnimatedModelWriter skater;
    skater.node("root").meshNode("skater", "root").meshNode("skater_goofy", "root");
    AnimatedModelWriter board;
    board.node("root").meshNode("skateboard", "root").meshNode("skateboard_goofy", "root");
    board.texture("skateboard_qav_deck.tga");
    AnimatedModelWriter prop;
    prop.node("root").meshNode("phone", "root");
    return {
        { skaterModel, skater.bytes() },
        { kSkaterAnimations, WithClips(skater).bytes() },
        { "GENERIC_SKATEBOARD.bdae", board.bytes() },
        { "ANIM_SKATEBOARD.bdae", WithClips(board).bytes() },
        { "skateboard_qav_deck.tga", Texture(200, 160, 90) },
        { "cell_cinematic.bdae", WithClips(prop).bytes() },
    };
}

std::vector<SkaterFilesWriter::File> SkaterFilesWriter::dataFiles() const
{
    std::vector<File> files = {
        { "SkaterPerformanceProfile.gmap", ProfileFile(profiles.characters) },
        { "SkateboardDeckPerformanceProfile.gmap", ProfileFile(profiles.deck) },
        { "SkateboardTruckPerformanceProfile.gmap", ProfileFile(profiles.trucks) },
        { "SkateboardWheelPerformanceProfile.gmap", ProfileFile(profiles.wheels) },
    };
    const char* const libraries[3] = { "SkateboardDeckLibrary.gmap", "SkateboardTruckLibrary.gmap",
                                       "SkateboardWheelLibrary.gmap" };
    for (int kind = 0; kind < 3; ++kind) {
        files.push_back({ libraries[kind], LibraryFile(partTextures[kind]) });
        for (size_t i = 0; i < partTextures[kind].size(); ++i)
            files.push_back({ partTextures[kind][i], Texture(uint8_t(60 * kind), uint8_t(40 * i), 120) });
    }
    LevelFileWriter level;
    LevelFileWriter::PlacedObject spawn;
    spawn.name = "Skater_01_Position";
    std::copy(std::begin(spawnPosition), std::end(spawnPosition), spawn.position);
    level.placedObject(spawn);
    files.push_back({ kLevel, level.bytes() });
    return files;
}

bool SkaterFilesWriter::write(const std::string& folder) const
{
    bool ok = true;
    for (const std::vector<File>& files : { modelFiles(), dataFiles() })
        for (const File& file : files)
            ok = WriteBytes(folder + file.name, file.bytes) && ok;
    return ok;
}

} // namespace packkit
