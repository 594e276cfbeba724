#pragma once
// The control tag that carries one action block (DoAction, DoInitAction) in
// a movie's frame lists, and the loaders of those two tags.

#include "swfplayer/action_buffer.h"
#include "swfplayer/execute_tag.h"

namespace swfplayer {

class movie_definition_sub;
class stream;

class do_action : public execute_tag
{
public:
    void read(stream* in) { m_buf.read(in); }
    // Hands the block to the clip, which queues it with its frame actions.
    void execute(character* m) override;
    bool is_action_tag() const override { return true; }
    int get_action_offset() const override { return m_buf.get_action_offset(); }

    action_buffer& get_buffer() { return m_buf; }

private:
    action_buffer m_buf;
};

// DoAction (12): the block joins the frame being loaded.
void do_action_loader(stream* in, int tag_code, movie_definition_sub* m);
// DoInitAction (59): a u16 sprite id, then the block, kept with the frame's
// init actions.
void do_init_action_loader(stream* in, int tag_code, movie_definition_sub* m);

// Runs each block in order.
void execute_actions(as_environment* env, const array<action_buffer*>& buffers);

} // namespace swfplayer
