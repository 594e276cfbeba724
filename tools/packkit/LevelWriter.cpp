/*
 * Collects areas, a sky and a start level, then files turns them into named byte blocks and write
 * puts those on disk. Files are stored under the "./name" form that descriptors use and lose the
 * "./" only on output. A reference from area lasts until the next area call, which may move the
 * vector's elements, so an area is best completed in one chain.
 */
#include "packkit/LevelWriter.h"

#include "packkit/AreaDescriptorWriter.h"
#include "packkit/WorldListWriter.h"

#include <fstream>

namespace packkit {

namespace {

// "./name" without the "./", as files are written.
std::string Plain(const std::string& name)
{
    // Searching backwards from position 0 tests the prefix alone: "./a.bdae" gives "a.bdae", and
    // other names pass unchanged.
    return name.rfind("./", 0) == 0 ? name.substr(2) : name;
}

} // namespace

LevelWriter::Area& LevelWriter::Area::text(int n, const std::string& value)
{
    // Numbers count from 1 and the array from 0; a number outside the range is ignored.
    if (n >= 1 && n <= 18)
        m_texts[n - 1] = value;
    return *this;
}

LevelWriter::Area& LevelWriter::Area::integer(int n, int32_t value)
{
    if (n >= 1 && n <= 3)
        m_integers[n - 1] = value;
    return *this;
}

LevelWriter::Area& LevelWriter::Area::scene(int n, const WorldSceneWriter& scene)
{
    return this->scene(n, scene.bytes());
}

LevelWriter::Area& LevelWriter::Area::scene(int n, std::vector<uint8_t> bytes)
{
    const std::string file = "./" + m_stem + "_" + std::to_string(n) + ".bdae";
    // The same number again replaces the earlier bytes, since the name depends only on the stem
    // and the number.
    m_files[file] = std::move(bytes);
    return text(n, file);
}

LevelWriter::Area& LevelWriter::Area::triggers(const LevelFileWriter& level)
{
    const std::string file = "./" + m_stem + "_triggers.gmap";
    m_files[file] = level.bytes();
    return text(8, file);
}

LevelWriter::Area& LevelWriter::area(const std::string& stem, const std::string& name, const std::string& spaceType)
{
    m_areas.emplace_back();
    Area& area = m_areas.back();
    area.m_stem = stem;
    area.text(1, name).text(2, spaceType);
    m_areaFiles.push_back("./" + stem + ".array");
    return area;
}

LevelWriter& LevelWriter::missingArea(const std::string& descriptorFile)
{
    // Enters the list without an Area behind it, so files lists the name but produces no
    // descriptor.
    m_areaFiles.push_back(descriptorFile);
    return *this;
}

LevelWriter& LevelWriter::sky(const WorldSceneWriter& scene, const std::string& file)
{
    m_skyFile = file;
    m_sky = scene.bytes();
    return *this;
}

LevelWriter& LevelWriter::start(const std::string& name, float x, float y, float z, const std::string& level)
{
    m_startName = name;
    m_startLevel = level;
    // The start is also an ordinary placed object, so a second call replaces the name and level
    // but adds another object.
    return placed({ name, { x, y, z }, {}, {} });
}

LevelWriter& LevelWriter::placed(const LevelFileWriter::PlacedObject& object)
{
    m_level.placedObject(object);
    return *this;
}

std::vector<LevelWriter::File> LevelWriter::files() const
{
    std::vector<File> files;
    WorldListWriter list;
    list.areaFiles = m_areaFiles;
    list.skyFile = m_skyFile;
    list.startName = m_startName;
    list.startLevel = m_startLevel;
    files.emplace_back("skateworld.array", list.bytes());
    for (const Area& area : m_areas) {
        AreaDescriptorWriter descriptor;
        for (int n = 1; n <= 18; ++n)
            descriptor.text(n, area.m_texts[n - 1]);
        for (int n = 1; n <= 3; ++n)
            descriptor.integer(n, area.m_integers[n - 1]);
        files.emplace_back(area.m_stem + ".array", descriptor.bytes());
        for (const auto& [name, bytes] : area.m_files)
            files.emplace_back(Plain(name), bytes);
    }
    if (!m_skyFile.empty())
        files.emplace_back(Plain(m_skyFile), m_sky);
    // Objects from placed reach a file only once start has named a level.
    if (!m_startLevel.empty())
        files.emplace_back(Plain(m_startLevel), m_level.bytes());
    return files;
}

bool LevelWriter::write(const std::string& folder) const
{
    for (const auto& [name, bytes] : files()) {
        // The folder must exist, as the stream does not create it. On failure the files written
        // before stay behind.
        std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
            return false;
    }
    return true;
}

WorldSceneWriter LevelWriter::DefaultSky()
{
    WorldSceneWriter sky;
    sky.node("SKY_skybox").mesh("SKY_skybox", { WorldSceneWriter::Box({ -1000, -1000, -1000 }, { 1000, 1000, 1000 }) });
    sky.node("sun", "", { 0, 5000, 3000 });
    return sky;
}

} // namespace packkit
