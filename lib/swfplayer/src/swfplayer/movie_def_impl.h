#pragma once
// The loaded form of one SWF file: the header values, the dictionaries of
// definitions, fonts, bitmaps and sounds by character id, the control tags
// and init actions of every frame, the named frames, exports and imports,
// and every bitmap the movie uses. read() runs the whole tag loop at once,
// handing each tag to the loader the registry holds for its code, and
// closes the file; there is no partly loaded state.
//
// A hostile file leaves an empty or partial definition and a logged reason:
// tags of frames beyond the declared count are dropped, the loop ends at the
// end of input and at a tag that does not advance, and the per-frame lists
// grow only as frames with tags arrive. A file that is not one whole movie
// (no SWF header, data that ends inside a tag before the length its header
// gives, a tag running past that length) is read as far as it goes and
// reported as damaged, with the reason, for the player to refuse. One whole
// movie and more is kept with a warning: an End tag before that length ends
// reading with the frames read so far, also when the data ends with it, and
// bytes past that length are never read.

#include "base/array.h"
#include "base/hash.h"
#include "base/stringi_hash_functor.h"
#include "base/tu_string.h"
#include "base/tu_stringi.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/rect.h"
#include "swfplayer/smart_ptr.h"

#include <cstdint>

namespace swfplayer {

class stream;

class movie_def_impl : public movie_definition_sub
{
public:
    struct import_info
    {
        tu_string m_source_url;
        int m_character_id = 0;
        tu_string m_symbol;
    };

    movie_def_impl(player* owner, int create_bitmaps, int create_font_shapes);
    ~movie_def_impl() override;

    // Reads the movie from file, which it owns from then on and closes.
    // False when the file is not one whole movie; get_damage() says why.
    bool read(tu_file* file);
    const tu_string& get_damage() const { return m_damage; }
    // What a movie kept was read without (empty when nothing).
    const tu_string& get_warning() const { return m_warning; }
    // The tag loop; read() runs it.
    void read_tags();

    bool is(int class_code) const override
    {
        return class_code == MOVIE_DEF_IMPL || movie_definition_sub::is(class_code);
    }
    void output_cached_data(tu_file* out, const cache_options& options) override;
    void input_cached_data(tu_file* in) override;

    int get_version() const override { return m_version; }
    float get_width_pixels() const override;
    float get_height_pixels() const override;
    float get_frame_rate() const override { return m_frame_rate; }
    // A new root whose movie clip has run frame 0's tags. Like new, the
    // root comes without references: the caller holds it.
    root* create_instance() override;
    // A new root with a new root movie clip ("$version" set); nothing run.
    root* create_root();
    void visit_imported_movies(import_visitor* visitor) override;
    int get_bitmap_info_count() const override { return m_bitmap_infos.size(); }
    bitmap_info* get_bitmap_info(int i) const override { return m_bitmap_infos[i].get_ptr(); }

    const array<execute_tag*>& get_playlist(int frame) const override;
    const array<execute_tag*>& get_init_actions(int frame) const override;
    character_def* get_exported_resource(const tu_string& name) override;
    character_def* get_character_def(int id) override;
    bool get_labeled_frame(const char* label, int* frame) override;
    // A later entry for the same id or frame replaces the earlier one.
    void add_symbol_class(int id, const tu_string& name) override { m_symbol_classes.set(id, name); }
    void add_scene(int frame, const tu_string& name) override { m_scenes.set(frame, name); }
    void add_frame_label(int frame, const tu_string& label) override { m_frame_labels.set(frame, label); }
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
    void add_import(const tu_string& source_url, int id, const tu_string& symbol) override;
    void add_import_source(movie_definition* source) override;
    void add_bitmap_info(bitmap_info* bitmap) override;
    int get_create_bitmaps() const override { return m_create_bitmaps; }
    int get_create_font_shapes() const override { return m_create_font_shapes; }
    bool is_multithread() const override { return m_tags_read; }

    // Stored unchecked; the root checks the range.
    void set_frame_rate(float rate) { m_frame_rate = rate; }
    uint32_t get_file_bytes() const { return m_file_bytes; }
    uint32_t get_loaded_bytes() const { return m_loaded_bytes; }
    const rect& get_frame_size() const { return m_frame_size; }
    abc_def* get_abc() const { return m_abc.get_ptr(); }
    const tu_string& get_abc_name() const { return m_abc_name; }
    const hash<int, tu_string>& get_symbol_classes() const { return m_symbol_classes; }
    const hash<int, tu_string>& get_scenes() const { return m_scenes; }
    const hash<int, tu_string>& get_frame_labels() const { return m_frame_labels; }
    const array<import_info>& get_imports() const { return m_imports; }

private:
    bool read_header(tu_file* file);
    // Notes why the file is not one whole movie, or what a movie kept was
    // read without, into note; a later text replaces an earlier one.
    static void note(tu_string* note, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Where a stream position lies in the movie as its header counts it.
    uint32_t movie_offset(int position) const;
    // Logs when an id is still waiting to be imported.
    bool is_pending_import(int id) const;
    void close_files();

    hash<int, smart_ptr<character_def>> m_characters;
    hash<int, smart_ptr<font>> m_fonts;
    hash<int, smart_ptr<bitmap_character_def>> m_bitmap_characters;
    hash<int, smart_ptr<sound_sample>> m_sound_samples;
    // Owned. Grown up to the last frame with tags; later frames read empty.
    array<tag_list> m_playlists;
    array<tag_list> m_init_actions;
    hash<tu_stringi, int, stringi_hash_functor> m_named_frames;
    hash<tu_stringi, smart_ptr<character_def>, stringi_hash_functor> m_exports;
    array<import_info> m_imports;
    array<smart_ptr<movie_definition>> m_import_sources;
    array<smart_ptr<bitmap_info>> m_bitmap_infos;
    int m_create_bitmaps;
    int m_create_font_shapes;
    rect m_frame_size;
    float m_frame_rate = 30.0f;
    int m_version = 0;
    uint32_t m_loaded_bytes = 0;
    stream* m_stream = nullptr;
    uint32_t m_file_bytes = 0;
    // The length field of the header, and what a stream position adds up
    // to counted from the header's first byte (8 before the inflated data
    // of a "CWS" file).
    uint32_t m_movie_length = 0;
    int64_t m_position_base = 0;
    // The inflater of a "CWS" file, and the buffered view the stream reads.
    tu_file* m_decoder_file = nullptr;
    tu_file* m_buffered_file = nullptr;
    tu_file* m_source_file = nullptr;
    bool m_tags_read = false;
    tu_string m_damage;
    tu_string m_warning;
    tu_string m_abc_name;
    smart_ptr<abc_def> m_abc;
    hash<int, tu_string> m_symbol_classes;
    hash<int, tu_string> m_scenes;
    hash<int, tu_string> m_frame_labels;
};

// Runs the tag loop of a movie_def_impl handed over as an opaque pointer, the
// form a loader thread takes; reading is synchronous here. Answers 0.
int movie_def_loader(void* definition);

} // namespace swfplayer
