#pragma once
// The interface through which tag loaders write into a timeline being read:
// the whole movie (movie_def_impl) or the timeline of a DefineSprite. Also
// the state both share while reading.

#include "base/array.h"
#include "base/hash.h"
#include "base/tu_string.h"
#include "swfplayer/movie_definition.h"

namespace swfplayer {

class abc_def;
class bitmap_character_def;
class cxform;
class execute_tag;
class font;
class matrix;
class sound_sample;
class stream;

class movie_definition_sub : public movie_definition
{
public:
    typedef array<execute_tag*> tag_list;

    explicit movie_definition_sub(player* owner) : movie_definition(owner) { }

    bool is(int class_code) const override
    {
        return class_code == MOVIE_DEFINITION_SUB || character_def::is(class_code);
    }
    int get_frame_count() const override { return m_frame_count; }

    // The control tags of a frame in file order; the caller keeps the frame
    // below get_frame_count().
    virtual const array<execute_tag*>& get_playlist(int frame) const = 0;
    virtual const array<execute_tag*>& get_init_actions(int frame) const = 0;
    // Null when nothing is exported under the name (any letter case).
    virtual character_def* get_exported_resource(const tu_string& name) = 0;
    virtual character_def* get_character_def(int id) = 0;
    // False, with *frame untouched, for an unknown label (any letter case).
    virtual bool get_labeled_frame(const char* label, int* frame) = 0;
    virtual void add_symbol_class(int id, const tu_string& name) = 0;
    virtual void add_scene(int frame, const tu_string& name) = 0;
    virtual void add_frame_label(int frame, const tu_string& label) = 0;
    virtual void add_abc(tu_string& name, abc_def* abc) = 0;
    // The dictionaries hold what they are given strongly; give each id once.
    virtual void add_character(int id, character_def* def) = 0;
    virtual void add_font(int id, font* f) = 0;
    virtual font* get_font(int id) = 0;
    // The definition takes ownership of the tag.
    virtual void add_execute_tag(execute_tag* tag) = 0;
    virtual void add_init_action(int sprite_id, execute_tag* tag) = 0;
    // Names the frame being loaded.
    virtual void add_frame_name(const char* label) = 0;
    virtual bitmap_character_def* get_bitmap_character(int id) = 0;
    virtual void add_bitmap_character(int id, bitmap_character_def* def) = 0;
    virtual sound_sample* get_sound_sample(int id) = 0;
    virtual void add_sound_sample(int id, sound_sample* sample) = 0;
    virtual void export_resource(const tu_string& name, character_def* def) = 0;
    virtual void add_import(const tu_string& source_url, int id, const tu_string& symbol) = 0;
    // Keeps a movie this one imported from alive as long as this one: what
    // it imported may still look things up in its source.
    virtual void add_import_source(movie_definition* /*source*/) { }
    virtual void add_bitmap_info(bitmap_info* bitmap) = 0;
    virtual int get_create_bitmaps() const = 0;
    virtual int get_create_font_shapes() const = 0;
    // Whether the tag loop has run.
    virtual bool is_multithread() const { return false; }

    // What a place-object tag may place under id: a character definition,
    // else a bitmap.
    character_def* get_placeable_character(int id);

    int get_loading_frame() const { return m_loading_frame; }

    // Sound-handler id of the streamed sound, its format and its first frame.
    int m_stream_sound_id = -1;
    int m_stream_sound_format = 0;
    int m_stream_sound_start_frame = -1;
    // From FileAttributes.
    bool m_has_metadata = false;
    bool m_is_as3 = false;
    // The records last placed at each depth while this timeline is read.
    hash<int, const cxform*> m_cxform_by_depth;
    hash<int, const matrix*> m_matrix_by_depth;

protected:
    // Reads one tag of the timeline: a ShowFrame closes the frame being
    // loaded, any other code goes to its registered loader (a code without
    // one is logged). Answers the code; the end its header gives goes to
    // tag_end when asked.
    int read_tag(stream* in, int* tag_end = nullptr);
    // Appends the tag to the frame being loaded in lists, grown on demand;
    // beyond the declared frame count the tag is deleted (logged once).
    void add_to_loading_frame(array<tag_list>* lists, execute_tag* tag);
    static void delete_tags(array<tag_list>* lists);

    // 0 until the header is read; then at least 1.
    int m_frame_count = 0;
    // The 0-based frame whose tags are being read.
    int m_loading_frame = 0;
    bool m_stop_loading = false;

private:
    bool m_beyond_frames_logged = false;
};

} // namespace swfplayer
