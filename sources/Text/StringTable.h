#pragma once
// One named table of a language's texts, each text with a name.

#include <cstdint>
#include <memory>
#include <vector>

class DataStream;

class StringTable
{
public:
    static constexpr int MAX_NAME_LENGTH = 31;

    StringTable(int number, const char* name, int nameLength, int count);

    int GetNumber() const { return m_number; }
    const char* GetName() const { return m_name; }
    int GetCount() const { return m_count; }
    bool IsLoaded() const { return m_textBlock != nullptr; }

    // Text index of the table, prepared for display (StringMgr::PrepareText);
    // an empty text when the index is outside the loaded texts.
    const char* GetString(int index) const;
    // The first text whose name matches ignoring case, or null.
    const char* GetString(const char* name) const;

    // Reads the table's body (its two block sizes and, when loadTexts is set,
    // its names and texts; otherwise it is skipped). False, with the table
    // left empty, when the body does not fit the stream or contradicts itself.
    bool ReadBody(DataStream& in, bool loadTexts);

private:
    bool readTexts(DataStream& in, int32_t nameBlockSize, int32_t textBlockSize);
    const char* rawText(int index) const;

    int32_t m_number;
    char m_name[MAX_NAME_LENGTH + 1];
    int32_t m_count;
    std::unique_ptr<char[]> m_textBlock;
    std::vector<int32_t> m_textOffsets;
    std::unique_ptr<char[]> m_nameBlock;
    std::vector<int32_t> m_nameOffsets;
};
