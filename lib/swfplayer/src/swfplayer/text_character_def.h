#pragma once
// Static text: the DefineText (11) and DefineText2 (33) character, runs of
// glyph indices with advances that it draws with its fonts' embedded shapes.

#include "base/array.h"
#include "swfplayer/character_def.h"
#include "swfplayer/csm_text_settings.h"
#include "swfplayer/matrix.h"
#include "swfplayer/rect.h"
#include "swfplayer/text_glyph_record.h"

namespace swfplayer {

class movie_definition_sub;
class stream;

class text_character_def : public character_def
{
public:
    text_character_def(player* owner, movie_definition_sub* m);

    // The tag's body after the character id. Bit counts above 32 and runs
    // beyond the tag's end stop the read (logged): the runs read so far stay.
    void read(stream* in, int tag_type, movie_definition_sub* m);
    void display(character* instance) override;
    void prepare_meshes(character* instance) override;
    void get_bound(rect* bound) override { *bound = m_bounds; }
    void csm_textsetting(stream* in, int tag_type) override;

    const matrix& get_matrix() const { return m_matrix; }
    array<text_glyph_record>& get_records() { return m_text_glyph_records; }
    bool get_use_flash_type() const { return m_csm.use_flash_type; }
    int get_grid_fit() const { return m_csm.grid_fit; }
    float get_thickness() const { return m_csm.thickness; }
    float get_sharpness() const { return m_csm.sharpness; }

private:
    // The movie whose fonts the runs name.
    movie_definition_sub* m_movie;
    rect m_bounds;
    matrix m_matrix;
    array<text_glyph_record> m_text_glyph_records;
    csm_text_settings m_csm;
};

// DefineText and DefineText2: reads the id and the body and adds the text to
// the movie.
void define_text_loader(stream* in, int tag_type, movie_definition_sub* m);

} // namespace swfplayer
