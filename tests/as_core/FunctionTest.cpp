// Script functions: environment and this, DefineFunction2 registers and flags,
// the stack after a call, Function.call; native functions.

#include "support/swfplayer/AsCoreTestSupport.h"

#include "packkit/ActionAssembler.h"
#include "support/MemoryFile.h"
#include "swfplayer/action_buffer.h"
#include "swfplayer/as_c_function.h"
#include "swfplayer/as_s_function.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/call_method.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/swfplayer_stream.h"

#include <cstdio>

using namespace swfplayer;
using ascore::LogRecorder;
using ascore::TestClip;
using packkit::ActionAssembler;

namespace {

// The file and the stream end with this function, so the returned block has to hold its bytes
// itself.
action_buffer block_of(const ActionAssembler& code)
{
    testsupport::MemoryFile file(code.bytes());
    stream in(file.file());
    action_buffer block;
    block.read(&in);
    return block;
}

class AsFunctionTest : public ascore::PlayerTest
{
protected:
    AsFunctionTest() : m_clip(new TestClip(player(), nullptr, 16385)) { }

    // A function whose body is the whole block, defined on target.
    as_s_function* define(const ActionAssembler& body, as_object* target)
    {
        // The block is local and passed by address, so the function must keep its own copy to run
        // later. Start 0, the block's length and an empty with chain make the whole block the
        // body.
        const action_buffer block = block_of(body);
        as_s_function* function = new as_s_function(player(), &block, 0, array<with_stack_entry>());
        function->set_length(block.get_length());
        function->set_target(target);
        return function;
    }
    // The first part of a parameter is the register that receives the argument; register 0 makes
    // it a named local instead. The flags choose which of this, arguments, super and the like are
    // put into registers or suppressed.
    as_s_function* define2(const ActionAssembler& body, uint16_t flags, uint8_t register_count,
                           std::vector<std::pair<int, const char*>> params = {})
    {
        as_s_function* function = define(body, nullptr);
        function->set_is_function2();
        function->set_function2_flags(flags);
        function->set_local_register_count(register_count);
        for (const auto& param : params)
            function->add_arg(param.first, param.second);
        return function;
    }
    // Calls with this_object and the arguments pushed on env.
    as_value call(as_function* function, as_environment* env, as_object* this_object, std::vector<as_value> args)
    {
        // Pushed last to first, so that argument 0 lies on top, where the top index passed to
        // call_method points.
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            env->push(*it);
        const as_value result =
            call_method(as_value(function), env, as_value(this_object), int(args.size()), env->get_top_index());
        // The called function leaves the arguments on the stack; removing them is the caller's
        // job.
        env->drop(int(args.size()));
        return result;
    }
    // The body returns one register, which makes the function's registers visible from outside.
    // Its counterpart below does the same for a variable.
    static ActionAssembler returning_register(int reg) { return ActionAssembler().pushRegister(reg).ret().end(); }
    static ActionAssembler returning_variable(const char* name)
    {
        return ActionAssembler().pushString(name).getVariable().ret().end();
    }

