/*
 * Loads one SWF file into dictionaries by id and tag lists by frame, then answers lookups, creates
 * roots and exchanges cached data from them. Reading checks the header, lays a buffered view over
 * the file or its inflater, and runs the tag loop, during which the add methods fill the tables.
 * Two notes carry the outcome: a damage text makes reading fail, while a warning leaves the movie
 * usable. The files are closed when the loop ends, so later calls work only on what was stored.
 */
#include "swfplayer/movie_def_impl.h"

#include "base/tu_file.h"
#include "base/zlib_adapter.h"
#include "swfplayer/abc_def.h"
#include "swfplayer/bitmap_character_def.h"
#include "swfplayer/bitmap_info.h"
#include "swfplayer/execute_tag.h"
#include "swfplayer/font.h"
#include "swfplayer/log.h"
#include "swfplayer/player.h"
#include "swfplayer/root.h"
#include "swfplayer/sound_sample.h"
#include "swfplayer/sprite_instance.h"
#include "swfplayer/swfplayer_stream.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace swfplayer {

namespace {

const int TAG_END = 0;

// Bytes before the compressed part of a "CWS" file: marker, version, length.
const uint32_t SWF_HEADER_BYTES = 8;

// Returned by reference for frames without tags, so it has to outlive the call.
const array<execute_tag*> s_no_tags;

// Answers a borrowed pointer: the local reference ends on return and the table's own keeps the
// object alive. An unknown id gives null.
template <class T>
T* lookup(const hash<int, smart_ptr<T>>& table, int id)
{
    smart_ptr<T> found;
    return table.get(id, &found) ? found.get_ptr() : nullptr;
}

} // namespace

movie_def_impl::movie_def_impl(player* owner, int create_bitmaps, int create_font_shapes)
    : movie_definition_sub(owner), m_create_bitmaps(create_bitmaps), m_create_font_shapes(create_font_shapes)
{
}

movie_def_impl::~movie_def_impl()
{
    m_stop_loading = true;
    // The lists hold plain pointers and need deleting here; the dictionaries let go of their
    // entries through smart pointers.
    delete_tags(&m_playlists);
    delete_tags(&m_init_actions);
}

// Reading

bool movie_def_impl::read(tu_file* file)
{
    // Stored before the first check, so that close_files() deletes the file on the failing paths
    // too.
    m_source_file = file;
    if (!read_header(file)) {
        close_files();
        return false;
    }
    m_stream = new stream(m_buffered_file);
    m_frame_size.read(m_stream);
    // The rate is 8.8 fixed point: 7680 / 256 gives 30 frames a second.
    m_frame_rate = m_stream->read_u16() / 256.0f;
    m_frame_count = m_stream->read_u16();
    if (m_frame_count == 0)
        m_frame_count = 1;
    // The frame size, rate and count have been read by now, so the length given must reach at
    // least this far.
    if (uint32_t(m_stream->get_position()) > m_file_bytes) {
        note(&m_damage, "its header gives %u bytes, fewer than the header itself", m_movie_length);
        close_files();
        return false;
    }
    movie_def_loader(this);
    m_tags_read = true;
    // A warning does not count as failure; only a damage text does.
    return m_damage.empty();
}

// A plain movie starting at byte 100 of its file has base -100, so position 150 is byte 50 of the
// movie. In a compressed one position 12 is byte 20.
uint32_t movie_def_impl::movie_offset(int position) const
{
    return uint32_t(position + m_position_base);
}

void movie_def_impl::note(tu_string* note, const char* format, ...)
{
    char text[128];
    va_list args;
    va_start(args, format);
    // Text beyond 127 characters is cut off, leaving room for the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    *note = text;
}

