/*
 * Reads a clip's tag body into one list of tags per frame, and answers playback's questions about
 * frames and labels from those lists. The loader creates the definition, lets it read its whole
 * body, and only then hands it to the enclosing movie's dictionary. Lookups by id or export name
 * are forwarded to that movie and answer null once it is gone. Objects offered to the clip's own
 * dictionary are released at once, while control tags are kept and belong to the definition until
 * it is destroyed.
 */
#include "swfplayer/sprite_definition.h"

#include "swfplayer/abc_def.h"
#include "swfplayer/bitmap_character_def.h"
#include "swfplayer/bitmap_info.h"
#include "swfplayer/execute_tag.h"
#include "swfplayer/font.h"
#include "swfplayer/log.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/sound_sample.h"
#include "swfplayer/sprite_instance.h"
#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

namespace {

// Returned by reference wherever a frame has no list, so it has to outlive every call.
const array<execute_tag*> s_no_tags;

// A refused object is not kept: one its loader made for it alone goes now.
template <class T>
void release(T* object)
{
    // Takes a reference and drops it at the end of the scope: an object nobody else holds is
    // deleted, one held elsewhere survives, and null does nothing.
    const smart_ptr<T> last(object);
}

} // namespace

sprite_definition::sprite_definition(player* owner, movie_definition_sub* movie)
    : movie_definition_sub(owner), m_movie(movie)
{
    if (movie)
        return;
    // No body will be read for this definition, so the counts that read would otherwise bring
    // about are set here, and playlist 0 is made before its tag is added.
    m_frame_count = 1;
    m_loading_frame = 1;
    m_playlists.resize(1);
    m_playlists[0].push_back(new execute_tag);
}

sprite_definition::~sprite_definition()
{
    m_stop_loading = true;
    // The playlists hold raw pointers, so their tags have to be deleted explicitly.
    delete_tags(&m_playlists);
    delete m_named_frames;
}

void sprite_definition::read(stream* in)
{
    // The end of the sprite's own tag, taken before the tags inside it are read.
    const int tag_end = in->get_tag_end_position();
    m_frame_count = in->read_u16();
    // A body that claims 0 frames counts as having one.
    if (m_frame_count == 0)
        m_frame_count = 1;
    while (in->get_position() < tag_end && !m_stop_loading) {
        const int tag_start = in->get_position();
        read_tag(in);
        // At the end of the input the stream reads End tags that do not advance.
        if (in->get_position() <= tag_start)
            break;
    }
}

character* sprite_definition::create_character_instance(character* parent, int id)
{
    return new sprite_instance(get_player(), this, parent ? parent->get_root() : nullptr, parent, id);
}

// The owning movie's answers

int sprite_definition::get_version() const
{
    // Null for a definition made without a movie and after the movie is gone, so this and the
    // lookups below each test it before forwarding.
    movie_definition_sub* movie = get_movie();
    return movie ? movie->get_version() : 0;
}

float sprite_definition::get_frame_rate() const
{
    movie_definition_sub* movie = get_movie();
    return movie ? movie->get_frame_rate() : 0.0f;
}

character_def* sprite_definition::get_exported_resource(const tu_string& name)
{
    movie_definition_sub* movie = get_movie();
    return movie ? movie->get_exported_resource(name) : nullptr;
}

character_def* sprite_definition::get_character_def(int id)
{
    movie_definition_sub* movie = get_movie();
    return movie ? movie->get_character_def(id) : nullptr;
}

font* sprite_definition::get_font(int id)
{
    movie_definition_sub* movie = get_movie();
    return movie ? movie->get_font(id) : nullptr;
}

bitmap_character_def* sprite_definition::get_bitmap_character(int id)
{
    movie_definition_sub* movie = get_movie();
    return movie ? movie->get_bitmap_character(id) : nullptr;
}

sound_sample* sprite_definition::get_sound_sample(int id)
{
    movie_definition_sub* movie = get_movie();
    return movie ? movie->get_sound_sample(id) : nullptr;
}

// Dictionary tags a sprite body must not hold

void sprite_definition::add_character(int /*id*/, character_def* def)
{
    log_error("add_character tag appears in sprite tags!\n");
    release(def);
}

void sprite_definition::add_font(int /*id*/, font* f)
{
    log_error("add_font tag appears in sprite tags!\n");
    release(f);
}

void sprite_definition::add_bitmap_character(int /*id*/, bitmap_character_def* def)
{
    log_error("add_bc appears in sprite tags!\n");
    release(def);
}

void sprite_definition::add_sound_sample(int /*id*/, sound_sample* sample)
{
    log_error("add sam appears in sprite tags!\n");
    release(sample);
}

void sprite_definition::export_resource(const tu_string& /*name*/, character_def* def)
{
    log_error("can't export from sprite\n");
    release(def);
}

void sprite_definition::add_init_action(int /*sprite_id*/, execute_tag* tag)
{
    log_error("sprite_definition::add_init_action called!  Ignored.\n");
    // Tags are owned through raw pointers here, so a refused one is deleted directly rather than
    // released.
    delete tag;
}

void sprite_definition::add_abc(tu_string& /*name*/, abc_def* abc)
{
    release(abc);
}

void sprite_definition::add_bitmap_info(bitmap_info* bitmap)
{
    release(bitmap);
}

// Frames

void sprite_definition::add_execute_tag(execute_tag* tag)
{
    add_to_loading_frame(&m_playlists, tag);
}

const array<execute_tag*>& sprite_definition::get_playlist(int frame) const
{
    // The lists may be fewer than the frames: with 3 lists in a clip of 10 frames, frame 2 gets
    // the last list and frame 7 the empty one.
    return frame >= 0 && frame < m_playlists.size() ? m_playlists[frame] : s_no_tags;
}

const array<execute_tag*>& sprite_definition::get_init_actions(int /*frame*/) const
{
    return s_no_tags;
}

void sprite_definition::add_frame_name(const char* label)
{
    // Made at the first label, so a clip without labels keeps a null table, which
    // get_labeled_frame tests for.
    if (!m_named_frames)
        m_named_frames = new hash<tu_stringi, int, stringi_hash_functor>;
    const tu_stringi name(label);
    int earlier = 0;
    if (m_named_frames->get(name, &earlier))
        log_error("add_frame_name(%d, '%s') -- frame name already assigned to frame %d; overriding\n", m_loading_frame,
                  label, earlier);
    // The later label wins: a name set at frame 2 and again at frame 5 leads to 5.
    m_named_frames->set(name, m_loading_frame);
}

bool sprite_definition::get_labeled_frame(const char* label, int* frame)
{
    int found = 0;
    if (!m_named_frames || !m_named_frames->get(tu_stringi(label), &found))
        return false;
    // Written only on success, so the caller's value survives an unknown label; a null frame just
    // asks whether the label exists.
    if (frame)
        *frame = found;
    return true;
}

void sprite_loader(stream* in, int /*tag_type*/, movie_definition_sub* m)
{
    const int id = in->read_u16();
    sprite_definition* def = new sprite_definition(m->get_player(), m);
    // Reading comes first, so tags inside the body cannot find this definition under its id. When
    // m is itself a sprite, add_character refuses the finished definition and releases it.
    def->read(in);
    m->add_character(id, def);
}

} // namespace swfplayer
