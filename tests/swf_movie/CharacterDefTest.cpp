// Character definitions: their defaults, the instances they make, and the
// classes scripts register for them.

#include "support/swfplayer/CharacterTestSupport.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/generic_character.h"

namespace {

using namespace swfplayer;

// Gives each test a fresh definition, plus a script constructor that logs the objects it is run
// on. The log is static, because the native function receives nothing but the call, so it outlives
// a test and has to be cleared before use.
class CharacterDefTest : public ascore::PlayerTest
{
protected:
    CharacterDefTest() : m_def(new character_def(player())) { }

    // A native constructor whose prototype carries kind = "button".
    as_function* make_constructor()
    {
        // Registering the function on a definition does not keep it alive. Unless something else
        // refers to it, it is gone after the next clear_garbage().
        as_function* constructor = new as_c_function(player(), record_construction);
        as_object* prototype = make_object();
        prototype->set_member("kind", "button");
        constructor->set_member("prototype", as_value(prototype));
        return constructor;
    }

    static void record_construction(const fn_call& fn) { s_constructed.push_back(fn.this_object); }
    static std::vector<as_object*> s_constructed;

    smart_ptr<character_def> m_def;
};

std::vector<as_object*> CharacterDefTest::s_constructed;

TEST_F(CharacterDefTest, BaseDefinitionDefaults)
{
    EXPECT_TRUE(m_def->is(CHARACTER_DEF));
    EXPECT_FALSE(m_def->is(BITMAP_CHARACTER));
    EXPECT_FALSE(m_def->point_test_local(0, 0));
    EXPECT_EQ(-1, m_def->get_id());
    rect bound;
    // The 7 is still there after get_bound(), which shows that the base definition leaves the
    // caller's rectangle untouched instead of emptying it.
    bound.m_x_max = 7;
    m_def->get_bound(&bound);
    EXPECT_FLOAT_EQ(7.0f, bound.m_x_max);
    EXPECT_EQ(nullptr, m_def->instanciate_class(nullptr));
}

TEST_F(CharacterDefTest, BaseInstanceIsAGenericCharacterHoldingTheDefinition)
{
    smart_ptr<swfmovie::Stage> parent = new swfmovie::Stage(player(), nullptr, "");
    // Taken before the instance exists, because the instance holds a counted reference to its
    // definition and raises the count by one.
    const int refs = m_def->get_ref_count();
    smart_ptr<character> instance = m_def->create_character_instance(parent.get_ptr(), 12);
    EXPECT_TRUE(instance->is(CHARACTER));
    EXPECT_TRUE(instance->is(AS_OBJECT));
    EXPECT_FALSE(instance->is(SPRITE_INSTANCE));
    EXPECT_EQ(m_def.get_ptr(), instance->get_character_def());
    EXPECT_EQ(parent.get_ptr(), instance->get_parent());
    EXPECT_EQ(12, instance->get_id());
    EXPECT_EQ(player(), instance->get_player());
    EXPECT_EQ(refs + 1, m_def->get_ref_count());
}

TEST_F(CharacterDefTest, RegisteredConstructorRunsOnceWithTheInstanceAsThis)
{
    s_constructed.clear();
    m_def->set_registered_class_constructor(as_value(make_constructor()));
    smart_ptr<character> first = m_def->create_character_instance(nullptr, 1);
    smart_ptr<character> second = m_def->create_character_instance(nullptr, 1);
    // Creating an instance does not run the constructor; this separate call does. The log must
    // therefore hold exactly one entry for each instance, in call order.
    m_def->instanciate_registered_class(first.get_ptr());
    m_def->instanciate_registered_class(second.get_ptr());

    EXPECT_EQ(std::vector<as_object*>({ first.get_ptr(), second.get_ptr() }), s_constructed);
    EXPECT_EQ(first.get_ptr(), first->get_this_ptr());
    ASSERT_NE(nullptr, first->get_proto());
    // Each instance gets a proto object of its own, yet "kind", which was set on the constructor's
    // prototype, is still found from the instance.
    EXPECT_NE(first->get_proto(), second->get_proto());
    as_value kind;
    EXPECT_TRUE(first->get_member("kind", &kind));
    EXPECT_STREQ("button", kind.to_string());
}

TEST_F(CharacterDefTest, ANonFunctionEmptiesTheRegistration)
{
    s_constructed.clear();
    m_def->set_registered_class_constructor(as_value(make_constructor()));
    // A value that is not a function replaces the earlier registration rather than being ignored.
    // Instantiating is then a no-op that leaves the instance without a proto.
    m_def->set_registered_class_constructor(as_value(3));
    EXPECT_EQ(nullptr, m_def->get_registered_class_constructor());
    smart_ptr<character> instance = m_def->create_character_instance(nullptr, 1);
    m_def->instanciate_registered_class(instance.get_ptr());
    EXPECT_TRUE(s_constructed.empty());
    EXPECT_EQ(nullptr, instance->get_proto());
}

TEST_F(CharacterDefTest, ACollectedConstructorCountsAsAbsent)
{
    s_constructed.clear();
    m_def->set_registered_class_constructor(as_value(make_constructor()));
    // Nothing but the registration refers to the constructor by now, so it is collected and the
    // lookup must give null, not a dangling pointer.
    player()->clear_garbage();
    EXPECT_EQ(nullptr, m_def->get_registered_class_constructor());
    smart_ptr<character> instance = m_def->create_character_instance(nullptr, 1);
    m_def->instanciate_registered_class(instance.get_ptr());
    EXPECT_TRUE(s_constructed.empty());
}

TEST_F(CharacterDefTest, InstancesOfADefinitionWhosePlayerIsGoneHaveNone)
{
    smart_ptr<character_def> orphan;
    {
        // The context and the player are released at the end of this block while the definition
        // lives on. A definition does not keep its player alive, so instances made later report a
        // null player.
        smart_ptr<player_context> context = new player_context;
        smart_ptr<swfplayer::player> gone = new swfplayer::player(context.get_ptr());
        orphan = new character_def(gone.get_ptr());
    }
    smart_ptr<character> instance = orphan->create_character_instance(nullptr, 1);
    EXPECT_EQ(nullptr, instance->get_player());
}

} // namespace
