#pragma once
// The SetBackgroundColor control tag: run in any clip, it sets the background
// of the whole movie, keeping the alpha the root has.

#include "swfplayer/execute_tag.h"
#include "swfplayer/rgba.h"

namespace swfplayer {

class movie_definition_sub;
class stream;

class set_background_color : public execute_tag
{
public:
    // Red, green and blue; the alpha stays opaque until run.
    void read(stream* in);
    void execute(character* m) override;
    void execute_state(character* m) override { execute(m); }

    const rgba& get_color() const { return m_color; }

private:
    rgba m_color{ 255, 255, 255, 255 };
};

// SetBackgroundColor (9): adds the tag to the frame being loaded.
void set_background_color_loader(stream* in, int tag_code, movie_definition_sub* m);

} // namespace swfplayer
