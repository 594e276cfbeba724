#pragma once
// Text metrics and glyph pictures from TrueType fonts through FreeType: the
// DejaVu Sans faces in the data folder stand in for the phone's system font
// (regular, bold, italic), sized in points as pixels. Advances are kept per
// face, size and character once asked.

#include "platform/text/TextMetrics.h"

#include <cstdint>
#include <string>
#include <unordered_map>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace platform {

class FreeTypeTextMetrics : public TextMetrics
{
public:
    // The font file of each style, by FontStyle.
    static const char* const FONT_FILES[3];

    FreeTypeTextMetrics() = default;
    ~FreeTypeTextMetrics() override;
    FreeTypeTextMetrics(const FreeTypeTextMetrics&) = delete;
    FreeTypeTextMetrics& operator=(const FreeTypeTextMetrics&) = delete;

    // Loads the three faces from the folder (a path ending in "/"); false,
    // naming the file that failed in a logged line, when one does not load.
    bool load(const std::string& folder);
    bool isLoaded() const { return m_faces[0] != nullptr; }

    float advance(char32_t c, const Font& font) const override;
    LineMetrics lineMetrics(const Font& font) const override;
    bool rasterize(char32_t c, const Font& font, GlyphBitmap& out) const override;

private:
    // The font's face at its size; null while nothing is loaded.
    FT_FaceRec_* sized(const Font& font) const;
    void unload();

    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_faces[3] = { nullptr, nullptr, nullptr };
    // The size each face was last set to, in 26.6 points.
    mutable long m_sizes[3] = { 0, 0, 0 };
    mutable std::unordered_map<uint64_t, float> m_advances;
};

} // namespace platform
