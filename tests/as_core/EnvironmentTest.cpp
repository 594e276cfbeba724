// The environment: variable paths, the search order, locals and barriers,
// targets, registers, URLs and the garbage pass's reference clearing.

#include "support/swfplayer/AsCoreTestSupport.h"

using namespace swfplayer;
using ascore::LogRecorder;
using ascore::TestClip;

namespace {

// The empty chain of with blocks, for look-ups that start at the locals.
const array<with_stack_entry> no_with;

TEST(ParsePathTest, SplitsPathAndMemberByTheTable)
{
    struct Row
    {
        const char* text;
        bool has_path;
        const char* path;
        const char* var;
    };
    // A colon decides the split before any dot does: "a.b:c.d" gives "a.b" and "c.d", while
    // "a.b.c" splits at its last dot. A slash right before the colon is dropped, except when it is
    // the whole path, as in "/:c". A text with neither separator is no path.
    const Row table[] = {
        { "a.b.c", true, "a.b", "c" }, { "/a/b:c", true, "/a/b", "c" }, { "/a/b/:c", true, "/a/b", "c" },
        { ":c", true, "", "c" },       { "/:c", true, "/", "c" },       { "a.b:c.d", true, "a.b", "c.d" },
        { "x.", true, "x", "" },       { "c", false, "-", "-" },        { "", false, "-", "-" },
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.text);
        // The "-" marks show whether the outputs were written: for "c" and "" parse_path returns
        // false and must leave both as they were.
        tu_string path("-");
        tu_string var("-");
        EXPECT_EQ(row.has_path, as_environment::parse_path(row.text, &path, &var));
        EXPECT_STREQ(row.path, path.c_str());
        EXPECT_STREQ(row.var, var.c_str());
    }
}

class AsEnvironmentTest : public ascore::PlayerTest
{
protected:
    AsEnvironmentTest() : m_clip(new TestClip(player(), nullptr, 16384)), m_env(player())
    {
        // Names that are found in no closer scope are looked up in this clip, and new names are
        // written to it.
        m_env.set_target(m_clip.get_ptr());
    }

    // Reads outside any with block. It suits numeric values only, since the result is converted.
    double read(const char* name) { return m_env.get_variable(name, no_with).to_number(); }

    // Declared before the environment, so it is destroyed after it and the target outlives the
    // environment that refers to it.
    smart_ptr<TestClip> m_clip;
    as_environment m_env;
};

TEST_F(AsEnvironmentTest, SearchesWithThenLocalsThenTargetThenGlobal)
{
    // Every step from here adds the same name one scope closer, with values falling from 4 to 1,
    // so the number read tells which scope answered.
    global()->set_member("v", as_value(4));
    EXPECT_EQ(4, read("v"));
    // Stored as "V" and read as "v": members of the clip are found whatever their case.
    m_clip->set_member("V", as_value(3));
    EXPECT_EQ(3, read("v"));
    m_env.add_local("v", as_value(2));
    EXPECT_EQ(2, read("v"));
    as_object* with_object = make_object();
    with_object->set_member("v", as_value(1));
    array<with_stack_entry> with;
    // This first object has no "v", and neither object has "missing", so a with object that lacks
    // the name must let the search go on.
    with.push_back(with_stack_entry(make_object(), 10));
    with.push_back(with_stack_entry(with_object, 20));
    EXPECT_EQ(1, m_env.get_variable("v", with).to_number());
    EXPECT_TRUE(m_env.get_variable("missing", with).is_undefined());

    // A write follows the same order as a read: the with object that has the name takes the 5, and
    // the local keeps its 2 until the next write.
    m_env.set_variable("v", as_value(5), with);
    as_value stored;
    with_object->get_member("v", &stored);
    EXPECT_EQ(5, stored.to_number());
    m_env.set_variable("v", as_value(6), no_with);
    EXPECT_EQ(6, read("v")) << "the local takes the write";
    m_env.set_variable("w", as_value(7), no_with);
    ASSERT_TRUE(m_clip->get_members().get("w", &stored)) << "the target takes a new name";
}

