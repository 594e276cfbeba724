// The place and remove records: what each form of the tag carries, the keys
// that find earlier placements, clip actions, and the records applied to a
// clip forwards and backwards.

#include "support/swfplayer/DisplayTestSupport.h"

#include "packkit/SwfFilters.h"
#include "support/SwfAllocCounter.h"
#include "swfplayer/as_s_function.h"
#include "swfplayer/cxform.h"
#include "swfplayer/effect.h"
#include "swfplayer/matrix.h"
#include "swfplayer/place_object_2.h"
#include "swfplayer/remove_object_2.h"
#include "swfplayer/swf_event.h"

namespace {

using namespace swfplayer;
using packkit::SwfWriter;
namespace tags = packkit::swftags;

// Wraps tag streams into movies and reads them back, so the tests can look at the parsed records
// or run them on a clip. The fixture's m_movie keeps the movie read last, and the playlists under
// test belong to it.
class PlaceObjectTest : public swfdisplay::DisplayTest
{
protected:
    // The records of frame 0 of a movie of the given tags.
    const array<execute_tag*>& frame0(const SwfWriter& tags, uint8_t version = 8)
    {
        // Works on a copy because showFrame and end append to the writer; the caller's stream
        // stays as it was.
        SwfWriter w = tags;
        w.showFrame().end();
        // The returned playlist lives in this movie, so a reference from an earlier call must not
        // be used once frame0 has run again.
        m_movie = read(w.finish(version, false));
        return m_movie->get_playlist(0);
    }
    // The cast is unchecked: pass it records of place tags, since a remove record would be
    // misread.
    static place_object_2* place(execute_tag* tag) { return static_cast<place_object_2*>(tag); }

