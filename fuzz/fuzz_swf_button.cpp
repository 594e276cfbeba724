// Reads button tags into a small movie and runs a placed instance. The
// input: a flag byte (bit 0: DefineButton2 rather than DefineButton), a
// 16-bit little-endian length n, n bytes of the button tag's body after its
// id, then the rest as a DefineButtonSound body after its id. The movie holds
// a square (id 1) that records may name, sounds 1 to 8, the button (id 2)
// placed at depth 1, and a second instance made inside a script clip. Each
// instance hears events 0 to 9 and key presses, advances, is drawn, bounded
// and hit-tested, with a sound handler installed.

#include "../tests/support/MemoryFile.h"
#include "FuzzTagBody.h"

#include "packkit/SwfShapeTags.h"
#include "packkit/SwfTimeline.h"
#include "packkit/SwfWriter.h"
#include "swfplayer/event_id.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"
#include "swfplayer/rect.h"
#include "swfplayer/root.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/sound_handler.h"
#include "swfplayer/sound_sample.h"
#include "swfplayer/sprite_instance.h"
#include "swfplayer/swfplayer_sound.h"
#include "swfplayer/tag_loader_registry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace swfplayer;
namespace tags = packkit::swftags;

namespace {

const uint16_t BUTTON_ID = 2;

class CountingSoundHandler : public sound_handler
{
public:
    bool is_enabled() const override { return true; }
    int load_sound(const char*) override { return -1; }
    void play_sound(int, int) override { ++m_calls; }
    void set_volume(int, int) override { }
    void stop_sound(int) override { ++m_calls; }
    void delete_sound(int) override { }
    int get_position(int) override { return 0; }
    void stop_all_sounds() override { }

private:
    int m_calls = 0;
};

std::vector<uint8_t> movie_of(int button_tag, const uint8_t* button, size_t button_size, const uint8_t* sounds,
                              size_t sounds_size)
{
    packkit::SwfWriter w;
    tags::Shape shape;
    shape.bounds = { 0, 100, 0, 100 };
    shape.fills = { tags::solidFill(tags::Color{ 255, 0, 0, 255 }) };
    tags::ShapeRecords square(22, 1, 1);
    square.moveTo(0, 0, 1, -1, -1).lineTo(100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -100).end();
    tags::defineShape(w, 22, 1, shape, square);
    w.longTag(button_tag, TagBodyWithId(BUTTON_ID, button, button_size));
    w.longTag(17, TagBodyWithId(BUTTON_ID, sounds, sounds_size));
    tags::placeObject2(w, tags::place(BUTTON_ID, 1, "button"), 8);
    return w.showFrame().end().finish(8, false);
}

void exercise(character* button)
{
    if (!button)
        return;
    for (int event = 0; event <= 9; ++event) {
        button->on_event(event_id(event_id::id_code(event)));
        button->advance(1.0f / 30);
    }
    for (int key : { 0, 13, 38, 65, 127 }) {
        event_id press(event_id::KEY_PRESS);
        press.set_key_code(uint8_t(key));
        button->on_event(press);
    }
    button->display();
    rect bound;
    button->get_bound(&bound);
    button->get_topmost_mouse_entity(50, 50);
    button->get_topmost_mouse_entity(bound.m_x_min, bound.m_y_min);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The player logs through a callback; none is installed, so nothing is printed.
    ensure_loaders_registered();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int button_tag = (data[0] & 1) ? 34 : 7;
    size_t button_size = size_t(data[1] | data[2] << 8);
    data += 3;
    size -= 3;
    if (button_size > size)
        button_size = size;
    testsupport::MemoryFile file(movie_of(button_tag, data, button_size, data + button_size, size - button_size));
    CountingSoundHandler sounds;
    set_sound_handler(&sounds);
    {
        smart_ptr<player_context> context = new player_context;
        smart_ptr<player> owner = new player(context.get_ptr());
        owner->set_action_limit(10000);
        smart_ptr<movie_def_impl> movie = new movie_def_impl(owner.get_ptr(), 0, 0);
        for (int id = 1; id <= 8; ++id)
            movie->add_sound_sample(id, new sound_sample(owner.get_ptr(), id));
        movie->read(file.new_file());
        smart_ptr<root> r = movie->create_instance();
        if (r) {
            r->advance(1.0f, false);
            sprite_instance* root_movie = static_cast<sprite_instance*>(r->get_root_movie());
            exercise(root_movie->get_display_list().get_character_at_depth(1));
            character_def* def = movie->get_character_def(BUTTON_ID);
            sprite_instance* holder = root_movie->add_empty_movieclip("holder", 16384);
            if (def && holder) {
                smart_ptr<character> second = def->create_character_instance(holder, BUTTON_ID);
                exercise(second.get_ptr());
            }
            r->display();
        }
        owner->clear_heap();
    }
    set_sound_handler(nullptr);
    return 0;
}