bool movie_def_impl::read_header(tu_file* file)
{
    // The movie need not begin at the start of the file.
    const uint32_t start = uint32_t(file->get_position());
    // Zeroed, so that a file shorter than the header fails the marker test instead of leaving
    // bytes undefined.
    uint8_t header[8] = {};
    file->read_bytes(header, sizeof(header));
    // The length is stored low byte first: 10 27 00 00 in hexadecimal is 0x2710, or 10000.
    const uint32_t length =
        uint32_t(header[4]) | uint32_t(header[5]) << 8 | uint32_t(header[6]) << 16 | uint32_t(header[7]) << 24;
    m_version = header[3];
    m_movie_length = length;
    const bool compressed = header[0] == 'C';
    if ((header[0] != 'F' && !compressed) || header[1] != 'W' || header[2] != 'S') {
        log_error("swfplayer::movie_def_impl::read() -- file does not start with a SWF header!\n");
        note(&m_damage, "it does not start with a SWF header");
        return false;
    }
    if (compressed) {
        // Positions in the inflated data count from offset 8 of the file.
        m_decoder_file = zlib_adapter::make_inflater(file);
        // The length counts the uncompressed movie with its 8 header bytes, which are not part of
        // the inflated data. A length of 8 or less gives 0 rather than wrapping round to a huge
        // value.
        m_file_bytes = length > SWF_HEADER_BYTES ? length - SWF_HEADER_BYTES : 0;
        m_position_base = SWF_HEADER_BYTES;
    } else {
        // Here stream positions are those of the file itself, so the end is moved by the start:
        // 500 bytes from byte 100 end at 600.
        m_file_bytes = start + length;
        m_position_base = -int64_t(start);
    }
    // The tag loop reads a byte at a time; blocks keep that off the source
    // and the inflater.
    m_buffered_file = get_buffered_file(m_decoder_file ? m_decoder_file : file);
    return true;
}

int movie_def_loader(void* definition)
{
    static_cast<movie_def_impl*>(definition)->read_tags();
    return 0;
}

void movie_def_impl::read_tags()
{
    // Set only for an End tag that was really in the input, which keeps the check after the loop
    // from calling the movie cut short.
    bool whole_end = false;
    while (uint32_t(m_stream->get_position()) < m_file_bytes && !m_stop_loading) {
        const int tag_start = m_stream->get_position();
        int tag_end = 0;
        const int code = read_tag(m_stream, &tag_end);
        const int position = m_stream->get_position();
        // A tag may end exactly at the length given; only one going beyond it is damage.
        if (uint32_t(tag_end) > m_file_bytes) {
            note(&m_damage, "a tag at byte %u runs past the %u bytes its header gives", movie_offset(tag_start),
                 m_movie_length);
            break;
        }
        // An End tag that finishes exactly at the length given does not come in here; the loop
        // condition then ends the reading without a note.
        if (code == TAG_END && uint32_t(position) != m_file_bytes) {
            // The stream answers End past the input; one read whole from it
            // ends the movie however long its header says it is.
            whole_end = !m_stream->read_past_end() && tag_end <= m_stream->input_end();
            log_msg("warning: hit stream-end tag, but not at the end of the file yet; stopping for safety\n");
            note(&m_warning,
                 "an End tag at byte %u comes before the end of the %u bytes its header gives; "
                 "the frames before it stand",
                 movie_offset(tag_start), m_movie_length);
            break;
        }
        // Counts only tags that passed the two checks above.
        m_loaded_bytes = uint32_t(position);
        // The stream ends the input with an End tag; a tag that does not
        // move forward would loop for ever.
        if (position <= tag_start)
            break;
    }
    // Cut short, or a compressed file whose data stops inflating: what the
    // loop met (the End tag the stream answers past the input, a tag running
    // past the end) is only a consequence.
    const uint32_t input_end = uint32_t(m_stream->input_end());
    // This text replaces a damage note left by the loop. A header giving 1000 bytes with input
    // ending at 600 is damage, unless a whole End tag was met before that.
    if (input_end < m_file_bytes && !whole_end)
        note(&m_damage, "it ends at byte %u of the %u its header gives", movie_offset(int(input_end)), m_movie_length);
    else if (input_end > m_file_bytes && m_damage.empty() && m_warning.empty())
        note(&m_warning, "it goes on past the %u bytes its header gives; what follows is not read", m_movie_length);
    close_files();
}

