#pragma once
// The game's texts in one language at a time, from the resource
// "text.<code>.bin": named tables of named texts, found by id (table in the
// high 16 bits, text in the low 16) or by names; and number formatting with
// the language's thousands separator.

#include "Text/StringTable.h"

#include <cstdint>
#include <memory>
#include <vector>

enum TypeLanguage
{
    LANGUAGE_EN = 0,
    LANGUAGE_FR = 1,
    LANGUAGE_DE = 2,
    LANGUAGE_SP = 3,
    LANGUAGE_IT = 4,
    LANGUAGE_JP = 5,
    LANGUAGE_NONE = 6, // no language loaded
};

extern const char* const LANGUAGE_NAMES[LANGUAGE_NONE];

class StringMgr
{
public:
    static constexpr int REWRITE_BUFFER_SIZE = 1000;

    StringMgr();
    ~StringMgr();
    StringMgr(const StringMgr&) = delete;
    StringMgr& operator=(const StringMgr&) = delete;

    // The instance made last, or null.
    static StringMgr* Get() { return s_instance; }

    // Whether the next SetLanguage loads the texts or only declares the tables.
    void SetLoadAllTable(bool loadAll) { m_loadAll = loadAll; }
    // Loads the language's text file, and has the Flash player pick fonts
    // for the language; nothing when it is loaded already.
    // False, with the request logged, for a value that is no language, and
    // for a file that is missing or corrupt (the tables read before the fault
    // stay, and the next request for the language tries the file again).
    bool SetLanguage(TypeLanguage language);
    TypeLanguage GetLanguage() const { return m_language; }

    // An empty text for an id outside the loaded texts.
    const char* GetString(int id) const;
    // Null when no table or no text has the name.
    const char* GetString(const char* table, const char* name) const;
    int GetTableCount() const { return m_tableCount; }

    // value with its digits grouped by thousands; valid until the next call.
    const char* Format(int value);

    // Reads the bytes of the text file `fileName` as the current language's
    // tables; a damaged file is logged by name.
    bool LoadTables(const void* bytes, int size, const char* fileName);

    // The text as the Flash text fields show it: a space before "!", "?",
    // ":" or ";" becomes a no-break space and "|" the line-break byte 0x11.
    // Such texts come back in one of two alternating buffers (valid until the
    // call after next that rewrites); others, and texts whose rewritten form
    // would not fit a buffer (logged), come back as they are.
    static const char* PrepareText(const char* text);

private:
    void freeTables();
    const char* rewrite(const char* text);

    char m_rewriteBuffers[2][REWRITE_BUFFER_SIZE];
    int m_nextRewriteBuffer = 0;
    TypeLanguage m_language = LANGUAGE_NONE;
    bool m_loaded = false; // whether m_language's file loaded whole
    int32_t m_tableCount = -1;
    std::vector<std::unique_ptr<StringTable>> m_tables;
    bool m_loadAll = false;
    char m_formatBuffer[24];

    static StringMgr* s_instance;
};
