#pragma once
// The control tag of RemoveObject (5: a character id and a depth) and
// RemoveObject2 (28: a depth, any character), and its undoing when a clip
// seeks backwards: the last earlier tag that put something at that depth is
// applied again.

#include "swfplayer/execute_tag.h"

namespace swfplayer {

class movie_definition_sub;
class stream;

class remove_object_2 : public execute_tag
{
public:
    void read(stream* in, int tag_type);

    void execute(character* m) override;
    void execute_state(character* m) override { execute(m); }
    void execute_state_reverse(character* m, int frame) override;
    bool is_remove_tag() const override { return true; }

    int get_removed_depth() const { return m_depth; }
    // -1 for RemoveObject2: whatever stands at the depth.
    int get_removed_id() const { return m_id; }

private:
    int m_depth = -1;
    int m_id = -1;
};

// The loader of tags 5 and 28: the record joins the frame being loaded.
void remove_object_2_loader(stream* in, int tag_type, movie_definition_sub* m);

} // namespace swfplayer
