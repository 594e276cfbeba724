// MovieClipLoader: loads started by scripts, the events the root's advance
// sends, and the calls that are refused.

#include "LoadersTestSupport.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/swfplayer_as_classes/as_mcloader.h"

namespace {

using namespace swfplayer;
using builtins::Call;
using loaders::EventRecorder;

// Publishes an event recorder as the global "listener", where the bytecode of load_by_script()
// finds it. Loads are started either by that bytecode or directly through call(). The native
// callbacks are static and reach the running test through s_active.
class MovieClipLoaderTest : public loaders::LoadersTest
{
protected:
    MovieClipLoaderTest() : m_listener(new EventRecorder(player()))
    {
        global()->set_member("listener", as_value(m_listener.get_ptr()));
    }

    // loader = new MovieClipLoader(); loader.addListener(listener);
    // loaded = loader.loadClip(url, "holder"); in the main clip.
    void load_by_script(const char* url)
    {
        interp::A code;
        // The variable name goes on the stack first and stays under the new object, so that
        // setVariable() finds the value on top and the name below it.
        code.pushString("loader").pushInt(0).pushString("MovieClipLoader").action(interp::A::NEW_OBJECT);
        code.setVariable();
        code.pushString("listener").getVariable().pushInt(1).pushString("loader").getVariable();
        code.pushString("addListener").action(interp::A::CALL_METHOD).pop();
        // Arguments are pushed last to first, followed by their count: "holder", then the url,
        // then 2. "loaded" lies beneath them all and waits for the result of the call.
        code.pushString("loaded").pushString("holder").pushString(url).pushInt(2).pushString("loader").getVariable();
        code.pushString("loadClip").action(interp::A::CALL_METHOD).setVariable();
        // Running in the main clip's environment lets "holder" be found as its child, and puts
        // "loaded" where main_member() reads it.
        run(code.end(), main_clip()->get_environment());
    }
    as_value loader() { return call(as_value(), "MovieClipLoader", {}); }
    static void reload(const fn_call&)
    {
        // The holder is looked up anew on each call, because the load that has just completed put
        // another clip in its place.
        s_active->call(s_active->m_loader, "loadClip", { as_value("panel.swf"), as_value(s_active->holder()) });
    }
    static void start_unheld_load(const fn_call&)
    {
        // The loader lives only in this local, so after the return the test has no reference to
        // it.
        const as_value l = s_active->loader();
        s_active->call(l, "addListener", { as_value(s_active->m_listener.get_ptr()) });
        s_active->call(l, "loadClip", { as_value("panel.swf"), as_value(s_active->holder()) });
    }
    std::string main_member(const char* name) { return member(main_clip(), name); }

