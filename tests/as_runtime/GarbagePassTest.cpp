// The object heap and the garbage pass: marks from the global object, sweep
// of the rest, and the cutting of the cycles through swept objects.

#include "support/swfplayer/AsCoreTestSupport.h"

#include "support/SwfAllocCounter.h"
#include "swfplayer/as_c_function.h"
#include "swfplayer/as_property.h"
#include "swfplayer/swfplayer_as_classes/as_array.h"
#include "swfplayer/swfplayer_as_classes/as_point.h"

#include <map>
#include <string>
#include <vector>

using namespace swfplayer;

namespace {

using ascore::CountedObject;

void do_nothing(const fn_call&) { }

class GarbagePassTest : public ascore::PlayerTest
{
protected:
    CountedObject* make_counted() { return new CountedObject(player()); }
    void run_pass()
    {
        player()->set_as_garbage();
        player()->clear_garbage();
    }
    static bool has_member(as_object* object, const char* name)
    {
        as_value value;
        return object->get_member(name, &value) && !value.is_undefined();
    }
};

TEST_F(GarbagePassTest, UnreachableSelfCycleIsCutAndFreed)
{
    as_object* lone = make_counted();
    lone->set_member("self", as_value(lone));
    const int heap = player()->get_heap_size();
    run_pass();
    EXPECT_EQ(0, CountedObject::live());
    EXPECT_EQ(heap - 1, player()->get_heap_size());
}

TEST_F(GarbagePassTest, ObjectKeptByTheGlobalObjectSurvivesIntact)
{
    as_object* kept = make_counted();
    kept->set_member("self", as_value(kept));
    global()->set_member("kept", as_value(kept));
    const int heap = player()->get_heap_size();
    run_pass();
    const long allocations = testsupport::SwfAllocCounter::totalAllocations();
    run_pass();
    EXPECT_EQ(allocations, testsupport::SwfAllocCounter::totalAllocations()) << "the marking keeps its work list";
    EXPECT_EQ(1, CountedObject::live());
    EXPECT_EQ(heap, player()->get_heap_size());
    EXPECT_TRUE(has_member(kept, "self"));
}

TEST_F(GarbagePassTest, TwoCycleIsFreedInOnePass)
{
    as_object* a = make_counted();
    as_object* b = make_counted();
    a->set_member("other", as_value(b));
    b->set_member("other", as_value(a));
    run_pass();
    EXPECT_EQ(0, CountedObject::live());
}

// A pass lists at most every heap entry, so its lists grow with the heap as
// objects are made: a pass over more garbage than any pass before allocates
// nothing.
TEST_F(GarbagePassTest, APassOverMoreGarbageThanBeforeAllocatesNothing)
{
    run_pass();
    for (int i = 0; i < 100; ++i)
        make_counted();
    const long allocations = testsupport::SwfAllocCounter::totalAllocations();
    run_pass();
    EXPECT_EQ(allocations, testsupport::SwfAllocCounter::totalAllocations());
    EXPECT_EQ(0, CountedObject::live());
}

// What a host holds is a root: it stays in the heap with its cycles, and the
// first pass after the host lets go frees it.
TEST_F(GarbagePassTest, HostHeldObjectIsARootUntilReleased)
{
    smart_ptr<as_object> held = make_counted();
    held->set_member("self", as_value(held.get_ptr()));
    held->set_member("n", as_value(5));
    as_object* kept = make_object();
    global()->set_member("kept", as_value(kept));
    held->set_member("kept", as_value(kept));
    const int heap = player()->get_heap_size();
    run_pass();
    EXPECT_EQ(heap, player()->get_heap_size());
    EXPECT_FALSE(player()->is_garbage(held.get_ptr()));
    EXPECT_TRUE(has_member(held.get_ptr(), "self"));
    EXPECT_TRUE(has_member(held.get_ptr(), "n"));
    EXPECT_TRUE(has_member(held.get_ptr(), "kept"));
    held = nullptr;
    EXPECT_EQ(1, CountedObject::live()) << "its cycle holds it";
    run_pass();
    EXPECT_EQ(0, CountedObject::live());
    EXPECT_EQ(heap - 1, player()->get_heap_size());
}

// A clip off the stage that a host still holds keeps running scripts: what
// its members, stack, registers and locals hold are roots. Swept, the value
// would live on outside the heap, and a cycle a script closed through it
// later would outlive the player.
TEST_F(GarbagePassTest, WhatAClipOffTheStageHoldsIsARoot)
{
    const struct
    {
        const char* place;
        void (*hold)(ascore::TestClip* clip, as_object* value);
    } places[] = {
        { "member", [](ascore::TestClip* clip, as_object* value) { clip->set_member("v", as_value(value)); } },
        { "stack", [](ascore::TestClip* clip, as_object* value) { clip->get_environment()->push(as_value(value)); } },
        { "register",
          [](ascore::TestClip* clip, as_object* value) {
              clip->get_environment()->set_global_register(2, as_value(value));
          } },
        { "local",
          [](ascore::TestClip* clip, as_object* value) { clip->get_environment()->add_local("v", as_value(value)); } },
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.place);
        const int heap = player()->get_heap_size();
        smart_ptr<ascore::TestClip> clip = new ascore::TestClip(player(), nullptr, 1);
        as_object* value = make_counted();
        value->set_member("self", as_value(value));
        place.hold(clip.get_ptr(), value);
        run_pass();
        EXPECT_EQ(heap + 2, player()->get_heap_size());
        EXPECT_FALSE(player()->is_garbage(value));
        EXPECT_TRUE(has_member(value, "self"));
        value->set_member("clip", as_value(clip.get_ptr()));
        clip = nullptr;
        run_pass();
        EXPECT_EQ(0, CountedObject::live());
        EXPECT_EQ(heap, player()->get_heap_size());
    }
}

