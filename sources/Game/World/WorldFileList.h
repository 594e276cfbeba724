#pragma once
// The level's world list ("./skateworld.array"): the area descriptor file of
// each area, the sky's scene file, and the placed-object record (name and
// level file) where the skater starts. Big-endian: the area count, the area
// file names, then the sky file, start name, start level and a last text.
//
// A file that cannot be read whole, or that names more areas than a level
// may have, is refused with a logged error and leaves the list empty (no
// areas, every text empty).

#include <memory>
#include <vector>

class Stream;

class WorldFileList
{
public:
    static constexpr int MAX_AREAS = 12;

    explicit WorldFileList(const char* fileName);
    // Reads the list from a stream holding the whole file; `fileName` names
    // it in errors. False, with the list left as it was, on a bad file.
    bool Read(Stream& file, const char* fileName);

    int GetAreaCount() const { return static_cast<int>(m_areaFiles.size()); }
    // The descriptor file of area i (0 to count - 1); "" outside.
    const char* GetAreaFile(int area) const;
    const char* GetSkyFile() const { return m_skyFile.get(); }
    const char* GetStartName() const { return m_startName.get(); }
    const char* GetStartLevel() const { return m_startLevel.get(); }
    const char* GetLastText() const { return m_lastText.get(); }

private:
    std::vector<std::unique_ptr<char[]>> m_areaFiles;
    std::unique_ptr<char[]> m_skyFile;
    std::unique_ptr<char[]> m_startName;
    std::unique_ptr<char[]> m_startLevel;
    std::unique_ptr<char[]> m_lastText;
};