// Goes from reader to source: the stream reads the buffer, the buffer the inflater or the file,
// and the inflater the file. Deleting null does nothing, so a plain movie without an inflater
// needs no special case.
void movie_def_impl::close_files()
{
    delete m_stream;
    m_stream = nullptr;
    delete m_buffered_file;
    m_buffered_file = nullptr;
    delete m_decoder_file;
    m_decoder_file = nullptr;
    delete m_source_file;
    m_source_file = nullptr;
}

// Header values

float movie_def_impl::get_width_pixels() const
{
    // Sizes are in twips, 20 to a pixel, and a part pixel counts as a whole one: 11001 twips are
    // 550.05 pixels and give 551.
    return std::ceil((m_frame_size.m_x_max - m_frame_size.m_x_min) / 20.0f);
}

float movie_def_impl::get_height_pixels() const
{
    return std::ceil((m_frame_size.m_y_max - m_frame_size.m_y_min) / 20.0f);
}

// Instances

root* movie_def_impl::create_root()
{
    player* owner = get_player();
    root* r = new root(owner, this);
    // The clip takes the root in its constructor, so the root is made first and given its clip
    // afterwards.
    sprite_instance* movie = new sprite_instance(owner, this, r, nullptr, -1);
    r->set_root_movie(movie);
    movie->set_member("$version", as_value(get_swfplayer_version()));
    return r;
}

root* movie_def_impl::create_instance()
{
    root* r = create_root();
    r->get_root_movie()->execute_frame_tags(0, false);
    return r;
}

// Frames

void movie_def_impl::add_execute_tag(execute_tag* tag)
{
    add_to_loading_frame(&m_playlists, tag);
}

void movie_def_impl::add_init_action(int /*sprite_id*/, execute_tag* tag)
{
    // Init actions are filed by the frame being loaded, not by sprite.
    add_to_loading_frame(&m_init_actions, tag);
}

const array<execute_tag*>& movie_def_impl::get_playlist(int frame) const
{
    // The lists may be shorter than the frame count, so an index past the end is normal and gives
    // the empty list.
    return frame >= 0 && frame < m_playlists.size() ? m_playlists[frame] : s_no_tags;
}

const array<execute_tag*>& movie_def_impl::get_init_actions(int frame) const
{
    return frame >= 0 && frame < m_init_actions.size() ? m_init_actions[frame] : s_no_tags;
}

void movie_def_impl::add_frame_name(const char* label)
{
    // Binds the label to the frame being loaded at the time of the call.
    m_named_frames.add(tu_stringi(label), m_loading_frame);
}

bool movie_def_impl::get_labeled_frame(const char* label, int* frame)
{
    return m_named_frames.get(tu_stringi(label), frame);
}

// Dictionaries

bool movie_def_impl::is_pending_import(int id) const
{
    for (const import_info& import : m_imports) {
        if (import.m_character_id == id)
            return true;
    }
    return false;
}

character_def* movie_def_impl::get_character_def(int id)
{
    // Only logs; the lookup still runs and returns a definition already stored under the id.
    if (is_pending_import(id))
        log_error("get_character_def(): character_id %d is still waiting to be imported\n", id);
    return lookup(m_characters, id);
}

font* movie_def_impl::get_font(int id)
{
    if (is_pending_import(id))
        log_error("get_font(): font_id %d is still waiting to be imported\n", id);
    return lookup(m_fonts, id);
}

void movie_def_impl::add_character(int id, character_def* def)
{
    m_characters.add(id, def);
}

void movie_def_impl::add_font(int id, font* f)
{
    m_fonts.add(id, f);
}

bitmap_character_def* movie_def_impl::get_bitmap_character(int id)
{
    return lookup(m_bitmap_characters, id);
}

void movie_def_impl::add_bitmap_character(int id, bitmap_character_def* def)
{
    m_bitmap_characters.add(id, def);
    // The bitmap also joins the list of all bitmaps, so def must not be null here.
    add_bitmap_info(def->get_bitmap_info());
}

sound_sample* movie_def_impl::get_sound_sample(int id)
{
    return lookup(m_sound_samples, id);
}

void movie_def_impl::add_sound_sample(int id, sound_sample* sample)
{
    m_sound_samples.add(id, sample);
}

void movie_def_impl::add_bitmap_info(bitmap_info* bitmap)
{
    m_bitmap_infos.push_back(bitmap);
}

