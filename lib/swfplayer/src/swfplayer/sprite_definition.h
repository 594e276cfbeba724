#pragma once
// The shared definition of a movie-clip symbol: the body of a DefineSprite
// tag, read once and instantiated wherever the symbol is placed. It keeps
// only its frames (the control tags of each) and frame labels; dictionary
// questions go to the movie it belongs to, and dictionary tags inside its
// body are refused (logged, and what their loader made is released).
//
// The owning movie holds this definition through its dictionary; the
// definition knows it weakly, so a clip that outlives its movie finds
// nothing rather than a freed movie. createEmptyMovieClip makes one with no
// movie: one frame whose one tag does nothing.

#include "base/array.h"
#include "base/hash.h"
#include "base/stringi_hash_functor.h"
#include "base/tu_stringi.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/weak_ptr.h"

namespace swfplayer {

class sprite_definition : public movie_definition_sub
{
public:
    // A null movie makes the empty run-time definition.
    sprite_definition(player* owner, movie_definition_sub* movie);
    ~sprite_definition() override;

    // The body after the sprite id: frame count, then tags up to the end of
    // the DefineSprite tag.
    void read(stream* in);

    bool is(int class_code) const override
    {
        return class_code == SPRITE_DEFINITION || movie_definition_sub::is(class_code);
    }
    // A movie clip of this definition, in the parent's root.
    character* create_character_instance(character* parent, int id) override;

    int get_version() const override;
    float get_width_pixels() const override { return 1.0f; }
    float get_height_pixels() const override { return 1.0f; }
    float get_frame_rate() const override;
    root* create_instance() override { return nullptr; }
    void visit_imported_movies(import_visitor* /*visitor*/) override { }
    int get_bitmap_info_count() const override { return 0; }
    bitmap_info* get_bitmap_info(int /*i*/) const override { return nullptr; }

    const array<execute_tag*>& get_playlist(int frame) const override;
    const array<execute_tag*>& get_init_actions(int frame) const override;
    character_def* get_exported_resource(const tu_string& name) override;
    character_def* get_character_def(int id) override;
    bool get_labeled_frame(const char* label, int* frame) override;
    void add_symbol_class(int /*id*/, const tu_string& /*name*/) override { }
    void add_scene(int /*frame*/, const tu_string& /*name*/) override { }
    void add_frame_label(int /*frame*/, const tu_string& /*label*/) override { }
    void add_abc(tu_string& name, abc_def* abc) override;
    void add_character(int id, character_def* def) override;
    void add_font(int id, font* f) override;
    font* get_font(int id) override;
    void add_execute_tag(execute_tag* tag) override;
    void add_init_action(int sprite_id, execute_tag* tag) override;
    void add_frame_name(const char* label) override;
    bitmap_character_def* get_bitmap_character(int id) override;
    void add_bitmap_character(int id, bitmap_character_def* def) override;
    sound_sample* get_sound_sample(int id) override;
    void add_sound_sample(int id, sound_sample* sample) override;
    void export_resource(const tu_string& name, character_def* def) override;
    void add_import(const tu_string& /*source_url*/, int /*id*/, const tu_string& /*symbol*/) override { }
    void add_bitmap_info(bitmap_info* bitmap) override;
    int get_create_bitmaps() const override { return 0; }
    int get_create_font_shapes() const override { return 0; }

    movie_definition_sub* get_movie() const { return m_movie.get_ptr(); }

private:
    weak_ptr<movie_definition_sub> m_movie;
    // Grown up to the last frame with tags; later frames read empty.
    array<tag_list> m_playlists;
    hash<tu_stringi, int, stringi_hash_functor>* m_named_frames = nullptr;
};

// DefineSprite (39): a u16 id, then the body, added to the dictionary.
void sprite_loader(stream* in, int tag_type, movie_definition_sub* m);

} // namespace swfplayer