TEST_F(AsEnvironmentTest, LocalsCrossBarriersForReadingButNotForDeclaring)
{
    m_env.add_local("x", as_value(1));
    const int outer = m_env.get_local_frame_count();
    m_env.push_barrier();
    EXPECT_EQ(1, read("x"));
    // With false as second argument the search stops at the barrier, so the outer "x" is not
    // found, although a plain read still sees it.
    EXPECT_EQ(-1, m_env.find_local("x", false));
    // No "x" exists behind the barrier yet, so this makes a new one there and leaves the outer 1
    // untouched, as the last check confirms.
    m_env.set_local("x", as_value(2));
    EXPECT_EQ(2, read("x"));
    m_env.declare_local("x");
    m_env.declare_local("y");
    // The three extra entries are the barrier, the "x" made by set_local and "y". Declaring "x"
    // again adds nothing, as it already exists behind the barrier.
    EXPECT_EQ(outer + 3, m_env.get_local_frame_count());
    // Cutting the frames back to the earlier count removes the barrier together with the inner
    // locals, which uncovers the outer "x".
    m_env.set_local_frame_count(outer);
    EXPECT_EQ(1, read("x"));
}

TEST_F(AsEnvironmentTest, StandardNamesIgnoreCaseAndLocalsDoNot)
{
    m_env.add_local("This", as_value(1));
    // "THIS" does not match the local "This", as locals are compared with case, so the standard
    // name answers with the target. The exact spelling "This" below finds the local first.
    EXPECT_EQ(m_clip.get_ptr(), m_env.get_variable("THIS", no_with).to_object());
    EXPECT_EQ(global(), m_env.get_variable("_Global", no_with).to_object());
    EXPECT_EQ(1, read("This"));
    EXPECT_TRUE(m_env.get_variable("_root", no_with).to_object() == nullptr);
}

TEST_F(AsEnvironmentTest, PathsReadThroughTheTargetOrTheGlobalObject)
{
    TestClip* a = m_clip->add_child("a");
    a->set_member("x", as_value(1));
    EXPECT_EQ(1, read("a.x"));
    EXPECT_EQ(1, read("a:x"));
    m_env.set_variable("a.y", as_value(2), no_with);
    EXPECT_EQ(2, read("a.y"));

    // Without a target the first name of a path is searched in the global object instead, so "g.x"
    // goes through the holder.
    as_environment untargeted(player());
    as_object* holder = make_object();
    holder->set_member("x", as_value(3));
    global()->set_member("g", as_value(holder));
    EXPECT_EQ(3, untargeted.get_variable("g.x", no_with).to_number());
    untargeted.set_variable("g.x", as_value(9), no_with);
    EXPECT_EQ(3, untargeted.get_variable("g.x", no_with).to_number()) << "a write without a target is dropped";
    untargeted.set_variable("plain", as_value(4), no_with);
    // A plain name is not dropped like a path: with no target to take it, it becomes the first
    // local, at index 0.
    EXPECT_EQ(0, untargeted.find_local("plain", false));
}

TEST_F(AsEnvironmentTest, WithoutAPlayerLookUpsAnswerUndefined)
{
    // The global object and the root both come from the player, so each look-up must cope with its
    // absence.
    as_environment orphan(nullptr);
    EXPECT_TRUE(orphan.get_variable("anything", no_with).is_undefined());
    EXPECT_TRUE(orphan.get_variable("_global", no_with).is_undefined());
    EXPECT_TRUE(orphan.get_variable("_root.x", no_with).is_undefined());
    EXPECT_EQ(nullptr, orphan.get_root());
}

TEST_F(AsEnvironmentTest, SetTargetFollowsNamesAndReturnsHomeOnEmpty)
{
    TestClip* a = m_clip->add_child("a");
    as_object* plain = make_object();
    m_clip->set_member("plain", as_value(plain));

    // The second argument is the clip that names are resolved from, and also the one an empty text
    // returns to.
    m_env.set_target(as_value("a"), m_clip.get_ptr());
    EXPECT_EQ(a, m_env.get_target());
    // A name that is not found logs a message and keeps the current target.
    m_env.set_target(as_value("nowhere"), m_clip.get_ptr());
    EXPECT_EQ(a, m_env.get_target());
    EXPECT_TRUE(LogRecorder::contains("can't find target nowhere"));
    m_env.set_target(as_value(""), m_clip.get_ptr());
    EXPECT_EQ(m_clip.get_ptr(), m_env.get_target());
    m_env.set_target(as_value("plain"), a);
    EXPECT_EQ(m_clip.get_ptr(), m_env.get_target()) << "only characters become targets";
    // An object can be given directly instead of a name; the cast selects the object form of
    // as_value.
    m_env.set_target(as_value(static_cast<as_object*>(a)), m_clip.get_ptr());
    EXPECT_EQ(a, m_env.get_target());
    // A number is neither a name nor an object, so the target stays where it is.
    m_env.set_target(as_value(5), m_clip.get_ptr());
    EXPECT_EQ(a, m_env.get_target());
}