void movie_def_impl::add_abc(tu_string& name, abc_def* abc)
{
    // One block is kept; a later one replaces it together with its name.
    m_abc = abc;
    m_abc_name = name;
}

// Exports and imports

void movie_def_impl::export_resource(const tu_string& name, character_def* def)
{
    m_exports.set(tu_stringi(name), def);
}

character_def* movie_def_impl::get_exported_resource(const tu_string& name)
{
    smart_ptr<character_def> found;
    return m_exports.get(tu_stringi(name), &found) ? found.get_ptr() : nullptr;
}

void movie_def_impl::add_import(const tu_string& source_url, int id, const tu_string& symbol)
{
    import_info import;
    import.m_source_url = source_url;
    import.m_character_id = id;
    import.m_symbol = symbol;
    m_imports.push_back(import);
}

void movie_def_impl::add_import_source(movie_definition* source)
{
    for (const smart_ptr<movie_definition>& kept : m_import_sources) {
        // Each source is held once, however many imports come from it; the reference keeps it
        // alive.
        if (kept == source)
            return;
    }
    m_import_sources.push_back(source);
}

void movie_def_impl::visit_imported_movies(import_visitor* visitor)
{
    hash<tu_stringi, bool, stringi_hash_functor> visited;
    for (const import_info& import : m_imports) {
        const tu_stringi url(import.m_source_url);
        // Several imports from one URL lead to a single visit, in the order of their first
        // appearance. Only presence matters, so no value is asked for.
        if (visited.get(url, nullptr))
            continue;
        visited.add(url, true);
        visitor->visit(import.m_source_url.c_str());
    }
}

// Cache data

namespace {

// Three marker bytes, then the format version, which the reader checks separately to log a more
// exact reason.
const uint8_t CACHE_TAG[4] = { 'g', 's', 'c', 6 };
const int16_t CACHE_END = -1;

// Low byte first on every machine: 258 is written as 02 01, and the end mark -1 as FF FF.
void write_s16(tu_file* out, int16_t value)
{
    const uint8_t bytes[2] = { uint8_t(value & 0xFF), uint8_t((value >> 8) & 0xFF) };
    out->write_bytes(bytes, 2);
}

int16_t read_s16(tu_file* in)
{
    uint8_t bytes[2] = {};
    in->read_bytes(bytes, 2);
    return int16_t(bytes[0] | bytes[1] << 8);
}

} // namespace

void movie_def_impl::output_cached_data(tu_file* out, const cache_options& options)
{
    out->write_bytes(CACHE_TAG, sizeof(CACHE_TAG));
    // Each record is an id followed by the character's own data, with no length in between.
    for (const auto& entry : m_characters) {
        write_s16(out, int16_t(entry.first));
        entry.second->output_cached_data(out, options);
    }
    write_s16(out, CACHE_END);
}

void movie_def_impl::input_cached_data(tu_file* in)
{
    uint8_t tag[4] = {};
    in->read_bytes(tag, sizeof(tag));
    if (std::memcmp(tag, CACHE_TAG, 3) != 0) {
        log_error("cache file does not have the correct format; skipping\n");
        return;
    }
    if (tag[3] != CACHE_TAG[3]) {
        log_error("cached data is version %d, but we require version %d; skipping\n", tag[3], CACHE_TAG[3]);
        return;
    }
    // Tested before each record, so a read error inside a character's data ends the loop and is
    // logged below.
    while (in->get_error() == tu_file::TU_FILE_NO_ERROR) {
        if (in->get_eof()) {
            log_error("unexpected eof reading cache file (characters); skipping\n");
            return;
        }
        const int16_t id = read_s16(in);
        if (id == CACHE_END)
            return;
        character_def* def = lookup(m_characters, id);
        // Without a record length there is no way to step over the data of an unknown id, so the
        // rest is given up. Characters read before it keep their data.
        if (!def) {
            log_error("sync error in cache file (reading characters)!  Skipping rest of cache data.\n");
            return;
        }
        def->input_cached_data(in);
    }
    log_error("error reading cache file (characters); skipping\n");
}

} // namespace swfplayer
