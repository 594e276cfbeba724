// Reads a DefineEditText body into a movie with the test font and lays HTML
// out in its field and in a plain 2000-twip field of that font. The input: a
// 16-bit little-endian length n, n bytes of the tag's body after its id,
// then the rest as the HTML text. Both fields are then displayed, focused,
// typed into and read through their members, in a player shared by the
// inputs; the test font is read once for that player and lent to each
// input's movie.

#include "../tests/support/MemoryFile.h"
#include "FuzzTagBody.h"

#include "packkit/SwfEditTextTags.h"
#include "packkit/SwfFontTags.h"
#include "packkit/SwfTimeline.h"
#include "packkit/SwfWriter.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/as_value.h"
#include "swfplayer/edit_text_character.h"
#include "swfplayer/edit_text_character_def.h"
#include "swfplayer/event_id.h"
#include "swfplayer/font.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"
#include "swfplayer/root.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/sprite_instance.h"
#include "swfplayer/tag_loader_registry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace swfplayer;
namespace tags = packkit::swftags;

namespace {

const int kFontId = 1;

std::vector<uint8_t> font_movie()
{
    packkit::SwfWriter w;
    tags::defineFont2(w, 48, kFontId, tags::testFont());
    return w.showFrame().end().finish(8, false);
}

// The fields' movie without their font, which the shared player lends.
std::vector<uint8_t> movie_of(const uint8_t* body, size_t size)
{
    packkit::SwfWriter w;
    w.longTag(37, TagBodyWithId(2, body, size));
    tags::EditTextDefinition plain;
    plain.fontId = kFontId;
    plain.textHeight = 240;
    tags::defineEditText(w, 3, plain);
    tags::placeObject2(w, tags::place(2, 1, "fuzzed"), 8);
    tags::placeObject2(w, tags::place(3, 2, "plain"), 8);
    return w.showFrame().end().finish(8, false);
}

void exercise(character* ch, const tu_string& html)
{
    if (!ch || !ch->is(EDIT_TEXT_CHARACTER))
        return;
    edit_text_character* field = static_cast<edit_text_character*>(ch);
    field->set_text(html, true);
    field->display();
    field->on_event(event_id(event_id::SETFOCUS));
    for (int key : { 8, 37, int('x'), 46, 13, 36 }) {
        event_id press(event_id::KEY_PRESS);
        press.set_key_code(uint8_t(key));
        field->on_event(press);
    }
    as_value value;
    field->get_member("textWidth", &value);
    field->set_member("textColor", as_value(0x336699));
    field->display();
}

// Whether the field is bound to a variable through a path ("_global.x"),
// which may reach any object of its player.
bool bound_by_path(character* ch)
{
    if (!ch || !ch->is(EDIT_TEXT_CHARACTER))
        return false;
    tu_string path;
    tu_string variable;
    return as_environment::parse_path(static_cast<edit_text_character*>(ch)->get_def()->variable_name, &path,
                                      &variable);
}

// One player for the inputs, so that its built-in objects and the test font
// are made once. Fields, their texts and their roots are garbage once an
// input is done and the sweep drops them; only a field bound through a path
// can change what the player keeps, so the player (and the font, which
// belongs to it) is made again after such an input.
class SharedPlayer
{
public:
    SharedPlayer() : m_context(new player_context) { renew(); }
    player* get() const { return m_owner.get_ptr(); }
    font* test_font() const { return m_font_movie->get_font(kFontId); }
    void reset(bool renew_player)
    {
        if (renew_player) {
            renew();
            return;
        }
        // Nothing of the input is marked alive: the sweep keeps what the
        // built-in objects reach.
        m_owner->set_as_garbage();
        m_owner->clear_garbage();
    }

private:
    void renew()
    {
        m_font_movie = nullptr;
        m_owner = nullptr;
        m_owner = new player(m_context.get_ptr());
        testsupport::MemoryFile file(font_movie());
        m_font_movie = new movie_def_impl(m_owner.get_ptr(), 0, 0);
        m_font_movie->read(file.new_file());
    }

    smart_ptr<player_context> m_context;
    smart_ptr<player> m_owner;
    // Owns the font: a font keeps the movie it was read from.
    smart_ptr<movie_def_impl> m_font_movie;
};

SharedPlayer& shared_player()
{
    static SharedPlayer* s_player = new SharedPlayer;
    return *s_player;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ensure_loaders_registered();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t length = size >= 2 ? std::min<size_t>(data[0] | data[1] << 8, size - 2) : 0;
    const uint8_t* body = size >= 2 ? data + 2 : data;
    const std::string html(reinterpret_cast<const char*>(body + length), size - std::min(size, 2 + length));
    testsupport::MemoryFile file(movie_of(body, length));
    bool renew_player = false;
    {
        smart_ptr<movie_def_impl> movie = new movie_def_impl(shared_player().get(), 0, 0);
        movie->add_font(kFontId, shared_player().test_font());
        movie->read(file.new_file());
        smart_ptr<root> r = movie->create_instance();
        sprite_instance* clip = static_cast<sprite_instance*>(r->get_root_movie());
        character* fuzzed = clip->get_display_list().get_character_by_name("fuzzed");
        exercise(fuzzed, html.c_str());
        exercise(clip->get_display_list().get_character_by_name("plain"), html.c_str());
        renew_player = bound_by_path(fuzzed);
    }
    shared_player().reset(renew_player);
    return 0;
}