// Every strong reference marks: the object reached only through it survives
// and keeps its own members.
TEST_F(GarbagePassTest, EveryStrongReferenceMarks)
{
    const struct
    {
        const char* how;
        void (*link)(as_object* holder, as_object* target);
    } links[] = {
        { "proto", [](as_object* holder, as_object* target) { holder->set_proto(target); } },
        { "constructor", [](as_object* holder, as_object* target) { holder->set_ctor(as_value(target)); } },
        { "getter",
          [](as_object* holder, as_object* target) {
              holder->set_member("p", as_value(as_value(target), as_value()));
          } },
        { "watch data",
          [](as_object* holder, as_object* target) {
              holder->watch("w", new as_c_function(nullptr, do_nothing), as_value(target));
          } },
        { "watch function",
          [](as_object* holder, as_object* target) {
              holder->watch("w", static_cast<as_function*>(target), as_value());
          } },
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.how);
        as_object* holder = make_object();
        global()->set_member("holder", as_value(holder));
        smart_ptr<as_object> target = new as_c_function(player(), do_nothing);
        target->set_member("data", as_value(make_counted()));
        target->set_member("self", as_value(target.get_ptr()));
        link.link(holder, target.get_ptr());
        target = nullptr;
        run_pass();
        EXPECT_EQ(1, CountedObject::live());
        global()->set_member("holder", as_value());
        run_pass();
        EXPECT_EQ(0, CountedObject::live());
    }
}

TEST_F(GarbagePassTest, CycleThroughAPrototypeIsFreed)
{
    as_object* ctor = make_counted();
    as_object* prototype = make_counted();
    ctor->set_member("prototype", as_value(prototype));
    prototype->set_ctor(as_value(ctor));
    as_object* instance = make_counted();
    instance->set_proto(prototype);
    instance->set_member("me", as_value(instance));
    run_pass();
    EXPECT_EQ(0, CountedObject::live());
}