    // Empty sprites under ids 1 and 2, so placements have characters.
    static SwfWriter with_sprite()
    {
        // The stream is left open, without ShowFrame or End, so that callers can add their own
        // frames behind the definitions.
        SwfWriter w;
        tags::defineSprite(w, 1, 1, SwfWriter().showFrame().end());
        tags::defineSprite(w, 2, 1, SwfWriter().showFrame().end());
        return w;
    }
};

// Sends five placements through the writer and reader and compares which optional parts come back.
// A getter returns null for a part the tag did not carry.
TEST_F(PlaceObjectTest, EachFormCarriesItsPartsAndItsKey)
{
    struct Case
    {
        const char* what;
        tags::Placement p;
        int tag;
        place_object_2::place_type type;
        // Depth in the high 16 bits and 0xFFFF in the low ones, as these tags are found by depth
        // alone: depth 3 gives 0x0003FFFF. A move adds no character and has -1.
        int key;
        bool matrix, cxform, name, effect, events;
    };
    tags::Placement place_named;
    place_named.depth = 3;
    place_named.characterId = 7;
    place_named.hasName = true;
    place_named.name = "ball";
    place_named.hasMatrix = true;
    // The largest 16-bit ratio, which the record scales to the range 0 to 1: 65535 reads back as
    // 1.0.
    place_named.ratio = 65535;
    place_named.clipDepth = 9;
    tags::Placement move_only;
    move_only.depth = 3;
    move_only.move = true;
    move_only.hasCxform = true;
    tags::Placement neither;
    // With neither a character nor the move flag the record still counts as a PLACE, and its
    // character id reads as 0.
    neither.depth = 4;
    tags::Placement replace;
    replace.depth = 3;
    replace.characterId = 2;
    replace.move = true;
    tags::Placement third = place_named;
    third.classNameFlag = true;
    third.blendMode = 8;
    // An empty filter list does not suppress the effect, which still has to hold blend mode 8.
    third.filterCount = 0;
    // The "place 3" case has to stay last, because the checks after the loop read m_movie, which
    // by then holds the movie of the final case.
    const Case cases[] = {
        { "place", place_named, 26, place_object_2::PLACE, 0x0003FFFF, true, false, true, false, false },
        { "move", move_only, 26, place_object_2::MOVE, -1, false, true, false, false, false },
        { "neither flag", neither, 26, place_object_2::PLACE, 0x0004FFFF, false, false, false, false, false },
        { "replace", replace, 26, place_object_2::REPLACE, 0x0003FFFF, false, false, false, false, false },
        { "place 3", third, 70, place_object_2::PLACE, 0x0003FFFF, true, false, true, true, false },
    };
    for (const Case& c : cases) {
        SwfWriter w;
        tags::placeObject2(w, c.p, 8, c.tag);
        const array<execute_tag*>& tags = frame0(w);
        ASSERT_EQ(1, tags.size()) << c.what;
        place_object_2* record = place(tags[0]);
        EXPECT_TRUE(record->is_place_tag());
        EXPECT_EQ(c.type, record->get_place_type()) << c.what;
        EXPECT_EQ(c.key, record->get_depth_id_of_replace_or_add_tag()) << c.what;
        EXPECT_EQ(c.matrix, record->get_matrix() != nullptr) << c.what;
        EXPECT_EQ(c.cxform, record->get_cxform() != nullptr) << c.what;
        EXPECT_EQ(c.name, record->get_name() != nullptr) << c.what;
        EXPECT_EQ(c.effect, record->get_effect() != nullptr) << c.what;
        EXPECT_EQ(c.events, record->get_event_handlers() != nullptr) << c.what;
        EXPECT_EQ(c.p.depth, record->get_depth()) << c.what;
        // A negative id in the placement stands for a tag without a character; the record reports
        // that as 0.
        EXPECT_EQ(c.p.characterId < 0 ? 0 : c.p.characterId, record->get_character_id()) << c.what;
    }
    // The full place record read its fields past the unread class name.
    place_object_2* last = place(m_movie->get_playlist(0)[0]);
    EXPECT_EQ(7, last->get_character_id());
    EXPECT_EQ("ball", std::string(last->get_name()->c_str()));
    EXPECT_EQ(9, last->get_clip_depth());
    EXPECT_EQ(1.0f, last->get_ratio());
    EXPECT_EQ(8, last->get_effect()->blend_mode);
}

// Three records share depth 3, and reading alone links each to the one before it, whichever tag
// form it came from. Those links are what a backward step restores.
TEST_F(PlaceObjectTest, PlaceObjectKeysByCharacterAndFillsBothDepthMaps)
{
    SwfWriter w;
    // Character 7 at depth 3, moved by 100 and 200, with a colour transform that adds 10, 20 and
    // 30.
    tags::placeObject(w, 7, 3, 100, 200, true, { 10, 20, 30 });
    tags::placeObject(w, 8, 3, 0, 0);
    // The move brings neither matrix nor colour transform, so what it finds at depth 3 must come
    // from the records before it.
    tags::Placement move;
    move.depth = 3;
    move.move = true;
    tags::placeObject2(w, move, 8);
    const array<execute_tag*>& tags = frame0(w);
    ASSERT_EQ(3, tags.size());
    place_object_2* first = place(tags[0]);
    place_object_2* second = place(tags[1]);
    // The older tag names its character, so the key has the id in its low half: (3 << 16) | 7 =
    // 0x00030007.
    EXPECT_EQ(0x00030007, first->get_depth_id_of_replace_or_add_tag());
    EXPECT_EQ(100, first->get_matrix()->m_[0][2]);
    EXPECT_EQ(10, first->get_cxform()->m_[0][1]);
    EXPECT_EQ(0, first->get_ratio());
    // A body that ends after the matrix: identity colour transform, still mapped.
    EXPECT_EQ(0, second->get_cxform()->m_[0][1]);
    // These compare pointers, not values: a record refers to the matrix inside the earlier record,
    // so that record must live as long as this one.
    EXPECT_EQ(first->get_matrix(), second->get_prev_matrix());
    EXPECT_EQ(first->get_cxform(), second->get_prev_cxform());
    // The lookup gives the latest placement at the depth, here character 8, not the first.
    EXPECT_EQ(second->get_matrix(), place(tags[2])->get_prev_matrix());
    EXPECT_EQ(second->get_cxform(), place(tags[2])->get_prev_cxform());
    EXPECT_EQ(nullptr, first->get_prev_matrix());
}

// Character 1 placed at depth 2 by a PlaceObject3 with two filters.
tags::Placement placement_with_filters(const SwfWriter& filters)
{
    // The count is fixed at two whatever the bytes hold, so callers must supply two filters,
    // complete or cut short on purpose.
    tags::Placement p;
    p.depth = 2;
    p.characterId = 1;
    p.filterCount = 2;
    p.filterBytes = filters.bytes();
    return p;
}

// The filter list has no overall length, so the reader must step over exactly the bytes of each
// filter to find the fields behind it.
TEST_F(PlaceObjectTest, AFilterListFillsTheEffectAndTheRecordGoesOn)
{
    SwfWriter filters;
    tags::blurFilter(filters, 4, 2, 1);
    // A bevel is read past but not kept, which is why the effect ends up with one filter from a
    // list of two.
    tags::bevelFilter(filters);
    tags::Placement p = placement_with_filters(filters);
    // The blend mode and the clip events follow the filters in the tag. Finding 3 and a handler
    // list shows that the reader was in the right place after the bevel.
    p.blendMode = 3;
    p.events = { { 1, swfdisplay::label_block("load") } };
    SwfWriter w;
    tags::placeObject2(w, p, 8, 70);
    const array<execute_tag*>& tags = frame0(w);
    ASSERT_EQ(1, tags.size());
    place_object_2* record = place(tags[0]);
    ASSERT_EQ(1, record->get_effect()->filters.size());
    EXPECT_EQ(4, record->get_effect()->filters[0].blur_x);
    EXPECT_EQ(3, record->get_effect()->blend_mode);
    EXPECT_NE(nullptr, record->get_event_handlers());
}

// A filter that does not fit in its tag ends the reading of that record, but what was read before
// it stays and the record still enters the playlist.
TEST_F(PlaceObjectTest, AFilterListPastItsTagEndsTheRecord)
{
    SwfWriter filters;
    tags::glowFilter(filters, {}, 2, 2, {});
    filters.u8(1).u8(0).u8(0); // a blur cut short by the tag's end
    SwfWriter w;
    tags::placeObject2(w, placement_with_filters(filters), 8, 70);
    const array<execute_tag*>& tags = frame0(w);
    ASSERT_EQ(1, tags.size());
    EXPECT_TRUE(logged("filter 2 of 2 (id 1) runs past the end of its tag"));
    place_object_2* record = place(tags[0]);
    // The glow was complete and is kept; the blur that was cut off leaves no half-filled entry.
    ASSERT_EQ(1, record->get_effect()->filters.size());
    EXPECT_EQ(swfplayer::filter::GLOW, record->get_effect()->filters[0].type);
    EXPECT_EQ(nullptr, record->get_event_handlers());
    // The character id stands ahead of the filter list, so the early end does not touch it.
    EXPECT_EQ(1, record->get_character_id());
}

// Traces clip action records into event handlers: a record has a set of flag bits and one block of
// code, and a known bit yields an event with its own function over that block.
TEST_F(PlaceObjectTest, ClipActionsBecomeOneFunctionPerEventOverOneBlock)
{
    // All records use this block, so its size serves both as the expected function length and in
    // the mismatch message.
    const std::vector<uint8_t> block = swfdisplay::label_block("handler");
    struct Case
    {
        const char* what;
        int version;
        std::vector<tags::ClipEvent> records;
        std::vector<int> codes;
        int key_code;
        std::string message; // empty: none
    };
    // The bad record declares one byte more than it holds: a block of 10 bytes would give
    // "event_length = 11, but read 10".
    const std::string mismatch =
        "event_length = " + std::to_string(block.size() + 1) + ", but read " + std::to_string(block.size());
    // Bits become events from the lowest up: bits 0 and 10 give codes 10 and 1, bit 17 gives code
    // 8 with key 37. Bit 19 gives no event, and is reported when another flag comes with it. In
    // the mismatch case the second record declares a wrong length, so it and the third are dropped
    // and code 10 remains.
    const Case cases[] = {
        { "load and press share, version 6", 6, { { (1 << 0) | (1 << 10), block } }, { 10, 1 }, 0, "" },
        { "16-bit flags at version 5", 5, { { (1 << 1), block }, { (1 << 2), block } }, { 12, 11 }, 0, "" },
        { "key press reads its key", 8, { { 1 << 17, block, 37 } }, { 8 }, 37, "" },
        { "0x80000 is not reported", 8, { { 0x80000, block } }, {}, 0, "" },
        { "0x80001 is reported", 8, { { 0x80001, block } }, { 10 }, 0, "flags = 0x80001" },
        { "a length mismatch stops the list",
          8,
          { { 1, block }, { 2, block, 0, 1 }, { 4, block } },
          { 10 },
          0,
          mismatch },
    };
    for (const Case& c : cases) {
        // Messages of the previous case must go first, or the count at the end of this pass would
        // include them.
        m_log.lines().clear();
        tags::Placement p;
        p.characterId = 1;
        p.events = c.records;
        SwfWriter w;
        tags::placeObject2(w, p, c.version);
        const array<execute_tag*>& tags = frame0(w, uint8_t(c.version));
        ASSERT_EQ(1, tags.size()) << c.what;
        // The 0x80000 case needs an empty list here, not null: the tag has clip actions even
        // though none of them makes an event.
        const array<swf_event*>& events = *place(tags[0])->get_event_handlers();
        ASSERT_EQ(int(c.codes.size()), events.size()) << c.what;
        for (int i = 0; i < events.size(); ++i) {
            EXPECT_EQ(c.codes[i], events[i]->m_event.get_id()) << c.what;
            as_s_function* handler = static_cast<as_s_function*>(events[i]->m_handler.to_function());
            // Confirms the cast above before members of as_s_function are used.
            ASSERT_TRUE(handler && handler->is(AS_S_FUNCTION)) << c.what;
            EXPECT_EQ(int(block.size()), handler->get_length()) << c.what;
            // Events of one record run one block; another record has its own.
            const bool shared = handler->get_action_buffer().shares_bytes_with(
                static_cast<as_s_function*>(events[0]->m_handler.to_function())->get_action_buffer());
            // With one record, as for load and press, all events share. With several, event 0
            // matches itself and event 1 must differ. This holds as long as no case mixes several
            // records with several flags in one of them.
            EXPECT_EQ(c.records.size() == 1 || i == 0, shared) << c.what;
        }
        if (c.key_code) {
            EXPECT_EQ(c.key_code, events[0]->m_event.get_key_code());
        }
        EXPECT_EQ(c.message.empty() ? 0 : 1, count_logged("swf_event::read")) << c.what;
        if (!c.message.empty()) {
            EXPECT_TRUE(logged(c.message)) << c.what;
        }
    }
}

// Fills a record with a name, matrix, colour transform, effect and handlers, then checks that
// destroying the movie returns the count of live blocks to its start.
TEST_F(PlaceObjectTest, RecordsLeaveNothingBehind)
{
    tags::Placement p;
    p.characterId = 1;
    p.hasName = true;
    // A short name would sit inside the string object, and a lost heap buffer would go unnoticed.
    p.name = "a name longer than the inline buffer";
    p.hasMatrix = true;
    p.hasCxform = true;
    p.blendMode = 2;
    p.filterCount = 0;
    // Flags 3 set bits 0 and 1, hence the two handlers expected below over one shared block.
    p.events = { { 3, swfdisplay::label_block("x") } };
    SwfWriter w;
    tags::placeObject2(w, p, 8, 70);
    // Built before the count is taken, so the file's own bytes are in both readings.
    const std::vector<uint8_t> file = w.showFrame().end().finish(8, false);
    const long before = testsupport::SwfAllocCounter::liveBlocks();
    {
        // Everything is held by locals instead of the fixture's m_movie, so that the closing brace
        // releases the movie, its player and the context before the second count.
        smart_ptr<player_context> context = new player_context;
        smart_ptr<swfplayer::player> owner = new swfplayer::player(context.get_ptr());
        testsupport::MemoryFile bytes(file);
        smart_ptr<movie_def_impl> movie = new movie_def_impl(owner.get_ptr(), 0, 0);
        movie->read(bytes.new_file());
        ASSERT_EQ(2, place(movie->get_playlist(0)[0])->get_event_handlers()->size());
    }
    EXPECT_EQ(before, testsupport::SwfAllocCounter::liveBlocks());
}

// Frames: 0 places sprite 1 at depth 1 (x 20) and sprite 2 at depth 3, 1
// moves the first (x 40) and puts sprite 1 in place of sprite 2, 2 removes
// the first; the clip then seeks back to 0.
TEST_F(PlaceObjectTest, AClipRunsTheRecordsForwardsAndUndoesThemBackwards)
{
    SwfWriter w = with_sprite();
    w.frame({ 0, 400, 0, 400 }, 0x1E00, 3);
    // The name is how child() finds this clip again after it has been moved, removed and brought
    // back.
    tags::Placement kid = tags::place(1, 1, "kid");
    kid.hasMatrix = true;
    kid.x = 20;
    tags::placeObject2(w, kid, 8);
    tags::placeObject2(w, tags::place(2, 3), 8);
    w.showFrame();
    tags::placeObject2(w, tags::moveTo(1, 40), 8);
    tags::placeObject2(w, tags::replace(1, 3), 8);
    w.showFrame();
    tags::removeObject2(w, 1);
    w.showFrame().end();
    smart_ptr<root> r = instance(w);
    sprite_instance* movie = root_clip(r.get_ptr());
    // The new instance has already run frame 0; no advance is needed to see its placements.
    ASSERT_NE(nullptr, child(movie, "kid"));
    EXPECT_EQ(20, child(movie, "kid")->get_matrix().m_[0][2]);
    EXPECT_EQ(2, movie->get_display_list().get_character_at_depth(3)->get_id());

    movie->goto_frame(1);
    EXPECT_EQ(40, child(movie, "kid")->get_matrix().m_[0][2]);
    EXPECT_EQ(1, movie->get_display_list().get_character_at_depth(3)->get_id());
    movie->goto_frame(2);
    EXPECT_EQ(nullptr, child(movie, "kid"));
    // Going back over frame 2 has to place the removed clip again under its old name; going back
    // over frame 1 has to return x from 40 to 20 and sprite 2 to depth 3.
    movie->goto_frame(0);
    ASSERT_NE(nullptr, child(movie, "kid"));
    EXPECT_EQ(20, child(movie, "kid")->get_matrix().m_[0][2]);
    EXPECT_EQ(2, movie->get_display_list().get_character_at_depth(3)->get_id());
    // An undo step that finds no earlier placement logs a "reverse" message, so silence means that
    // the lookups succeeded.
    EXPECT_FALSE(logged("reverse"));
}

TEST_F(PlaceObjectTest, ReverseStepsFindWhatTheirTimelinePlacedBefore)
{
    // A move with no earlier placement returns to the identity; a removal
    // or replacement with nothing earlier says so.
    SwfWriter w = with_sprite();
    // Frame 0 stays empty, so the records of frame 1 have no earlier placement to find.
    w.frame({ 0, 400, 0, 400 }, 0x1E00, 2);
    w.showFrame();
    tags::placeObject2(w, tags::moveTo(1, 60), 8);
    // The three records use depths 1, 5 and 6, so none can be taken for the predecessor of
    // another. The depth is the second number in the messages below.
    tags::removeObject(w, 1, 5);
    tags::placeObject2(w, tags::replace(1, 6), 8);
    w.showFrame().end();
    smart_ptr<root> r = instance(w);
    sprite_instance* movie = root_clip(r.get_ptr());
    const array<execute_tag*>& tags = m_movie->get_playlist(1);
    ASSERT_EQ(3, tags.size());
    EXPECT_EQ(nullptr, place(tags[0])->get_prev_matrix());
    EXPECT_EQ(1, static_cast<remove_object_2*>(tags[1])->get_removed_id());

    // The reverse steps are called directly on the records, without a seek, so each message can be
    // tied to one record.
    tags[1]->execute_state_reverse(movie, 1);
    EXPECT_TRUE(logged("reverse REMOVE can't find previous replace or add tag(1, 5)"));
    tags[2]->execute_state_reverse(movie, 1);
    EXPECT_TRUE(logged("reverse REPLACE can't find previous replace or add tag(1, 6)"));
}

} // namespace