TEST_F(AsEnvironmentTest, RegistersOutsideTheirBlockReadUndefinedAndLogOnce)
{
    m_env.set_global_register(3, as_value(3));
    EXPECT_EQ(3, m_env.get_global_register(3).to_number());
    // 3 is the last global register. The write to 4 and the read of -1 are refused without
    // touching any other register.
    m_env.set_global_register(4, as_value(4));
    EXPECT_TRUE(m_env.get_global_register(-1).is_undefined());

    m_env.push_register_block(3);
    m_env.set_register(2, as_value(2));
    m_env.push_register_block(2);
    m_env.set_register(1, as_value(1));
    // The inner block has registers 0 and 1. Index 2 exists in the outer block, but must not reach
    // it: after the pop it still holds 2, not 99.
    m_env.set_register(2, as_value(99));
    EXPECT_TRUE(m_env.get_register(2).is_undefined());
    EXPECT_EQ(1, m_env.get_register(1).to_number());
    m_env.pop_register_block();
    EXPECT_EQ(2, m_env.get_register(2).to_number());
    m_env.pop_register_block();
    EXPECT_TRUE(m_env.get_register(0).is_undefined());
    // Five accesses were out of range, two to global registers and three to local ones, yet they
    // share a single message.
    EXPECT_EQ(1u, LogRecorder::lines().size());
}

TEST_F(AsEnvironmentTest, ClearRefsDropsTheDyingObjectEverywhere)
{
    as_object* dying = make_object();
    as_object* other = make_object();
    // The dying object is reachable from the stack, a member of another object, a local, a global
    // register and a local register. Each of these must be emptied, while the other object keeps
    // its place on the stack.
    other->set_member("back", as_value(dying));
    m_env.push(as_value(dying));
    m_env.push(as_value(other));
    m_env.add_local("l", as_value(dying));
    m_env.set_global_register(0, as_value(dying));
    m_env.push_register_block(1);
    m_env.set_register(0, as_value(dying));
    // Collects the objects already visited, so that objects referring to each other do not send
    // the clearing round in circles.
    object_visit_set visited;
    m_env.clear_refs(&visited, dying);
    EXPECT_TRUE(m_env.bottom(0).is_undefined());
    EXPECT_EQ(other, m_env.bottom(1).to_object());
    as_value back;
    other->get_member("back", &back);
    EXPECT_TRUE(back.is_undefined());
    EXPECT_TRUE(m_env.get_variable("l", no_with).is_undefined());
    EXPECT_TRUE(m_env.get_global_register(0).is_undefined());
    EXPECT_TRUE(m_env.get_register(0).is_undefined());

    // The target is a reference too and is dropped when its clip dies.
    m_env.clear_refs(&visited, m_clip.get_ptr());
    EXPECT_EQ(nullptr, m_env.get_target());
}

TEST(UrlTest, FullUrlAndFileTypeByTheTable)
{
    // The directory is put in front of relative names only. A leading slash or a colon, as in
    // "C:m.swf", marks a full path, and an empty directory adds nothing.
    const tu_string workdir("dir/");
    EXPECT_STREQ("/abs/m.swf", get_full_url(workdir, "/abs/m.swf").c_str());
    EXPECT_STREQ("C:m.swf", get_full_url(workdir, "C:m.swf").c_str());
    EXPECT_STREQ("dir/m.swf", get_full_url(workdir, "m.swf").c_str());
    EXPECT_STREQ("m.swf", get_full_url(tu_string(), "m.swf").c_str());

    struct Row
    {
        const char* url;
        int type;
    };
    // The type comes from the ending without regard to case. An ending alone, ".swf", is not
    // enough: a name has to stand before the dot.
    const Row table[] = { { "MENU.SWF", FILE_TYPE_SWF }, { "a.jpg", FILE_TYPE_JPG },  { "x.3DS", FILE_TYPE_3DS },
                          { "x.png", FILE_TYPE_OTHER },  { ".swf", FILE_TYPE_OTHER }, { "a.sw", FILE_TYPE_OTHER },
                          { "", FILE_TYPE_OTHER } };
    for (const Row& row : table)
        EXPECT_EQ(row.type, get_file_type(row.url)) << row.url;
}

} // namespace