// Clips made later take the player's MovieClip constructor: a pass keeps it
// and what scripts hung on it, even while no clip exists.
TEST_F(GarbagePassTest, TheMovieClipConstructorOutlivesAPass)
{
    const as_value ctor = player()->get_movieclip_constructor();
    as_object* kept = make_counted();
    ctor.to_object()->set_member("kept", as_value(kept));
    kept->set_member("ctor", ctor);
    const int heap = player()->get_heap_size();
    run_pass();
    EXPECT_EQ(heap, player()->get_heap_size());
    EXPECT_TRUE(has_member(ctor.to_object(), "kept"));
    EXPECT_TRUE(has_member(kept, "ctor"));
}

TEST_F(GarbagePassTest, LongChainIsWalkedWithoutExhaustingTheStack)
{
    const int length = 100000;
    as_object* head = make_counted();
    global()->set_member("head", as_value(head));
    as_object* last = head;
    for (int i = 1; i < length; ++i) {
        as_object* next = make_counted();
        last->set_member("next", as_value(next));
        last = next;
    }
    run_pass();
    EXPECT_EQ(length, CountedObject::live());
    EXPECT_FALSE(player()->is_garbage(last));
    // Unlinked from the head, so that each node is held by the heap alone:
    // freeing a still-linked list frees each node from the one before it,
    // one native call deeper each time.
    for (as_object* node = head; node;) {
        as_value next;
        node->get_member("next", &next);
        node->set_member("next", as_value());
        node = next.to_object();
    }
    global()->set_member("head", as_value());
    run_pass();
    EXPECT_EQ(0, CountedObject::live());
}

