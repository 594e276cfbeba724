/*
 * Keeps a table's names and texts in two memory blocks, with arrays of offsets into them. The
 * constructor takes only what the file's header gives; ReadBody, called when the stream stands at
 * the table's body, fills the blocks or skips them. Without loaded texts, a lookup by index gives
 * an empty text and one by name gives null.
 */
#include "Text/StringTable.h"

#include "IO/DataStream/DataStream.h"
#include "Text/StringMgr.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

StringTable::StringTable(int number, const char* name, int nameLength, int count) : m_number(number), m_count(count)
{
    nameLength = std::clamp(nameLength, 0, MAX_NAME_LENGTH);
    std::memcpy(m_name, name, nameLength);
    m_name[nameLength] = '\0';
}

const char* StringTable::rawText(int index) const
{
    // A block that is present means that all m_count offsets are filled, since a failed read drops
    // the blocks again.
    if (!m_textBlock || index < 0 || index >= m_count)
        return nullptr;
    return m_textBlock.get() + m_textOffsets[index];
}

const char* StringTable::GetString(int index) const
{
    const char* text = rawText(index);
    return text ? StringMgr::PrepareText(text) : "";
}

const char* StringTable::GetString(const char* name) const
{
    if (!m_nameBlock || !name)
        return nullptr;
    for (int i = 0; i < m_count; ++i) {
        if (strcasecmp(m_nameBlock.get() + m_nameOffsets[i], name) == 0)
            return StringMgr::PrepareText(rawText(i));
    }
    return nullptr;
}

bool StringTable::ReadBody(DataStream& in, bool loadTexts)
{
    const int32_t nameBlockSize = in.ReadInt();
    const int32_t textBlockSize = in.ReadInt();
    // Outside the blocks each text has a 2-byte name offset and a 2-byte length: 10 texts with
    // blocks of 100 and 200 bytes make 340. The sum is done in 64 bits so that a huge count cannot
    // overflow it.
    const int64_t bodySize = 4 * static_cast<int64_t>(m_count) + nameBlockSize + textBlockSize;
    if (nameBlockSize < 0 || textBlockSize < 0 || !in.HasBytes(bodySize)) {
        m_count = 0;
        return false;
    }
    if (!loadTexts) {
        in.Seek(static_cast<int>(bodySize), DataStream::SEEK_FROM_CURRENT);
        return true;
    }
    if (readTexts(in, nameBlockSize, textBlockSize))
        return true;
    m_textBlock.reset();
    m_nameBlock.reset();
    m_count = 0;
    return false;
}

bool StringTable::readTexts(DataStream& in, int32_t nameBlockSize, int32_t textBlockSize)
{
    m_nameOffsets.resize(m_count);
    for (int32_t& offset : m_nameOffsets) {
        offset = in.ReadShort();
        if (offset < 0 || offset >= nameBlockSize)
            return false;
    }
    // The blocks get one byte more than the file gives, so that every name
    // and text ends in a zero whatever the file holds.
    m_nameBlock.reset(new char[nameBlockSize + 1]);
    in.Read(m_nameBlock.get(), nameBlockSize);
    m_nameBlock[nameBlockSize] = '\0';

    m_textBlock.reset(new char[textBlockSize + 1]);
    m_textBlock[textBlockSize] = '\0';
    m_textOffsets.resize(m_count);
    int32_t used = 0;
    for (int32_t& offset : m_textOffsets) {
        const int16_t length = in.ReadShort();
        // A text takes its length plus one byte for the zero: with 6 of 10 bytes used, the longest
        // that fits has 3 characters.
        if (length < 0 || length + 1 > textBlockSize - used)
            return false;
        offset = used;
        in.Read(m_textBlock.get() + used, length + 1);
        used += length;
        // Overwrites the extra byte just read, so the text ends here whatever the file had in that
        // place.
        m_textBlock[used++] = '\0';
    }
    // The reads above are not checked one by one; a stream that ran out is noticed here.
    return !in.IsTruncated();
}
