#pragma once
// A whole level folder from a short description: the world list, one
// descriptor per area, the scene files the descriptors name, the sky and
// the level file holding the skater's start. Scenes are given as
// WorldSceneWriters (or as bytes of any writer) by the descriptor text
// that names them; each is written as "<area>_<text>.bdae".
//
//     packkit::LevelWriter level;
//     level.area("park", "PARK", "OPEN_SPACE").scene(13, ground).scene(9, zones);
//     level.area("hills", "BGND_hills");
//     for (const auto& file : level.files()) ...

#include "packkit/LevelFileWriter.h"
#include "packkit/WorldSceneWriter.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace packkit {

class LevelWriter
{
public:
    using File = std::pair<std::string, std::vector<uint8_t>>;

    class Area
    {
    public:
        // Descriptor text n (1 to 18) or integer n (1 to 3) as written.
        Area& text(int n, const std::string& value);
        Area& integer(int n, int32_t value);
        // The scene that text n names, written beside the descriptor.
        Area& scene(int n, const WorldSceneWriter& scene);
        Area& scene(int n, std::vector<uint8_t> bytes);
        // The trigger level (text 8), written as "<area>_triggers.gmap".
        Area& triggers(const LevelFileWriter& level);

    private:
        friend class LevelWriter;
        std::string m_stem;
        std::string m_texts[18];
        int32_t m_integers[3] = {};
        std::map<std::string, std::vector<uint8_t>> m_files;
    };

    // A new area; its descriptor is "./<stem>.array", its name text 1 and its
    // space type text 2.
    Area& area(const std::string& stem, const std::string& name, const std::string& spaceType = "OPEN_SPACE");
    // Areas named in the world list without a descriptor file.
    LevelWriter& missingArea(const std::string& descriptorFile);

    // The sky scene ("./<stem>_sky.bdae" unless a name is given).
    LevelWriter& sky(const WorldSceneWriter& scene, const std::string& file = "./level_sky.bdae");
    // Where the skater starts: a placed object of the start level.
    LevelWriter& start(const std::string& name, float x, float y, float z, const std::string& level = "./start.gmap");
    LevelWriter& placed(const LevelFileWriter::PlacedObject& object);

    // Every file by name (relative to the data folder); the world list is
    // "skateworld.array".
    std::vector<File> files() const;
    // Writes them into the folder; false when one cannot be written.
    bool write(const std::string& folder) const;

    // A sky: a 2,000-unit box under "SKY_skybox" and a "sun" node.
    static WorldSceneWriter DefaultSky();

private:
    std::vector<std::string> m_areaFiles;
    std::vector<Area> m_areas;
    std::string m_skyFile;
    std::vector<uint8_t> m_sky;
    std::string m_startName;
    std::string m_startLevel;
    LevelFileWriter m_level;
};

} // namespace packkit
