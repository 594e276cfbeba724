// The host's calls into scripts (by name, with values or a format) and the
// scripts' calls out: FSCommands to the host's callback, other URLs loaded
// into clips.

#include "support/swfplayer/InterpTestSupport.h"

#include "swfplayer/call_method.h"
#include "swfplayer/sprite_instance.h"

#include <cstdarg>

namespace {

using namespace swfplayer;
using interp::A;
using packkit::SwfWriter;
namespace tags = packkit::swftags;

// Defines three small script functions on the test clip for the host to call, and leaves a marker
// on the stack so that each test can tell whether a call took or left a value too many.
class HostCallTest : public interp::InterpTest
{
protected:
    HostCallTest()
    {
        // join(a, b) answers a + ":" + b; two() answers 2; nothing() answers nothing.
        run(A().defineFunction("join", { "a", "b" })
                .pushString("a")
                .getVariable()
                .pushString(":")
                .action(A::ADD2)
                .pushString("b")
                .getVariable()
                .action(A::ADD2)
                .ret()
                .endFunction()
                .defineFunction("two", {})
                .pushInt(2)
                .ret()
                .endFunction()
                .defineFunction("nothing", {})
                .endFunction()
                .end());
        // Each test compares the log from here on, so whatever the set-up logged must not count.
        ascore::LogRecorder::lines().clear();
        env()->push(as_value("below"));
    }
    // call_method_parsed, checking that the stack is as it was.
    std::string parsed(const char* name, const char* format, ...)
    {
        // The format's values travel as a va_list, as call_method_parsed expects. The answer is
        // copied into a string before the stack is looked at.
        va_list args;
        va_start(args, format);
        const std::string answer = call_method_parsed(env(), m_clip.get_ptr(), name, format, args);
        va_end(args);
        EXPECT_EQ((std::vector<std::string>{ "'below'" }), stack_of(env())) << format;
        return answer;
    }
};

TEST_F(HostCallTest, FormattedArgumentsGoInFormatOrder)
{
    // Commas and blanks between conversions are separators, not text; the tab in the next line
    // does the same.
    EXPECT_EQ("3:x", parsed("join", "%d, %s", 3, "x"));
    // The wide string arrives as UTF-8, so U+00E9 becomes the two bytes C3 A9. The number is
    // written as a script would write it, 2.5, without trailing zeros.
    EXPECT_EQ("2.5:\xC3\xA9", parsed("join", "%f\t%ls", 2.5, L"\u00E9"));
    EXPECT_EQ("", log_text());
}

TEST_F(HostCallTest, FormatsOutsideTheSyntaxAreLoggedAndPassedOver)
{
    // A rejected conversion passes nothing on, so join runs with both parameters undefined.
    EXPECT_EQ("undefined:undefined", parsed("join", "%q"));
    EXPECT_TRUE(logged("E:call_method_parsed('join','%q') -- invalid fmt '%q'\n"));
    // The bad %lq takes no value from the list, so the 1 is still there for %d and becomes the
    // first argument.
    EXPECT_EQ("1:undefined", parsed("join", "%lq%d", 1));
    EXPECT_TRUE(logged("E:call_method_parsed('join','%lq%d') -- invalid fmt '%lq'\n"));
    EXPECT_EQ("1:undefined", parsed("join", "x%d", 1));
    EXPECT_TRUE(logged("E:call_method_parsed('join','x%d') -- invalid char 'x'\n"));
    ascore::LogRecorder::lines().clear();
    EXPECT_EQ("1:undefined", parsed("join", "%d%", 1));
    EXPECT_EQ("1:undefined", parsed("join", "%d%l", 1));
    EXPECT_EQ("", log_text()) << "a format that ends in the middle of a conversion just ends";
}

TEST_F(HostCallTest, AnswersAreTheResultsText)
{
    EXPECT_EQ("2", parsed("two", ""));
    // A function without a return and a missing function give the same text, so the host cannot
    // tell them apart by the answer.
    EXPECT_EQ("undefined", parsed("nothing", ""));
    EXPECT_EQ("undefined", parsed("missing", ""));

    // The array is in the script's order, a first; call_method does the pushing, so the caller
    // need not reverse it.
    const as_value args[] = { as_value("a"), as_value(4) };
    EXPECT_EQ("a:4", std::string(call_method(env(), m_clip.get_ptr(), "join", args, 2).c_str()));
    EXPECT_EQ("undefined:undefined", std::string(call_method(env(), m_clip.get_ptr(), "join", nullptr, 0).c_str()));
    // A path reaches into an object.
    as_object* holder = make_object();
    // The function value itself is stored as holder.f, so the dotted name has to be resolved
    // through the clip's member holder before the call.
    as_value join;
    m_clip->get_member("join", &join);
    holder->set_member("f", join);
    m_clip->set_member("holder", as_value(holder));
    EXPECT_EQ("a:4", std::string(call_method(env(), m_clip.get_ptr(), "holder.f", args, 2).c_str()));
    // These calls did not go through parsed, so the marker is checked here.
    EXPECT_EQ((std::vector<std::string>{ "'below'" }), stack_of(env()));
}

// Plays a small main movie with a clip named slot, served from memory along with a child movie to
// load, and records the commands that scripts send to the host.
class UrlTest : public interp::InterpTest
{
protected:
    UrlTest()
    {
        SwfWriter child;
        // The child's first frame sets loaded to 1, a mark by which a test can tell that its
        // actions ran.
        tags::doAction(child, A().pushString("loaded").pushInt(1).setVariable().end().bytes());
        child.showFrame();
        m_opener.add("child.swf", swfplayertest::movie(child));
        SwfWriter main;
        // The sprite has to be defined before the tag that places it, since a placement refers to
        // a character already known.
        tags::defineSprite(main, 1, 1, SwfWriter().showFrame().end());
        tags::placeObject2(main, tags::place(1, 3, "slot"), 8);
        main.showFrame();
        // Both movies must be with the opener before load_file asks for main.swf by name.
        m_opener.add("main.swf", swfplayertest::movie(main));
        m_root = player()->load_file("main.swf");
        // The callback is a plain function with no object passed along, so it records into static
        // members. These outlive a single test and are therefore cleared here.
        register_fscommand_callback(record_command);
        s_commands.clear();
        s_movies.clear();
    }
    // The registration outlives the fixture as well; without this, later tests would still report
    // to record_command.
    ~UrlTest() override { register_fscommand_callback(nullptr); }

