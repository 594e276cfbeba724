// The action tags: DoAction and DoInitAction in a movie's frames, and how a
// clip receives and runs their blocks.

#include "support/swfplayer/SwfMovieTestSupport.h"

#include "packkit/ActionAssembler.h"
#include "swfplayer/do_action.h"
#include "swfplayer/swfplayer_stream.h"

namespace {

using namespace swfplayer;
using packkit::SwfWriter;
typedef std::vector<uint8_t> Bytes;

// A clip that keeps the blocks handed to it.
class QueueingClip : public character
{
public:
    explicit QueueingClip(swfplayer::player* owner) : character(owner, nullptr, -1) { }
    void add_action_buffer(action_buffer* buffer) override { queued.push_back(buffer); }
    std::vector<action_buffer*> queued;
};

class ActionTagTest : public swfmovie::MovieTest
{
};

TEST_F(ActionTagTest, DoActionJoinsItsFrameAndDoInitActionItsSprite)
{
    SwfWriter w;
    w.frame({ 0, 20, 0, 20 }, 0x1800, 2);
    // Pool, Pop, End; then a sprite id 9 with Pop, Pop, End.
    w.tag(12, Bytes{ 0x88, 0x02, 0x00, 0x00, 0x00, 0x17, 0x00 }).showFrame();
    w.tag(59, Bytes{ 9, 0, 0x17, 0x17, 0x00 }).showFrame().end();
    const Bytes file = w.finish(8, false);
    smart_ptr<movie_def_impl> movie = read(file);

    ASSERT_EQ(1, movie->get_playlist(0).size());
    ASSERT_EQ(0, movie->get_init_actions(0).size());
    ASSERT_EQ(0, movie->get_playlist(1).size());
    ASSERT_EQ(1, movie->get_init_actions(1).size());
    do_action* frame_action = static_cast<do_action*>(movie->get_playlist(0)[0]);
    do_action* init_action = static_cast<do_action*>(movie->get_init_actions(1)[0]);
    EXPECT_TRUE(frame_action->is_action_tag());
    EXPECT_EQ(7, frame_action->get_buffer().get_length());
    EXPECT_EQ(3, init_action->get_buffer().get_length());
    // The first action after the pool, as a position in the file: header 8,
    // RECT 4, rate and count 4, tag header 2, pool 5.
    EXPECT_EQ(23, frame_action->get_action_offset());
    EXPECT_EQ(0x17, file[23]);
}

TEST_F(ActionTagTest, ABlockEndsWithItsTag)
{
    // No End inside the first tag: the next tag's header is not code.
    SwfWriter w;
    w.tag(12, Bytes{ 0x17, 0x17 }).tag(12, Bytes{ 0x17, 0x00 }).end();
    smart_ptr<movie_def_impl> movie = read(w.finish(8, false));
    ASSERT_EQ(2, movie->get_playlist(0).size());
    const action_buffer& first = static_cast<do_action*>(movie->get_playlist(0)[0])->get_buffer();
    EXPECT_EQ(Bytes({ 0x17, 0x17, 0x00 }), Bytes(first.get_bytes(), first.get_bytes() + first.get_length()));
    EXPECT_TRUE(logged("truncated at byte 2"));
}

TEST_F(ActionTagTest, BlocksWithoutEndCostOneReadOfTheMovie)
{
    // Each block stops at its tag, so the compressed source is read once
    // instead of once per tag.
    SwfWriter w;
    for (int i = 0; i < 3000; ++i)
        w.tag(12, Bytes{ 0x17 });
    const Bytes file = w.end().finish(8, true);
    smart_ptr<movie_def_impl> movie = read(file);
    EXPECT_EQ(3000, movie->get_playlist(0).size());
    EXPECT_LT(m_file->reads(), 10);
}

TEST_F(ActionTagTest, ExecuteHandsTheBlockToTheClip)
{
    smart_ptr<movie_def_impl> movie = read(SwfWriter().tag(12, swfmovie::action_block()).end().finish(8, false));
    execute_tag* tag = movie->get_playlist(0)[0];
    smart_ptr<QueueingClip> clip = new QueueingClip(player());
    tag->execute(clip.get_ptr());
    tag->execute_state(clip.get_ptr());
    ASSERT_EQ(1u, clip->queued.size());
    EXPECT_EQ(&static_cast<do_action*>(tag)->get_buffer(), clip->queued[0]);
}

TEST_F(ActionTagTest, BaseTagAnswersNeutrally)
{
    execute_tag tag;
    EXPECT_FALSE(tag.is_action_tag());
    EXPECT_FALSE(tag.is_remove_tag());
    EXPECT_FALSE(tag.is_place_tag());
    EXPECT_EQ(-1, tag.get_depth_id_of_replace_or_add_tag());
    EXPECT_EQ(-1, tag.get_depth());
    EXPECT_EQ(-1, tag.get_action_offset());
    tag.execute_state_reverse(nullptr, 3);
}

TEST_F(ActionTagTest, ExecuteActionsRunsEachBlockInOrder)
{
    std::vector<std::unique_ptr<action_buffer>> buffers;
    array<action_buffer*> list;
    for (int value : { 1, 2, 3 }) {
        testsupport::MemoryFile file(packkit::ActionAssembler().pushInt(value).end().bytes());
        stream in(file.file());
        buffers.push_back(std::make_unique<action_buffer>());
        buffers.back()->read(&in);
        list.push_back(buffers.back().get());
    }
    as_environment env(player());
    execute_actions(&env, list);
    ASSERT_EQ(3, env.get_stack_size());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i + 1, env.bottom(i).to_number());
}

} // namespace
