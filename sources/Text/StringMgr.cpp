/*
 * Loads one language's text file into tables and answers lookups in them. SetLanguage drops the
 * old tables, fetches the file and hands its bytes to LoadTables, which reads all the table
 * headers and then the bodies in the same order. Lookups end in a StringTable, which prepares its
 * result with the rewrite buffers of the current instance. SetLoadAllTable has to come before
 * SetLanguage, since a load clears that flag again.
 */
#include "Text/StringMgr.h"

#include "Core/Logs.h"
#include "Game/ResManager/FileManager.h"
#include "IO/DataStream/BufferStream.h"
#include "IO/DataStream/DataStream.h"
#include "base/utf8.h"
#include "swfplayer/swfplayer_files.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const LANGUAGE_NAMES[LANGUAGE_NONE] = { "EN", "FR", "DE", "SP", "IT", "JP" };

StringMgr* StringMgr::s_instance = nullptr;

namespace {

// Table header: text count, name length, and at least an empty name.
constexpr int MIN_TABLE_HEADER_BYTES = 4 + 2;

// Whether the text holds what display preparation rewrites.
bool needsRewrite(const char* text)
{
    // Looking one character ahead stays within the string, because after the last character comes
    // the terminating zero.
    for (const char* c = text; *c; ++c) {
        if (*c == '|' || (*c == ' ' && (c[1] == '!' || c[1] == '?' || c[1] == ':' || c[1] == ';')))
            return true;
    }
    return false;
}

} // namespace

StringMgr::StringMgr()
{
    s_instance = this;
}

StringMgr::~StringMgr()
{
    // An instance made later may have taken the pointer over; it then stays reachable.
    if (s_instance == this)
        s_instance = nullptr;
}

void StringMgr::freeTables()
{
    m_tables.clear();
    m_tableCount = 0;
}

bool StringMgr::SetLanguage(TypeLanguage language)
{
    // LANGUAGE_NONE is refused too, which keeps the index into LANGUAGE_NAMES within its entries.
    // The tables loaded before stay.
    if (language < LANGUAGE_EN || language >= LANGUAGE_NONE) {
        Logs::errorf("Unknown language %d", static_cast<int>(language));
        return false;
    }
    if (language == m_language && m_loaded)
        return true;
    // From here on, unrewritten texts handed out earlier point to freed memory, and a failed load
    // does not bring the old language back.
    freeTables();
    m_language = language;
    // The Flash texts of the language need its fonts.
    set_flash_font_language(language);

    char name[32];
    std::snprintf(name, sizeof name, "text.%s.bin", LANGUAGE_NAMES[language]);
    const int id = FileManager::_GetId(name);
    int size = 0;
    const uint8_t* bytes = id < 0 ? nullptr : FileManager::_Load(id, &size);
    bool loaded = false;
    if (bytes) {
        loaded = LoadTables(bytes, size, name);
        // The tables hold their own copies of names and texts, so the file's bytes can go.
        FileManager::_Unload(id);
    } else {
        Logs::errorf("Can't load the text file \"%s\"", name);
    }
    m_loadAll = false;
    m_loaded = loaded;
    return loaded;
}

bool StringMgr::LoadTables(const void* bytes, int size, const char* fileName)
{
    freeTables();
    BufferStream buffer(Stream::MODE_READ, size, const_cast<void*>(bytes));
    DataStream in(buffer, DataStream::LITTLE);
    const int32_t count = in.ReadInt();
    // A count that the stream cannot hold is refused before any table is made: 100 tables need at
    // least 600 bytes.
    bool complete =
        !in.IsTruncated() && count >= 0 && in.HasBytes(static_cast<int64_t>(count) * MIN_TABLE_HEADER_BYTES);
    for (int32_t i = 0; complete && i < count; ++i) {
        const int32_t texts = in.ReadInt();
        const int16_t nameLength = in.ReadShort();
        char tableName[StringTable::MAX_NAME_LENGTH];
        // The length is checked before the read, since more than 31 bytes would overrun tableName.
        // The name gets no terminating zero here, so its length goes to the table with it.
        complete = texts >= 0 && nameLength >= 0 && nameLength <= StringTable::MAX_NAME_LENGTH &&
            in.Read(tableName, nameLength) == nameLength;
        if (complete)
            m_tables.push_back(std::make_unique<StringTable>(i, tableName, nameLength, texts));
    }
    for (auto& table : m_tables) {
        if (!complete)
            break;
        // Each body must be read or skipped whole, or the next one would start at the wrong place.
        complete = table->ReadBody(in, m_loadAll);
    }
    m_tableCount = static_cast<int32_t>(m_tables.size());
    if (!complete)
        Logs::errorf("Text file \"%s\" truncated or corrupt: %d tables declared", fileName, count);
    return complete;
}

const char* StringMgr::GetString(int id) const
{
    // The id 0x00020005 means text 5 of table 2. The mask keeps the index from going negative: -1
    // gives table 65535.
    const int table = (id >> 16) & 0xFFFF;
    if (table >= static_cast<int>(m_tables.size()))
        return "";
    return m_tables[table]->GetString(id & 0xFFFF);
}

const char* StringMgr::GetString(const char* table, const char* name) const
{
    if (!table)
        return nullptr;
    for (const auto& t : m_tables) {
        if (strcasecmp(t->GetName(), table) == 0)
            return t->GetString(name);
    }
    return nullptr;
}

const char* StringMgr::Format(int value)
{
    char digits[16];
    // Widened first, because the lowest int has no positive counterpart in an int.
    const long long magnitude = std::llabs(static_cast<long long>(value));
    const int length = std::snprintf(digits, sizeof digits, "%lld", magnitude);
    char separator = ',';
    if (m_language == LANGUAGE_DE)
        separator = '.';
    else if (m_language == LANGUAGE_FR || m_language == LANGUAGE_SP || m_language == LANGUAGE_IT)
        separator = ' ';
    // French and Spanish keep four digits together: 1234 stays as it is, while 12345 becomes "12
    // 345".
    const bool grouped = !(magnitude <= 9999 && (m_language == LANGUAGE_FR || m_language == LANGUAGE_SP));

    char* out = m_formatBuffer;
    if (value < 0)
        *out++ = '-';
    for (int i = 0; i < length; ++i) {
        // A separator goes in wherever a multiple of three digits is left: for 12345 that is at i
        // = 2, giving "12,345" in English.
        if (grouped && i > 0 && (length - i) % 3 == 0)
            *out++ = separator;
        *out++ = digits[i];
    }
    *out = '\0';
    return m_formatBuffer;
}

const char* StringMgr::PrepareText(const char* text)
{
    return s_instance && text ? s_instance->rewrite(text) : text;
}

const char* StringMgr::rewrite(const char* text)
{
    if (!needsRewrite(text))
        return text;
    char* buffer = m_rewriteBuffers[m_nextRewriteBuffer];
    if (!swfplayer::format_utf_text(text, buffer, REWRITE_BUFFER_SIZE, '|')) {
        Logs::errorf("Text too long to prepare for display: %.40s...", text);
        return text;
    }
    // Flipped only on success, so a failed attempt never touches the buffer handed out last.
    m_nextRewriteBuffer ^= 1;
    return buffer;
}
