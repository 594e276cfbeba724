// Movie-clip definitions: DefineSprite bodies, their frames and labels, the
// dictionary tags a body must not hold, and the empty run-time definition.

#include "support/swfplayer/DisplayTestSupport.h"

#include "support/SwfAllocCounter.h"
#include "swfplayer/execute_tag.h"
#include "swfplayer/sprite_definition.h"

namespace {

using namespace swfplayer;
using packkit::SwfWriter;
namespace tags = packkit::swftags;

// Reads movies that hold DefineSprite tags and checks the definitions found in their dictionary.
class SpriteDefinitionTest : public swfdisplay::DisplayTest
{
protected:
    sprite_definition* sprite(int id)
    {
        // Gives null both for an unknown id and for a character of another kind, so tests assert
        // on the result before using it.
        character_def* def = m_movie->get_character_def(id);
        return def && def->is(SPRITE_DEFINITION) ? static_cast<sprite_definition*>(def) : nullptr;
    }
    void read_movie(const SwfWriter& tags)
    {
        // A copy, so the caller's writer is not closed by the main timeline's ShowFrame and End.
        SwfWriter w = tags;
        w.showFrame().end();
        m_movie = read(w.finish(8, false));
    }
};

// Labels and actions go to the frame whose ShowFrame comes next.
TEST_F(SpriteDefinitionTest, ABodyFillsItsFramesAndLabels)
{
    SwfWriter body;
    tags::frameLabel(body, "Intro");
    tags::doAction(body, swfdisplay::label_block("a"));
    body.showFrame();
    // Differs from the first label in case alone, so the name moves from frame 0 to frame 1.
    tags::frameLabel(body, "intro");
    tags::doAction(body, swfdisplay::label_block("b"));
    tags::doAction(body, swfdisplay::label_block("c"));
    body.showFrame().showFrame().end();
    SwfWriter w;
    tags::defineSprite(w, 4, 3, body);
    // A declared count of 0 is raised to 1, so a clip has a frame to stand on.
    tags::defineSprite(w, 5, 0, SwfWriter().showFrame().end());
    read_movie(w);

    sprite_definition* def = sprite(4);
    ASSERT_NE(nullptr, def);
    EXPECT_TRUE(def->is(CHARACTER_DEF) && def->is(MOVIE_DEFINITION_SUB));
    EXPECT_EQ(3, def->get_frame_count());
    // The label is stored by name and adds no record: frame 0 has a label and an action, but one
    // entry.
    EXPECT_EQ(1, def->get_playlist(0).size());
    EXPECT_EQ(2, def->get_playlist(1).size());
    EXPECT_EQ(0, def->get_playlist(2).size());
    // Labels ignore case; the later one wins, with a message.
    int frame = -1;
    EXPECT_TRUE(def->get_labeled_frame("INTRO", &frame));
    EXPECT_EQ(1, frame);
    EXPECT_TRUE(logged("add_frame_name(1, 'intro') -- frame name already assigned to frame 0; overriding"));
    EXPECT_FALSE(def->get_labeled_frame("outro", &frame));
    // The sprite has no version of its own; it takes that of the movie around it, written as 8.
    EXPECT_EQ(8, def->get_version());
    EXPECT_EQ(m_movie.get_ptr(), def->get_movie());

    sprite_definition* empty_count = sprite(5);
    ASSERT_NE(nullptr, empty_count);
    EXPECT_EQ(1, empty_count->get_frame_count());
    // The frame pointer may be null when the label is not found.
    EXPECT_FALSE(empty_count->get_labeled_frame("x", nullptr));
}

// Tags after the last declared frame are parsed but not stored, and asking for a frame past the
// end gives an empty playlist.
TEST_F(SpriteDefinitionTest, ShowFramesBeyondTheDeclaredCountAreDropped)
{
    SwfWriter body;
    tags::doAction(body, swfdisplay::label_block("a"));
    body.showFrame();
    tags::doAction(body, swfdisplay::label_block("beyond"));
    body.showFrame();
    tags::doAction(body, swfdisplay::label_block("further"));
    body.showFrame().end();
    SwfWriter w;
    tags::defineSprite(w, 4, 1, body);
    read_movie(w);
    sprite_definition* def = sprite(4);
    ASSERT_NE(nullptr, def);
    EXPECT_EQ(1, def->get_playlist(0).size());
    EXPECT_EQ(0, def->get_playlist(1).size());
    // Two frames lie beyond the count, but the message comes once per body.
    EXPECT_EQ(1, count_logged("beyond the 1 declared frames"));
}

// Definitions belong to the movie's dictionary, so a sprite refuses them and must free what it
// refuses.
TEST_F(SpriteDefinitionTest, DictionaryTagsInABodyAreRefusedAndReleased)
{
    SwfWriter inner;
    tags::defineSprite(inner, 9, 1, SwfWriter().showFrame().end());
    // Tag 59 is DoInitAction: a 16-bit sprite id, then the action bytes.
    inner.tag(59, SwfWriter().u16(4).raw(swfdisplay::label_block("init")));
    inner.showFrame().end();
    SwfWriter w;
    tags::defineSprite(w, 4, 1, inner);
    // Taken after the writers are filled, so their buffers do not affect the comparison.
    const long before = testsupport::SwfAllocCounter::liveBlocks();
    {
        read_movie(w);
        EXPECT_TRUE(logged("add_character tag appears in sprite tags!"));
        EXPECT_TRUE(logged("sprite_definition::add_init_action called!  Ignored."));
        // The refused sprite does not slip into the outer movie's dictionary either.
        EXPECT_EQ(nullptr, m_movie->get_character_def(9));
        ASSERT_NE(nullptr, sprite(4));

        // What a loader hands a sprite for its dictionary goes at once.
        struct counted : character_def
        {
            explicit counted(swfplayer::player* owner, int* live) : character_def(owner), m_live(live) { ++*m_live; }
            ~counted() override { --*m_live; }
            int* m_live;
        };
        int live = 0;
        // The sprite takes over the raw pointer, and the live counter falls back to 0 because it
        // destroys the object at once.
        sprite(4)->add_character(3, new counted(player(), &live));
        sprite(4)->export_resource("name", new counted(player(), &live));
        EXPECT_EQ(0, live);
        EXPECT_TRUE(logged("can't export from sprite"));
        // Both fixture references must go before the final count, as they would keep the movie
        // alive. Pointers from sprite() are invalid from here on.
        m_movie = nullptr;
        m_file = nullptr;
    }
    EXPECT_EQ(before, testsupport::SwfAllocCounter::liveBlocks());
}

// A definition made without a movie, as for clips created at run time, must still satisfy code
// that expects a frame with a playlist.
TEST_F(SpriteDefinitionTest, TheEmptyDefinitionHasOneFrameThatDoesNothing)
{
    smart_ptr<sprite_definition> def = new sprite_definition(player(), nullptr);
    EXPECT_EQ(1, def->get_frame_count());
    EXPECT_EQ(1, def->get_loading_frame());
    // The one record does nothing when run, as the empty display list at the end shows.
    ASSERT_EQ(1, def->get_playlist(0).size());
    EXPECT_FALSE(def->get_playlist(0)[0]->is_place_tag());
    EXPECT_EQ(nullptr, def->get_character_def(1));
    EXPECT_EQ(nullptr, def->get_exported_resource("x"));
    // There is no movie to take a version from, hence 0.
    EXPECT_EQ(0, def->get_version());

    // Its clip runs that frame without effect.
    smart_ptr<character> clip = def->create_character_instance(nullptr, 0);
    ASSERT_TRUE(clip->is(SPRITE_INSTANCE));
    clip->execute_frame_tags(0, false);
    EXPECT_EQ(0, static_cast<sprite_instance*>(clip.get_ptr())->get_display_list().size());
}

} // namespace
