/*
 * Reads small tags whose content goes to the movie definition or to a character defined earlier.
 * The caller has opened the tag and closes it afterwards, so a loader may return with part of the
 * body unread. List tags share two templates that read a count and hand each entry to a callback.
 * A tag that refers to an id works only if its definition was loaded before it; otherwise that
 * entry or tag has no effect beyond, for exports, a log line.
 */
#include "swfplayer/tag_loaders.h"

#include "base/tu_file.h"
#include "base/tu_string.h"
#include "swfplayer/bitmap_character_def.h"
#include "swfplayer/bitmap_tag_loaders.h"
#include "swfplayer/font.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/player.h"
#include "swfplayer/sound_sample.h"
#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

namespace {

const int TAG_ENABLE_DEBUGGER2 = 64;
const int FILE_ATTRIBUTE_METADATA = 0x10;
const int FILE_ATTRIBUTE_AS3 = 0x08;

const bool s_verbose_parse = false;

// A count read from the file bounds a loop only as far as the tag and the
// input hold entries (a tag may claim more bytes than the file has).
bool more_entries(stream* in, uint32_t done, uint32_t count)
{
    // With a count of 500 and three entries in the tag, the loop ends after three. The count is
    // tested first, so an empty list does not make the stream look for the input's end, which can
    // mean inflating all of it.
    return done < count && in->get_bytes_left() > 0 && !in->get_underlying_stream()->get_eof();
}

// Reads a u16 count of (u16 id, string name) entries, handing each to each.
template <class F>
void read_id_name_entries(stream* in, F each)
{
    const uint32_t count = in->read_u16();
    for (uint32_t i = 0; more_entries(in, i, count); ++i) {
        const int id = in->read_u16();
        tu_string name;
        in->read_string(&name);
        // name lives only for this call, so the callee must copy what it keeps.
        each(id, name);
    }
}

// Reads an EncodedU32 count of (EncodedU32 frame, string) entries.
template <class F>
void read_frame_name_entries(stream* in, F each)
{
    const uint32_t count = in->read_vu32();
    for (uint32_t i = 0; more_entries(in, i, count); ++i) {
        const int frame = int(in->read_vu32());
        tu_string name;
        in->read_string(&name);
        each(frame, name);
    }
}

// The first definition the movie has under id, in the order exports look.
void export_one(movie_definition_sub* m, int id, const tu_string& name)
{
    // The first match wins: an id known as a font is not looked up as a character, bitmap or
    // sound.
    if (font* f = m->get_font(id)) {
        m->export_resource(name, f);
    } else if (character_def* def = m->get_character_def(id)) {
        m->export_resource(name, def);
    } else if (bitmap_character_def* bitmap = m->get_bitmap_character(id)) {
        m->export_resource(name, bitmap);
        // Called after the export, when the bitmap has already been handed to the movie under this
        // name.
        substitute_bitmap_character(name, bitmap, m);
    } else if (sound_sample* sound = m->get_sound_sample(id)) {
        m->export_resource(name, sound);
    } else {
        // Only this entry is skipped; the caller goes on with the next one.
        log_error("export error: don't know how to export resource '%s'\n", name.c_str());
    }
}

// The movie at url, else at the working directory joined to url.
movie_def_impl* import_source(player* owner, const tu_string& url)
{
    // Without a player nothing can be created; import_loader reports the null like any failed
    // import.
    if (!owner)
        return nullptr;
    movie_def_impl* source = owner->create_movie(url.c_str());
    const char* workdir = owner->get_workdir();
    if (source || workdir[0] == '\0')
        return source;
    tu_string path(workdir);
    // No separator is inserted, so the working directory must end in one: "data/" and "lib.swf"
    // give "data/lib.swf".
    path += url;
    return owner->create_movie(path.c_str());
}

} // namespace

void end_loader(stream*, int, movie_definition_sub*) { }

void null_loader(stream*, int, movie_definition_sub*) { }

void frame_label_loader(stream* in, int, movie_definition_sub* m)
{
    tu_string label;
    in->read_string(&label);
    // The pointer is valid only until label goes out of scope at the end of this function.
    m->add_frame_name(label.c_str());
}

void define_enable_debugger_loader(stream* in, int tag_code, movie_definition_sub*)
{
    // Code 64 has two more bytes before the password, which would otherwise be read as the start
    // of the string.
    if (tag_code == TAG_ENABLE_DEBUGGER2)
        in->read_u16();
    tu_string password;
    in->read_string(&password);
}

void define_file_attribute_loader(stream* in, int, movie_definition_sub* m)
{
    // Each flag is one bit of this byte: 0x18 sets both, 0x08 only m_is_as3. The other bits are
    // ignored.
    const int flags = in->read_u8();
    m->m_has_metadata = (flags & FILE_ATTRIBUTE_METADATA) != 0;
    m->m_is_as3 = (flags & FILE_ATTRIBUTE_AS3) != 0;
}

void export_loader(stream* in, int, movie_definition_sub* m)
{
    read_id_name_entries(in, [m](int id, const tu_string& name) { export_one(m, id, name); });
}

void import_loader(stream* in, int, movie_definition_sub* m)
{
    tu_string url;
    in->read_string(&url);
    movie_def_impl* source = import_source(m->get_player(), url);
    if (!source) {
        log_error("can't import movie from url %s\n", url.c_str());
        return;
    }
    // Recorded before the entries are read, so the source is kept even when none of the names is
    // found in it.
    m->add_import_source(source);
    read_id_name_entries(in, [m, source](int id, const tu_string& name) {
        character_def* found = source->get_exported_resource(name);
        // A name the source does not export is passed over without a log line, and its id stays
        // undefined by this tag.
        if (!found)
            return;
        // The type check is what makes the static_cast valid; fonts are registered through
        // add_font, everything else as a plain character.
        if (found->is(FONT))
            m->add_font(id, static_cast<font*>(found));
        else
            m->add_character(id, found);
    });
}

void symbol_class_loader(stream* in, int, movie_definition_sub* m)
{
    read_id_name_entries(in, [m](int id, const tu_string& name) { m->add_symbol_class(id, name); });
}

void define_scene_loader(stream* in, int, movie_definition_sub* m)
{
    // The two lists lie back to back, so the scenes must be read in full before the labels can be
    // found.
    read_frame_name_entries(in, [m](int frame, const tu_string& name) { m->add_scene(frame, name); });
    read_frame_name_entries(in, [m](int frame, const tu_string& label) { m->add_frame_label(frame, label); });
}

void define_font_name(stream* in, int, movie_definition_sub* m)
{
    const int id = in->read_u16();
    font* f = m->get_font(id);
    if (!f)
        return;
    tu_string name;
    in->read_string(&name);
    f->set_name(name);
    f->set_style(false, false);
}

void define_csm_textsetting_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    const int id = in->read_u16();
    // The id is already consumed, so the definition reads from the byte after it. It gets the tag
    // code along with the stream.
    if (character_def* def = m->get_character_def(id))
        def->csm_textsetting(in, tag_code);
}

void button_sound_loader(stream* in, int, movie_definition_sub* m)
{
    const int id = in->read_u16();
    // An unknown id leaves the rest of the tag unread and the movie unchanged.
    if (character_def* def = m->get_character_def(id))
        def->read_button_sounds(in, m);
}

bool get_verbose_parse()
{
    return s_verbose_parse;
}

} // namespace swfplayer