    sprite_instance* main_clip() { return root_clip(m_root.get_ptr()); }
    // Looks the clip up anew on each call, so after a load it gives the character that took the
    // old one's place, or null once the clip is gone.
    character* slot() { return main_clip()->get_display_list().get_character_by_name("slot"); }
    void run_on_main(const A& code) { run(code, main_clip()->get_environment()); }

    static void record_command(character* movie, const char* command, const char* args)
    {
        s_commands.push_back(interp::describe(as_value(movie)) + " " + command + "(" + args + ")");
        s_movies.push_back(movie);
    }
    static inline std::vector<std::string> s_commands;
    static inline std::vector<character*> s_movies;

    smart_ptr<root> m_root;
};

TEST_F(UrlTest, FSCommandsGoToTheHostWithTheirTargetText)
{
    // The target is slot, yet the host is handed the root movie, as the pointer comparison below
    // shows.
    run_on_main(A().setTarget("slot").getUrl("FSCommand:PlaySound", "click").end());
    // GetUrl2 takes the target text and the URL from the stack. The 5 beneath is there to show
    // that it takes no more than these two.
    run_on_main(A().pushInt(5).pushString("FSCommand:GetString").pushString("retval").getUrl2().end());
    EXPECT_EQ((std::vector<std::string>{ "[object] PlaySound(click)", "[object] GetString(retval)" }), s_commands);
    ASSERT_EQ(2u, s_movies.size());
    EXPECT_EQ(main_clip(), s_movies[0]) << "the root movie of the target";
    EXPECT_EQ((std::vector<std::string>{ "5" }), stack_of(main_clip()->get_environment())) << "both values popped";

    run_on_main(A().getUrl("fscommand:PlaySound", "click").end());
    EXPECT_EQ(2u, s_commands.size()) << "the prefix is case-sensitive";
    // The lower-case URL was not treated as a command, and it did not disturb the clip either.
    EXPECT_NE(nullptr, slot());
    // With no callback registered, a command is dropped without any effect on the records.
    register_fscommand_callback(nullptr);
    run_on_main(A().getUrl("FSCommand:Quit", "").end());
    EXPECT_EQ(2u, s_commands.size());
}

TEST_F(UrlTest, AMovieLoadsIntoAClipAndEmptyUrlsUnload)
{
    // Read before the load, because the clip is replaced and the new one has to appear at the same
    // depth.
    const int depth = slot()->get_depth();
    run_on_main(A().getUrl("child.swf", "slot").end());
    character* loaded = slot();
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(player()->create_movie("child.swf"), loaded->get_character_def());
    EXPECT_EQ(depth, loaded->get_depth());
    // Loading alone does not run the frame's actions; the movie has to advance once before loaded
    // is set.
    m_root->advance(1.0f, false);
    EXPECT_EQ("1", member(loaded, "loaded")) << "the loaded movie's frame actions run";

    ascore::LogRecorder::lines().clear();
    run_on_main(A().getUrl("photo.JPG", "slot").pushString("x.png").pushString("slot").getUrl2().end());
    // One line for two URLs: the JPEG is recognised by its extension despite the capitals, and the
    // PNG adds nothing to the log.
    EXPECT_EQ("E:swfplayer is not linked to jpeglib -- can't load jpeg image data!\n", log_text());
    EXPECT_EQ(loaded, slot());

    run_on_main(A().getUrl("", "slot").end());
    EXPECT_EQ(nullptr, slot());
    // Loading needs an existing target: with slot gone, the name alone does not create a clip.
    run_on_main(A().getUrl("child.swf", "slot").end());
    EXPECT_EQ(nullptr, slot()) << "the clip is gone";
    // slot has been unloaded, so a new instance of the sprite is added to give the root something
    // to lose.
    main_clip()->add_display_object(1, "again", array<swf_event*>(), 3, true, nullptr, nullptr, nullptr, 0, 0);
    run_on_main(A().getUrl("", "").end());
    EXPECT_EQ(0, main_clip()->get_display_list().size()) << "the root movie has no parent: it is emptied";
}

TEST_F(UrlTest, AMovieLoadedOverTheRootMovieBecomesTheCurrentRoot)
{
    run_on_main(A().getUrl("child.swf", "").end());
    // The player's current root is asked for anew: m_root still holds the first movie, which is
    // what makes the comparison of the two meaningful.
    root* current = player()->get_root();
    ASSERT_NE(nullptr, current);
    EXPECT_NE(m_root.get_ptr(), current);
    // Asking for child.swf again gives the same definition object, so comparing pointers is enough
    // to identify the movie.
    EXPECT_EQ(player()->create_movie("child.swf"), current->get_movie_definition());
}

} // namespace
