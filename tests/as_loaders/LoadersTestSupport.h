#pragma once
// Shared pieces of the tests of the classes that reach outside the movie: a
// root over a movie holding the empty clip "holder" and exporting the sound
// sample "boing" (handler id 7), a smaller movie served by the file opener
// as "pack/panel.swf" (the player's working directory is "pack/"), and a
// listener that records the events it hears with their arguments.

#include "support/swfplayer/BuiltinsTestSupport.h"
#include "support/swfplayer/ClipApiTestSupport.h"

#include "packkit/SwfAssetTags.h"
#include "packkit/SwfTimeline.h"
#include "swfplayer/event_id.h"
#include "swfplayer/root.h"
#include "swfplayer/sound_sample.h"
#include "swfplayer/sprite_instance.h"

#include <string>
#include <vector>

namespace loaders {

namespace tags = packkit::swftags;

// Records "<handler name> <argument> ..." for each event it hears.
class EventRecorder : public swfplayer::as_object
{
public:
    explicit EventRecorder(swfplayer::player* owner) : as_object(owner) { }
    bool on_event(const swfplayer::event_id& id) override
    {
        std::string line = id.get_function_name().c_str();
        if (const swfplayer::array<swfplayer::as_value>* args = id.get_args()) {
            for (const swfplayer::as_value& arg : *args)
                line += " " + interp::describe(arg);
        }
        lines.push_back(line);
        return true;
    }
    std::vector<std::string> lines;
};

class LoadersTest : public builtins::BuiltinsTest
{
protected:
    static constexpr int SOUND_ID = 7;

    LoadersTest()
    {
        player()->set_workdir("pack/");
        m_opener.add("pack/panel.swf", panel_movie());
        packkit::SwfWriter w;
        packkit::SwfWriter holder;
        holder.showFrame().end();
        tags::defineSprite(w, 1, 1, holder);
        tags::placeObject2(w, tags::place(1, 1, "holder"), 8);
        w.showFrame();
        m_movie = read(swfplayertest::movie(w));
        m_movie->export_resource("boing", new swfplayer::sound_sample(player(), SOUND_ID));
        m_root = m_movie->create_instance();
    }

    swfplayer::sprite_instance* main_clip() { return root_clip(m_root.get_ptr()); }
    swfplayer::character* holder() { return main_clip()->get_display_list().get_character_at_depth(1); }
    swfplayer::listener& root_listeners() { return m_root->get_listeners(); }

    // The panel: one frame placing a square.
    static std::vector<uint8_t> panel_movie()
    {
        packkit::SwfWriter w;
        clipapi::square(w, 1, 200);
        tags::placeObject2(w, tags::place(1, 1), 8);
        w.showFrame();
        return swfplayertest::movie(w);
    }

    swfplayer::smart_ptr<swfplayer::movie_def_impl> m_movie;
    swfplayer::smart_ptr<swfplayer::root> m_root;
};

} // namespace loaders