    smart_ptr<EventRecorder> m_listener;
    as_value m_loader;
    // A native function is given no fixture, so a test that uses reload() or start_unheld_load()
    // must set this before the callback can run; reload() needs m_loader as well.
    static inline MovieClipLoaderTest* s_active = nullptr;
};

TEST_F(MovieClipLoaderTest, ALoadedMovieTakesTheTargetsPlaceOnTheNextAdvance)
{
    // Holding a reference keeps the replaced clip alive, so its address cannot be reused by the
    // new one and the comparison below means something.
    const smart_ptr<character> old_holder = holder();
    load_by_script("panel.swf");
    EXPECT_EQ("true", main_member("loaded"));
    // onLoadStart is sent by loadClip itself. The clip is exchanged and the other events are sent
    // only when the root advances.
    EXPECT_EQ((std::vector<std::string>{ "onLoadStart undefined" }), m_listener->lines);
    EXPECT_EQ(1, root_listeners().size());
    EXPECT_EQ(old_holder.get_ptr(), holder());

    m_root->advance(0.01f, false);
    const std::string bytes = std::to_string(panel_movie().size());
    EXPECT_EQ((std::vector<std::string>{ "onLoadStart undefined", "onLoadInit null",
                                         "onLoadProgress null " + bytes + " " + bytes,
                                         "onLoadComplete null " + bytes + " " + bytes }),
              m_listener->lines);
    character* loaded = holder();
    ASSERT_NE(nullptr, loaded);
    EXPECT_NE(old_holder.get_ptr(), loaded);
    ASSERT_TRUE(loaded->is(SPRITE_INSTANCE));
    // The one child is the square that panel_movie() places.
    EXPECT_EQ(1, static_cast<sprite_instance*>(loaded)->get_display_list().size());
    EXPECT_EQ(std::vector<std::string>{ "pack/panel.swf" }, m_opener.requests());

    // The pass after the last load takes the loader off the root's list.
    EXPECT_EQ(1, root_listeners().size());
    // This pass must add no event, so the count stays at 4.
    m_root->advance(0.01f, false);
    EXPECT_EQ(0, root_listeners().size());
    EXPECT_EQ(4u, m_listener->lines.size());
}

// A movie whose End tag comes before the length its header gives loads
// with what came before it, and never completes: its load stays, told its
// progress on every advance, naming the clip made from the second on.
TEST_F(MovieClipLoaderTest, AMovieThatEndsBeforeItsLengthLoadsButNeverCompletes)
{
    std::vector<uint8_t> early = panel_movie();
    // Each added ShowFrame tag is two bytes long, so the file grows by 4.
    const size_t total = early.size() + 4;
    early.insert(early.end(), { 0x40, 0, 0x40, 0 }); // two ShowFrame tags after the End
    // A SWF header keeps the file length in bytes 4 to 7, lowest byte first. The movie is small
    // enough that only the lower two need rewriting.
    early[4] = uint8_t(total);
    early[5] = uint8_t(total >> 8);
    m_opener.add("pack/early.swf", early);
    load_by_script("early.swf");
    EXPECT_EQ("true", main_member("loaded"));
    m_root->advance(0.01f, false);
    // The bytes loaded stop short of the two-byte End tag: a panel of N bytes reports N - 2 of N +
    // 4, and the two numbers never meet.
    const std::string progress = " " + std::to_string(panel_movie().size() - 2) + " " + std::to_string(total);
    std::vector<std::string> heard = { "onLoadStart undefined", "onLoadInit null", "onLoadProgress null" + progress };
    EXPECT_EQ(heard, m_listener->lines);
    ASSERT_TRUE(holder()->is(SPRITE_INSTANCE));
    EXPECT_EQ(1, static_cast<sprite_instance*>(holder())->get_display_list().size());
    for (int pass = 0; pass < 2; ++pass) {
        m_root->advance(0.01f, false);
        heard.push_back("onLoadProgress [object]" + progress);
        EXPECT_EQ(heard, m_listener->lines);
        EXPECT_EQ(1, root_listeners().size());
    }
}

// A file that is missing, or that the player refuses because it is cut
// inside a tag, fails at once.
TEST_F(MovieClipLoaderTest, AMissingOrCutFileIsFalseWithOneLoadError)
{
    std::vector<uint8_t> cut = panel_movie();
    cut.pop_back(); // half of the End tag
    m_opener.add("pack/short.swf", cut);
    for (const char* name : { "missing.swf", "short.swf" }) {
        SCOPED_TRACE(name);
        // Both names share one recorder, so the events of the first must go before the second is
        // checked.
        m_listener->lines.clear();
        load_by_script(name);
        EXPECT_EQ("false", main_member("loaded"));
        EXPECT_EQ((std::vector<std::string>{ "onLoadError undefined 'URLNotFound'" }), m_listener->lines);
        // A failed load leaves nothing pending, so the advance repeats no error and the loader is
        // not on the root's list.
        m_root->advance(0.01f, false);
        EXPECT_EQ(1u, m_listener->lines.size());
        EXPECT_EQ(0, root_listeners().size());
    }
}

// A listener's onLoadComplete starts the next load on the same loader, which
// the next pass ends.
TEST_F(MovieClipLoaderTest, LoadsStartedByAListenerWaitForTheNextPass)
{
    s_active = this;
    m_loader = loader();
    const smart_ptr<as_object> reloader = make_object();
    reloader->set_member("onLoadComplete", native_value(player(), reload));
    call(m_loader, "addListener", { as_value(m_listener.get_ptr()) });
    // The recorder was added first and so hears onLoadComplete before the reloader starts the next
    // load. That puts the new onLoadStart last in its lines.
    call(m_loader, "addListener", { as_value(reloader.get_ptr()) });
    call(m_loader, "loadClip", { as_value("panel.swf"), as_value(holder()) });
    m_root->advance(0.01f, false);
    // Four events of the first load and the onLoadStart of the second make 5. Had the same pass
    // gone on to the new load, there would be more.
    ASSERT_EQ(5u, m_listener->lines.size());
    EXPECT_EQ("onLoadStart undefined", m_listener->lines.back());
    m_root->advance(0.01f, false);
    // The second pass adds onLoadInit, onLoadProgress and onLoadComplete, and then the onLoadStart
    // of a third load: 5 + 4 = 9.
    EXPECT_EQ(9u, m_listener->lines.size());
}

TEST_F(MovieClipLoaderTest, CallsWithTheWrongArgumentsAreRefused)
{
    const as_value l = loader();
    const as_value h(holder());
    const as_value listener(m_listener.get_ptr());
    // Each method checks its argument count, and one argument too many is refused like one too
    // few. getProgress also refuses a plain object and the name of a clip; it wants the clip
    // itself.
    check({ { l, "addListener", {}, "false" },
            { l, "addListener", { listener, listener }, "false" },
            { l, "removeListener", {}, "false" },
            { l, "loadClip", { as_value("panel.swf") }, "false" },
            { l, "loadClip", { as_value("panel.swf"), h, h }, "false" },
            { l, "unloadClip", { h, h }, "false" },
            { l, "getProgress", {}, "null" },
            { l, "getProgress", { as_value(make_object()) }, "null" },
            { l, "getProgress", { as_value("holder") }, "null" } });
    EXPECT_TRUE(m_listener->lines.empty());
    // Nothing pending and no file requested show that loadClip refused before it did any work.
    EXPECT_EQ(0, static_cast<as_mcloader*>(l.to_object())->get_pending_count());
    EXPECT_TRUE(m_opener.requests().empty());
}

TEST_F(MovieClipLoaderTest, RemovedListenersHearNothing)
{
    const as_value l = loader();
    const as_value listener(m_listener.get_ptr());
    check({ { l, "addListener", { listener }, "true" }, { l, "removeListener", { listener }, "true" } });
    // Taking the listener away does not take the loader off the root's list.
    EXPECT_EQ(1, root_listeners().size());
    // A missing file reports its error during the call, so the silence can be checked without an
    // advance.
    call(l, "loadClip", { as_value("missing.swf"), as_value(holder()) });
    EXPECT_TRUE(m_listener->lines.empty());
}

TEST_F(MovieClipLoaderTest, UnloadClipRemovesTheClipAndGetProgressCountsItsBytes)
{
    const as_value l = loader();
    // For the main clip the bytes are those of the whole movie file, already loaded, so both
    // members give the same number.
    const as_value progress = call(l, "getProgress", { as_value(main_clip()) });
    ASSERT_TRUE(progress.to_object());
    const std::string size = std::to_string(m_movie->get_file_bytes());
    EXPECT_EQ(size, member(progress.to_object(), "bytesLoaded"));
    EXPECT_EQ(size, member(progress.to_object(), "bytesTotal"));
    check({ { l, "unloadClip", { as_value(holder()) }, "true" } });
    EXPECT_EQ(nullptr, holder());
}

TEST_F(MovieClipLoaderTest, ADeadTargetIsForgottenAndTheLoadCompletes)
{
    const as_value l = loader();
    call(l, "addListener", { as_value(m_listener.get_ptr()) });
    check({ { l, "loadClip", { as_value("panel.swf"), as_value(holder()) }, "true" } });
    // The target is removed while its load is still pending, between loadClip and the advance that
    // would have replaced it.
    call(l, "unloadClip", { as_value(holder()) });
    m_root->advance(0.01f, false);
    // All four events still arrive, but no clip appears at the empty depth.
    EXPECT_EQ(4u, m_listener->lines.size());
    EXPECT_EQ(nullptr, holder());
}

// The main clip's onEnterFrame starts a load from a loader that only a
// local would hold; the long advance that runs it then sweeps the garbage.
TEST_F(MovieClipLoaderTest, ALoaderNothingHoldsSurvivesTheGarbageSweepUntilItsLoadsAreDone)
{
    s_active = this;
    m_root->advance(0.05f, false); // a clip hears onEnterFrame from its second advance
    main_clip()->set_member("onEnterFrame", native_value(player(), start_unheld_load));
    m_root->advance(2.5f, false);
    // Without this the next advance would start another load and upset the counts below.
    main_clip()->set_member("onEnterFrame", as_value());
    // Only onLoadStart so far: a load started during an advance is not finished by that same
    // advance. The other three events come with the next one, which proves that the loader
    // outlived the sweep.
    ASSERT_EQ(1u, m_listener->lines.size());
    m_root->advance(0.01f, false);
    EXPECT_EQ(4u, m_listener->lines.size());
    EXPECT_NE(nullptr, holder());
}

TEST_F(MovieClipLoaderTest, NativesWithAnotherThisDoNothing)
{
    const as_value l = loader();
    const as_value other(make_object());
    const as_value h(holder());
    for (const char* method : { "addListener", "removeListener", "unloadClip", "getProgress" }) {
        const as_value result = call(l, method, { h }, &other);
        // Accepts undefined, null or false, since the methods need not agree on which they return.
        // loadClip is checked apart because its answer must be false.
        EXPECT_TRUE(result.to_object() == nullptr && !result.to_bool()) << method;
    }
    EXPECT_EQ("false", interp::describe(call(l, "loadClip", { as_value("panel.swf"), h }, &other)));
    // The clip is still in place, so unloadClip did not act on its argument either.
    EXPECT_EQ(h.to_object(), holder());
    EXPECT_EQ(0, root_listeners().size());
    EXPECT_TRUE(m_opener.requests().empty());
}

} // namespace