    smart_ptr<TestClip> m_clip;
};

TEST_F(AsFunctionTest, Function2PreloadsFollowParametersInFlagOrder)
{
    const uint16_t flags =
        as_s_function::PRELOAD_THIS | as_s_function::PRELOAD_ARGUMENTS | as_s_function::PRELOAD_GLOBAL;
    as_object* self = make_object();
    as_environment env(player());
    const std::vector<as_value> args{ as_value("p3"), as_value("p4") };
    // Parameter "a" is sent to register 3 on purpose of the collision: the three preloads fill
    // registers 1, 2 and 3.
    const std::vector<std::pair<int, const char*>> params{ { 3, "a" }, { 4, "b" } };

    EXPECT_EQ(self, call(define2(returning_register(1), flags, 4, params), &env, self, args).to_object());
    const as_value arguments = call(define2(returning_register(2), flags, 4, params), &env, self, args);
    ASSERT_TRUE(arguments.to_object());
    as_value first;
    EXPECT_TRUE(arguments.to_object()->get_member("0", &first));
    EXPECT_STREQ("p3", first.to_string());
    // Register 3 first receives "p3" and is then overwritten by the global object, so preloads
    // have to be stored after the parameters.
    EXPECT_EQ(global(), call(define2(returning_register(3), flags, 4, params), &env, self, args).to_object());
    // With a register count of 4, register 4 itself is still usable and keeps its argument, as no
    // preload reaches it.
    EXPECT_STREQ("p4", call(define2(returning_register(4), flags, 4, params), &env, self, args).to_string());
    // A preload does not replace the name: "this" and "arguments" can still be read as variables
    // unless they are suppressed.
    EXPECT_EQ(self, call(define2(returning_variable("this"), flags, 4, params), &env, self, args).to_object());
    EXPECT_TRUE(call(define2(returning_variable("arguments"), flags, 4, params), &env, self, args).to_object());
    // The locals made for the calls are gone again, so nothing of a finished function stays
    // visible to its caller.
    EXPECT_EQ(0, env.get_local_frame_count());
    EXPECT_TRUE(LogRecorder::lines().empty());
    EXPECT_STREQ(
        "p4",
        call(define2(returning_variable("named"), 0, 1, { { 3, "a" }, { 0, "named" } }), &env, self, args).to_string())
        << "register 0 makes a named local";
}

TEST_F(AsFunctionTest, SuppressedArgumentsAreStillBuiltForTheirRegister)
{
    as_environment env(player());
    // The two flags act separately: suppressing removes the variable "arguments", while the
    // preload still needs the array for its register.
    const uint16_t both = as_s_function::PRELOAD_ARGUMENTS | as_s_function::SUPPRESS_ARGUMENTS;
    EXPECT_TRUE(call(define2(returning_register(1), both, 2), &env, nullptr, { as_value(1) }).to_object());
    EXPECT_TRUE(call(define2(returning_variable("arguments"), both, 2), &env, nullptr, {}).is_undefined());
    const uint16_t suppressed = as_s_function::SUPPRESS_ARGUMENTS;
    // Without the preload the register is left empty, and the variable is not made either.
    EXPECT_TRUE(call(define2(returning_register(1), suppressed, 2), &env, nullptr, { as_value(1) }).is_undefined());
}

TEST_F(AsFunctionTest, SuperExistsOnlyWithAThisObject)
{
    as_environment env(player());
    as_object* proto = make_object();
    as_object* self = make_object();
    // super is taken from the prototype of the this object, so the expected value below is proto
    // itself.
    self->set_proto(proto);
    const uint16_t flags = as_s_function::PRELOAD_SUPER | as_s_function::PRELOAD_GLOBAL;
    EXPECT_EQ(proto, call(define2(returning_register(1), flags, 2), &env, self, {}).to_object());
    EXPECT_TRUE(call(define2(returning_register(1), flags, 2), &env, nullptr, {}).is_undefined());
    // Without a this object, register 1 stays undefined but is still counted. If it were skipped,
    // the global object would move to register 1 and a script compiled for register 2 would miss
    // it.
    EXPECT_EQ(global(), call(define2(returning_register(2), flags, 2), &env, nullptr, {}).to_object());
    EXPECT_TRUE(call(define2(returning_variable("super"), 0, 1), &env, nullptr, {}).is_undefined());
    EXPECT_EQ(proto, call(define2(returning_variable("super"), 0, 1), &env, self, {}).to_object());
    EXPECT_TRUE(
        call(define2(returning_variable("super"), as_s_function::SUPPRESS_SUPER, 1), &env, self, {}).is_undefined());
    // A function made without the function2 mark has no flags and gets super as a variable as
    // well.
    EXPECT_EQ(proto, call(define(returning_variable("super"), nullptr), &env, self, {}).to_object());
}

TEST_F(AsFunctionTest, RegisterNumbersBeyondTheBlockAreRefused)
{
    as_environment env(player());
    // The argument goes to register 9 and the body reads register 200, both past a block made for
    // one register. Neither may touch other memory, and the two refusals log one message together.
    as_s_function* function = define2(returning_register(200), 0, 1, { { 9, "far" } });
    EXPECT_TRUE(call(function, &env, nullptr, { as_value(1) }).is_undefined());
    EXPECT_EQ(1u, LogRecorder::lines().size());
}

TEST_F(AsFunctionTest, CallersRegistersComeBackAfterANestedCall)
{
    as_environment env(player());
    env.push_register_block(2);
    env.set_register(1, as_value("outer"));
    // The called function writes its own this to its register 1. It does so in a block of its own
    // that is removed afterwards, so the caller's register 1 still reads "outer".
    call(define2(returning_register(1), as_s_function::PRELOAD_THIS, 1), &env, make_object(), {});
    EXPECT_STREQ("outer", env.get_register(1).to_string());
}

TEST_F(AsFunctionTest, StackHeightIsRestoredAfterTheBody)
{
    const ActionAssembler pushes = ActionAssembler().pushInt(1).pushInt(2).pushInt(3).end();
    // The stack holds "below" and two arguments, 3 values, so four pops go one past the bottom.
    const ActionAssembler pops = ActionAssembler().pop().pop().pop().pop().end();
    as_environment env(player());
    env.push(as_value("below"));
    // The popping function comes last because it consumes "below". The height is brought back to
    // 3, with undefined for the lost values, and dropping the two arguments leaves 1.
    for (as_s_function* function : { define(pushes, nullptr), define2(pushes, 0, 0), define(pops, nullptr) }) {
        call(function, &env, nullptr, { as_value(1), as_value(2) });
        ASSERT_EQ(1, env.get_stack_size());
    }
    EXPECT_TRUE(env.top(0).is_undefined()) << "a body that popped below its height leaves undefined";
}

TEST_F(AsFunctionTest, DefineFunctionBindsNamedParametersAndThis)
{
    as_environment env(player());
    env.set_target(m_clip.get_ptr());
    as_s_function* second = define(returning_variable("b"), nullptr);
    second->add_arg(0, "a");
    second->add_arg(0, "b");
    // The third argument has no parameter and is ignored. In the next call "b" has no argument and
    // reads undefined.
    EXPECT_EQ(2, call(second, &env, nullptr, { as_value(1), as_value(2), as_value(3) }).to_number());
    EXPECT_TRUE(call(second, &env, nullptr, { as_value(1) }).is_undefined());
    // With no this object, "this" falls back to the target of the environment.
    EXPECT_EQ(m_clip.get_ptr(), call(define(returning_variable("this"), nullptr), &env, nullptr, {}).to_object());
}

TEST_F(AsFunctionTest, WithoutAnEnvironmentTheBodyRunsInOneOfItsOwn)
{
    // As a getter read on a primitive is called: no environment, no this.
    as_s_function* function = define(ActionAssembler()
                                         .pushString("x")
                                         .pushInt(4)
                                         .action(ActionAssembler::DEFINE_LOCAL)
                                         .pushString("x")
                                         .getVariable()
                                         .pushInt(1)
                                         .action(ActionAssembler::ADD)
                                         .ret()
                                         .end(),
                                     nullptr);
    // Nothing else owns the function here, so this reference keeps it alive through the direct
    // call.
    const smart_ptr<as_function> hold(function);
    as_value result;
    (*function)(fn_call(&result, nullptr, nullptr, nullptr, 0, -1));
    // The body stores 4 in a local, reads it back by name and adds 1. Both steps need an
    // environment, so the function has to create one when it is given none.
    EXPECT_EQ(5, result.to_number());
}

TEST_F(AsFunctionTest, RunsInThePlacedClipItWasDefinedIn)
{
    // Each body sets a variable of its own, which lands on the target of
    // the environment it runs in.
    smart_ptr<TestClip> root_clip = new TestClip(player(), nullptr, 0);
    smart_ptr<TestClip> caller_clip = new TestClip(player(), nullptr, 16386);
    as_object* plain = make_object();
    as_environment caller(player());
    // The caller's clip is the fallback: a variable that lands there shows that the function lent
    // no environment of its own.
    caller.set_target(caller_clip.get_ptr());
    // Each call uses a different name, so the clips can be checked after all four calls without
    // one result hiding another.
    auto setting = [](const char* name) {
        return ActionAssembler().pushString(name).pushBool(true).setVariable().end();
    };
    call(define(setting("a"), m_clip.get_ptr()), &caller, plain, {});
    call(define(setting("b"), root_clip.get_ptr()), &caller, plain, {});
    call(define(setting("c"), plain), &caller, plain, {});
    call(define(setting("d"), nullptr), &caller, m_clip.get_ptr(), {});
    // Only the presence of the member counts; its value is not looked at.
    const auto ran_on = [](TestClip* clip, const char* name) {
        as_value value;
        return clip->get_member(name, &value);
    };
    EXPECT_TRUE(ran_on(m_clip.get_ptr(), "a"));
    EXPECT_TRUE(ran_on(caller_clip.get_ptr(), "b")) << "the root at depth 0 lends no environment";
    EXPECT_TRUE(ran_on(caller_clip.get_ptr(), "c")) << "a defining object that is no clip lends none";
    EXPECT_TRUE(ran_on(m_clip.get_ptr(), "d")) << "a clip as this lends its own";
}

TEST_F(AsFunctionTest, FunctionCallPassesThisAndOneArgument)
{
    // Function.call is found through this shared table, so it must be filled before the member is
    // read. It is emptied at the end so that other tests do not see it.
    standard_method_map_init();
    as_s_function* f = define(returning_variable("b"), nullptr);
    f->add_arg(0, "a");
    f->add_arg(0, "b");
    as_value call_method_value;
    // The capitals show that the look-up of a standard method ignores case.
    ASSERT_TRUE(f->get_member("CALL", &call_method_value));
    as_object* o = make_object();
    as_environment env(player());
    // The function f is the this object of the call. The first argument becomes its this, 1 goes
    // to "a" and 2 is not passed on, so "b" stays undefined.
    EXPECT_TRUE(
        call(call_method_value.to_function(), &env, f, { as_value(o), as_value(1), as_value(2) }).is_undefined())
        << "only argument 1 is passed on";

    as_s_function* this_reader = define(returning_variable("this"), nullptr);
    EXPECT_EQ(o, call(call_method_value.to_function(), &env, this_reader, { as_value(o), as_value(1) }).to_object());
    as_s_function* first_reader = define(returning_variable("a"), nullptr);
    first_reader->add_arg(0, "a");
    EXPECT_EQ(7, call(call_method_value.to_function(), &env, first_reader, { as_value(o), as_value(7) }).to_number())
        << "f.call(o, x) passes x";
    // Without arguments there is no object to use as this, and the environment has no target to
    // fall back on.
    EXPECT_TRUE(call(call_method_value.to_function(), &env, this_reader, {}).is_undefined());
    as_value plain_call;
    // A plain object does not have the method; it belongs to functions.
    EXPECT_FALSE(make_object()->get_member("call", &plain_call));
    clear_standard_method_map();
}

// A native function receives its arguments by index and answers by writing through the result
// pointer, not with a return value.
void native_add(const fn_call& fn)
{
    *fn.result = as_value(fn.arg(0).to_number() + fn.arg(1).to_number());
}

TEST_F(AsFunctionTest, NativeFunctionsCallTheirPointerAndReadAsFunctions)
{
    smart_ptr<as_c_function> add = new as_c_function(player(), native_add);
    as_environment env(player());
    EXPECT_EQ(5, call(add.get_ptr(), &env, nullptr, { as_value(2), as_value(3) }).to_number());
    // A null function pointer is accepted: calling it does nothing and the result stays undefined.
    smart_ptr<as_c_function> none = new as_c_function(nullptr, nullptr);
    EXPECT_TRUE(call(none.get_ptr(), &env, nullptr, {}).is_undefined());

    as_value text(add.get_ptr());
    char expected[50];
    // The way %p prints an address depends on the platform, so the expected text is made with the
    // same call instead of being written out.
    std::snprintf(expected, sizeof expected, "<function 0x%p>", static_cast<void*>(add.get_ptr()));
    EXPECT_STREQ(expected, text.to_string());
    EXPECT_STREQ("function", text._typeof());
    as_value prototype;
    ASSERT_TRUE(add->get_member("prototype", &prototype));
    EXPECT_TRUE(prototype.to_object());
    // A value that is no function can be called without harm to the caller: the answer is
    // undefined.
    EXPECT_TRUE(call_method(as_value(3), &env, as_value(), 0, 0).is_undefined());
}

TEST_F(AsFunctionTest, ScriptFunctionsShareThePlayersPrototype)
{
    as_value first;
    as_value second;
    ASSERT_TRUE(define(ActionAssembler().end(), nullptr)->get_member("prototype", &first));
    ASSERT_TRUE(define(ActionAssembler().end(), nullptr)->get_member("prototype", &second));
    // Both functions answer with the one object the player holds, so a member added to the
    // prototype of one is seen through the other.
    EXPECT_EQ(player()->get_function_prototype().to_object(), first.to_object());
    EXPECT_EQ(first.to_object(), second.to_object());
}

} // namespace