// An object that tells, when it goes, its name to a shared list.
class SweptObject : public as_object
{
public:
    SweptObject(swfplayer::player* owner, const char* name, std::vector<std::string>* gone)
        : as_object(owner), m_name(name), m_gone(gone)
    {
    }
    ~SweptObject() override { m_gone->push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>* m_gone;
};

// The sweep drops the garbage from the last heap entry to the first, the
// heap's last entry moving into each gap, so the survivors' order, which
// the next sweep follows, changes too; a cycle is cut before anything goes.
TEST_F(GarbagePassTest, SweepDropsFromTheLastEntryMovingTheLastIntoEachGap)
{
    std::vector<std::string> gone;
    const char* names[] = { "l1", "g1", "l2", "g2", "g3", "l3" };
    std::map<std::string, as_object*> made;
    for (const char* name : names)
        made[name] = new SweptObject(player(), name, &gone);
    for (const char* kept : { "l1", "l2", "l3" })
        global()->set_member(kept, as_value(made[kept]));
    made["g1"]->set_member("other", as_value(made["g3"]));
    made["g3"]->set_member("other", as_value(made["g1"]));
    run_pass();
    EXPECT_EQ(gone, (std::vector<std::string>{ "g3", "g2", "g1" }));

    for (const char* kept : { "l1", "l2", "l3" })
        global()->erase_member(kept);
    run_pass();
    EXPECT_EQ(gone, (std::vector<std::string>{ "g3", "g2", "g1", "l2", "l3", "l1" }));
}

// Only references that close a cycle are cut, each once, however many of
// the swept objects reach one another: here every object reaches a hub that
// reaches them all, and a host holds objects that the others reach.
TEST_F(GarbagePassTest, CyclesThroughAHubAreCutOnceAndOtherLinksKept)
{
    const int count = 20000;
    // Made first, so that the sweep meets them before what reaches them.
    as_object* data = make_counted();
    as_object* inner = make_counted();
    inner->set_member("data", as_value(data));
    smart_ptr<as_object> held = make_counted();
    held->set_member("inner", as_value(inner));
    held->set_member("data", as_value(data));
    as_object* hub = make_counted();
    hub->set_member("held", as_value(held.get_ptr()));
    for (int i = 0; i < count; ++i) {
        as_object* spoke = make_counted();
        spoke->set_member("hub", as_value(hub));
        hub->set_member(std::to_string(i).c_str(), as_value(spoke));
    }
    run_pass();
    EXPECT_EQ(3, CountedObject::live()) << "the held object and what it holds";
    EXPECT_TRUE(has_member(held.get_ptr(), "inner")) << "no cycle runs through it";
    EXPECT_TRUE(has_member(held.get_ptr(), "data"));
    EXPECT_TRUE(has_member(inner, "data"));
}

TEST(PlayerHeapTest, APlayerEndsItsCyclesOnceEach)
{
    const int before = CountedObject::live();
    {
        smart_ptr<player_context> context = new player_context;
        smart_ptr<swfplayer::player> owner = new swfplayer::player(context.get_ptr());
        array<as_object*> spokes;
        for (int i = 0; i < 20000; ++i)
            spokes.push_back(new CountedObject(owner.get_ptr()));
        as_object* hub = new CountedObject(owner.get_ptr());
        owner->get_global()->set_member("hub", as_value(hub));
        for (int i = 0; i < spokes.size(); ++i) {
            spokes[i]->set_member("hub", as_value(hub));
            hub->set_member(std::to_string(i).c_str(), as_value(spokes[i]));
        }
    }
    EXPECT_EQ(before, CountedObject::live());
}

TEST(PlayerHeapTest, PlayerLeavesNoBlockBehind)
{
    const long before = testsupport::SwfAllocCounter::liveBlocks();
    {
        smart_ptr<player_context> context = new player_context;
        smart_ptr<swfplayer::player> owner = new swfplayer::player(context.get_ptr());
        as_object* a = new as_object(owner.get_ptr());
        a->set_member("self", as_value(a));
        owner->get_global()->set_member("a", as_value(a));
        owner->set_as_garbage();
        owner->clear_garbage();
    }
    EXPECT_EQ(before, testsupport::SwfAllocCounter::liveBlocks());
}

// A script can tie a native function to itself, directly or through its
// "prototype" object; the player's end frees such cycles with everything else.
TEST(PlayerHeapTest, NativesInCyclesLeaveWithThePlayer)
{
    // Global names, then a member of the object one names.
    const char* const paths[][2] = { { "trace", nullptr },
                                     { "isNaN", nullptr },
                                     { "Math", "floor" },
                                     { "Key", "isDown" },
                                     { "AsBroadcaster", "initialize" },
                                     { "Selection", "setFocus" } };
    const long before = testsupport::SwfAllocCounter::liveBlocks();
    {
        smart_ptr<player_context> context = new player_context;
        smart_ptr<swfplayer::player> owner = new swfplayer::player(context.get_ptr());
        array<as_value> natives;
        for (const auto& path : paths) {
            as_value value;
            owner->get_global()->get_member(path[0], &value);
            if (path[1] && value.to_object())
                value.to_object()->get_member(path[1], &value);
            ASSERT_TRUE(value.is_function()) << path[0];
            natives.push_back(value);
        }
        natives.push_back(owner->get_movieclip_constructor());
        smart_ptr<as_object> point = new as_point(owner.get_ptr(), 1, 2);
        natives.push_back(as_value());
        point->get_member("normalize", &natives.back());
        smart_ptr<as_object> list = new as_array(owner.get_ptr());
        natives.push_back(as_value());
        list->get_ctor(&natives.back());
        for (const as_value& native : natives) {
            as_object* function = native.to_object();
            ASSERT_NE(function, nullptr);
            function->set_member("self", native);
            as_value prototype;
            function->get_member("prototype", &prototype);
            prototype.to_object()->set_member("back", native);
        }
        owner->set_as_garbage();
        owner->clear_garbage();
    }
    EXPECT_EQ(before, testsupport::SwfAllocCounter::liveBlocks());
}

} // namespace
