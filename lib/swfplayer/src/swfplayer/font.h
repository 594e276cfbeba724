#pragma once
// A font definition of a movie (DefineFont, DefineFont2, DefineFont3, with
// DefineFontInfo, DefineFontInfo2 and DefineFontAlignZones adding to it):
// its name and style, embedded glyph shapes, the table from character codes
// to glyph indices, and the optional layout (ascent, descent, leading,
// advances, kerning pairs).
//
// Glyph units are 1024 per em, but 20480 for a DefineFont3 font (the format
// stores those finer units) and for any font with a non-empty align-zone
// table. get_glyph prefers glyphs rendered from device fonts chosen by the
// font's name and style (a bitmap font, else a TrueType face) and falls back
// to the embedded shapes; a font whose player is gone answers from its
// embedded shapes only.

#include "base/array.h"
#include "base/hash.h"
#include "base/tu_string.h"
#include "swfplayer/character_def.h"
#include "swfplayer/smart_ptr.h"

#include <cstdint>

namespace swfplayer {

class movie_definition_sub;
class shape_character_def;
class stream;
struct glyph;

class font : public character_def
{
public:
    struct kerning_pair
    {
        uint16_t char0;
        uint16_t char1;
        bool operator==(const kerning_pair& other) const { return char0 == other.char0 && char1 == other.char1; }
    };

    struct zone_record
    {
        struct zone_data
        {
            float alignment_coordinate = 0;
            float range = 0;
        };
        array<zone_data> zone_data_list;
        bool zone_mask_y = false;
        bool zone_mask_x = false;
    };

    // The code table's hash: the code itself.
    struct simple_code_hash
    {
        int operator()(uint16_t code) const { return code; }
    };

    explicit font(player* owner);
    ~font() override;

    bool is(int class_code) const override { return class_code == FONT || character_def::is(class_code); }

    // The body of DefineFont, DefineFont2 or DefineFont3 after the id.
    void read(stream* in, int tag_code, movie_definition_sub* m);
    // The body of DefineFontInfo or DefineFontInfo2 after the id.
    void read_font_info(stream* in, int tag_code);
    // The body of DefineFontAlignZones after the id.
    void read_font_alignzones(stream* in, int tag_code);
    // One code per glyph, mapped to its index; a repeated code keeps the later.
    void read_code_table(stream* in);

    // Fills g for a character code at a pixel size; false when nothing
    // answers for it (g then keeps index -1 and advance 512).
    bool get_glyph(glyph& g, uint16_t code, int size) const;
    // The embedded shape of glyph index, or null.
    shape_character_def* get_glyph_by_index(int index) const;
    int get_glyph_count() const { return m_glyphs.size(); }

    // The device font's units per em (1024 for a bitmap font), else 1.
    float get_units_per_em() const;
    // The device font's line height in its units, else 0.
    float get_height() const;
    // The stored adjustment of the pair, else 0.
    float get_kerning_adjustment(int code1, int code2) const;
    // Whether glyph units are 20480 per em.
    bool has_fine_units() const { return m_is_define_font3 || m_zone_table.size() > 0; }

    // Name, style flags, table hint and layout values; no shapes or tables.
    void copy_from(const font* other);

    const tu_string& get_name() const { return m_name; }
    void set_name(const tu_string& name) { m_name = name; }
    bool is_bold() const { return m_is_bold; }
    bool is_italic() const { return m_is_italic; }
    void set_style(bool bold, bool italic)
    {
        m_is_bold = bold;
        m_is_italic = italic;
    }
    bool is_small_text() const { return m_is_small_text; }
    bool is_shift_jis() const { return m_is_shift_jis; }
    bool is_ansi() const { return m_is_ansi; }
    bool has_wide_codes() const { return m_has_wide_codes; }
    float get_ascent() const { return m_ascent; }
    float get_descent() const { return m_descent; }
    float get_leading() const { return m_leading; }
    const array<float>& get_advance_table() const { return m_advance_table; }
    int get_csm_table_hint() const { return m_csm_table_hint; }
    const array<zone_record>& get_zone_table() const { return m_zone_table; }
    movie_definition_sub* get_owning_movie() const { return m_owning_movie; }

private:
    typedef hash<uint16_t, int, simple_code_hash> code_table;
    typedef hash<kerning_pair, float> kerning_table;

    void read_define_font(stream* in, movie_definition_sub* m);
    void read_define_font2(stream* in, int tag_code, movie_definition_sub* m);
    void read_glyph_shape(stream* in, int64_t position, int tag_code, movie_definition_sub* m, int index);
    void read_layout(stream* in);
    void set_code(uint16_t code, int index);

    array<smart_ptr<shape_character_def>> m_glyphs;
    tu_string m_name;
    movie_definition_sub* m_owning_movie = nullptr;
    bool m_is_small_text = false;
    bool m_is_shift_jis = false;
    bool m_is_ansi = true;
    bool m_is_italic = false;
    bool m_is_bold = false;
    bool m_has_wide_codes = false;
    // Its shapes and layout are in the format's 20480 units per em.
    bool m_is_define_font3 = false;
    code_table* m_code_table = nullptr;
    float m_ascent = 0;
    float m_descent = 0;
    float m_leading = 0;
    array<float> m_advance_table;
    kerning_table* m_kerning_pairs = nullptr;
    uint8_t m_csm_table_hint = 0;
    array<zone_record> m_zone_table;
};

} // namespace swfplayer
