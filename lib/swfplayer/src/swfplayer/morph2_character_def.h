#pragma once
// A morph shape (DefineMorphShape 46, DefineMorphShape2 84): a shape defined
// at a start and an end state with matching styles and edges, shown
// interpolated by its instance's ratio. The two states are hidden shapes;
// the morph's own shape data holds the interpolation last displayed, and
// its tessellation is kept until the ratio changes.

#include "swfplayer/shape_character_def.h"
#include "swfplayer/smart_ptr.h"

#include <cstdint>

namespace swfplayer {

class morph2_character_def : public shape_character_def
{
public:
    explicit morph2_character_def(player* owner);
    ~morph2_character_def() override;

    // The tag's body after the id. Counts are believed only as far as the
    // tag's bytes can hold them.
    void read(stream* in, int tag_code, bool with_style, movie_definition_sub* m);
    // At the instance's ratio, scale and parent's pixel scale (1 without a
    // parent); nothing at a scale near 0.
    void display(character* instance) override;
    using shape_character_def::display;

    const shape_character_def* get_start_state() const { return m_shape1.get_ptr(); }
    const shape_character_def* get_end_state() const { return m_shape2.get_ptr(); }

private:
    void read_fill_styles(stream* in, int tag_code, movie_definition_sub* m);
    void read_line_styles(stream* in, int tag_code, movie_definition_sub* m);
    // The own data takes the start state's sizes.
    void size_own_data();
    void interpolate(float ratio);
    void interpolate_paths(float ratio);

    smart_ptr<shape_character_def> m_shape1;
    smart_ptr<shape_character_def> m_shape2;
    // The offset of the end edges as read; the edges are read in order.
    uint32_t m_offset = 0;
    int m_fill_style_count = 0;
    int m_line_style_count = 0;
    float m_last_ratio = -1;
    mesh_set* m_mesh = nullptr;
};

} // namespace swfplayer
