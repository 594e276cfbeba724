/*
 * Reads the world list into locals and takes it over only when every field has been read, so a
 * failed Read keeps the former list. The constructor starts from empty texts, which the getters
 * return if its file is refused.
 */
#include "Game/World/WorldFileList.h"

#include "Core/Logs.h"
#include "Game/World/WorldTexts.h"
#include "IO/DataStream/DataStream.h"
#include "IO/DataStream/ResStream.h"

WorldFileList::WorldFileList(const char* fileName)
    : m_skyFile(WorldTexts::Empty()), m_startName(WorldTexts::Empty()), m_startLevel(WorldTexts::Empty()),
      m_lastText(WorldTexts::Empty())
{
    ResStream file(fileName, Stream::MODE_READ);
    Read(file, fileName);
}

bool WorldFileList::Read(Stream& file, const char* fileName)
{
    DataStream in(file, DataStream::BIG);
    const int32_t count = in.ReadInt();
    // Tested before the count is used, because a count from a truncated read says nothing about
    // the file.
    if (in.IsTruncated()) {
        Logs::errorf("world list \"%s\" cannot be read", fileName);
        return false;
    }
    // The limit also bounds the loop below, so a damaged count cannot start a huge number of
    // allocations. Zero areas is accepted.
    if (count < 0 || count > MAX_AREAS) {
        Logs::errorf("world list \"%s\" names %d areas (0 to %d allowed)", fileName, count, MAX_AREAS);
        return false;
    }
    std::vector<std::unique_ptr<char[]>> areaFiles;
    for (int32_t i = 0; i < count; ++i)
        areaFiles.push_back(in.ReadAndAllocateString());
    std::unique_ptr<char[]> texts[4];
    for (auto& text : texts)
        text = in.ReadAndAllocateString();
    if (in.IsTruncated()) {
        Logs::errorf("world list \"%s\" is truncated", fileName);
        return false;
    }
    // Nothing from here on can refuse the file, so the members change together. The order of the
    // four texts is their order in the file.
    m_areaFiles = std::move(areaFiles);
    m_skyFile = std::move(texts[0]);
    m_startName = std::move(texts[1]);
    m_startLevel = std::move(texts[2]);
    m_lastText = std::move(texts[3]);
    return true;
}

const char* WorldFileList::GetAreaFile(int area) const
{
    if (area < 0 || area >= GetAreaCount())
        return "";
    return m_areaFiles[area].get();
}
