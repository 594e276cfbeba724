#pragma once
// Shared pieces of the clip-interface tests: a movie with exported and
// labelled sprites and a square shape, MovieClip methods called by name on a
// clip, and the FSCommands the movie sends.

#include "support/swfplayer/DisplayTestSupport.h"

#include "packkit/SwfAssetTags.h"
#include "packkit/SwfShapeTags.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/player.h"

#include <string>
#include <vector>

namespace clipapi {

namespace tags = packkit::swftags;

// Character ids of the movie.
enum
{
    SHAPE_SQUARE = 1,
    SPRITE_ITEM = 2,
    SPRITE_FRAMES = 3
};

// A square of side twips from (0, 0), filled red.
inline void square(packkit::SwfWriter& w, uint16_t id, int side)
{
    tags::Shape shape;
    shape.bounds = { 0, side, 0, side };
    shape.fills = { tags::solidFill(tags::Color{ 255, 0, 0, 255 }) };
    tags::ShapeRecords records(22, 1, 1);
    records.moveTo(0, 0, 1, -1, -1).lineTo(side, 0).lineTo(0, side).lineTo(-side, 0).lineTo(0, -side).end();
    tags::defineShape(w, 22, id, shape, records);
}

// Collects the FSCommands of the movie as "command:args".
class FsCommands
{
public:
    FsCommands()
    {
        lines().clear();
        swfplayer::register_fscommand_callback(record);
    }
    ~FsCommands() { swfplayer::register_fscommand_callback(nullptr); }
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> s_lines;
        return s_lines;
    }

private:
    static void record(swfplayer::character*, const char* command, const char* args)
    {
        lines().push_back(std::string(command) + ":" + args);
    }
};

class ClipApiTest : public swfdisplay::DisplayTest
{
protected:
    ClipApiTest() { swfplayer::standard_method_map_init(); }
    ~ClipApiTest() override { swfplayer::clear_standard_method_map(); }

    // The square (100 twips); "item", a one-frame sprite holding the square
    // whose action records "item"; "frames", a three-frame sprite with the
    // labels "one", "intro", "three" and the actions "f0" to "f2". The root
    // exports both sprites and the square and places "frames" as "clip" at
    // depth 1.
    swfplayer::smart_ptr<swfplayer::root> movie()
    {
        packkit::SwfWriter w;
        square(w, SHAPE_SQUARE, 100);
        packkit::SwfWriter item;
        tags::placeObject2(item, tags::place(SHAPE_SQUARE, 1), 8);
        tags::doAction(item, swfdisplay::label_block("item"));
        item.showFrame().end();
        tags::defineSprite(w, SPRITE_ITEM, 1, item);
        packkit::SwfWriter frames;
        int index = 0;
        for (const char* label : { "one", "intro", "three" }) {
            tags::frameLabel(frames, label);
            tags::doAction(frames, swfdisplay::label_block("f" + std::to_string(index++)));
            frames.showFrame();
        }
        frames.end();
        tags::defineSprite(w, SPRITE_FRAMES, 3, frames);
        tags::exportAssets(w, { { SPRITE_ITEM, "item" }, { SPRITE_FRAMES, "frames" }, { SHAPE_SQUARE, "square" } });
        tags::placeObject2(w, tags::place(SPRITE_FRAMES, 1, "clip"), 8);
        w.showFrame().end();
        m_file_size = int(w.finish(8, false).size());
        return instance(w);
    }

    // Calls the MovieClip method on the clip (as this) with the arguments.
    swfplayer::as_value call(swfplayer::sprite_instance* self, const char* method,
                             const std::vector<swfplayer::as_value>& args = {})
    {
        swfplayer::as_value function;
        EXPECT_TRUE(swfplayer::get_builtin(swfplayer::BUILTIN_SPRITE_METHOD, method, &function)) << method;
        swfplayer::as_environment* env = self->get_environment();
        const int height = env->get_stack_size();
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            env->push(*it);
        swfplayer::as_value result;
        const swfplayer::as_value this_value(self);
        (*function.to_function())(
            swfplayer::fn_call(&result, self, &this_value, env, int(args.size()), env->get_top_index()));
        env->set_stack_size(height);
        return result;
    }

    static std::string log_text()
    {
        std::string text;
        for (const std::string& line : ascore::LogRecorder::lines())
            text += line;
        return text;
    }

    int m_file_size = 0;
};

} // namespace clipapi
