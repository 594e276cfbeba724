#pragma once
// The catalogue's own interface texts in one language, from the bundle's
// "strings.bar": a resource library holding, per language, a text entry
// (UTF-16LE units, each text ended by a 0 unit) and an offsets entry (a
// 16-bit count K, then K 16-bit byte offsets, offset k where text k + 1
// starts; they wrap after 65,535 bytes).

#include <cstdint>
#include <string>

namespace vuv {

class VUVcStr
{
public:
    static constexpr int kTextCount = 51;
    static constexpr int kMaxUnits = 2074;
    static constexpr int kLanguageCount = 6;

    struct LangInfo
    {
        int textEntry;
        int offsetsEntry;
        int texts;
        int textUnits;
        int offsetsBytes;
    };
    static const LangInfo LANG_INFO[kLanguageCount];

    static void AllocStringBuffers();
    // Loads one language; 1. A missing library, or entries beyond the buffers,
    // leave every text of the language empty (traced).
    static int LoadTexts(int language);
    // Text id (0 to 51) as UTF-8; empty for an empty text or an id or offset
    // outside the texts.
    static std::string GetNSString(int id);
    // The path of name: unchanged when absolute, else in the bundle's "_packMac".
    static bool GetFileName(const char* name, char* out);
    static void Free();

    static uint32_t* _StrMgr_Packs;
    static int32_t* _StrMgr_Offsets;

private:
    static bool readLanguage(const LangInfo& row);
    static void clear();
};

} // namespace vuv
