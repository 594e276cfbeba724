// Loading automat files: the model built from a file, the cache, loads through
// the resource registry, and malformed files refused.

#include "ScriptTestSupport.h"

#include "Game/automat/Bytecode.h"
#include "support/CapturedLog.h"
#include "support/TestResourceRegistry.h"

#include <functional>

namespace {

using Bytes = std::vector<engine::u8>;

// Adds nothing to ScriptTest; it gives these tests a suite name of their own.
class AutomatLoaderTest : public ScriptTest
{
};

// A file of one state "entry" with one transition to `target`, whose
// condition is `code`, laid out by hand.
using packkit::ByteWriter;

// Returns the writer so that calls can be chained. A text takes a length word and then its
// characters with a terminator: "graph" at offset 8 takes 4 + 6 bytes, which puts the next word at
// 18.
ByteWriter& Text(ByteWriter& out, const char* text)
{
    return AutomatAssembler::WriteString(out, text);
}

// `codeLength` is written as given and never compared with `code`, so a test can declare a length
// that the bytes do not bear out. With an 8-byte `code` the file is 64 bytes long.
Bytes OneStateFile(engine::s32 target, const Bytes& code, engine::s32 codeLength)
{
    ByteWriter w;
    Text(w.int32(7).int32(8), "graph").int32(1);
    // After the state name come its kind, its instruction count and its transition count: a normal
    // state with no instructions and one transition.
    Text(w, "entry").int32(0).int32(0).int32(1);
    // The closing zero is the length of the extra block that follows a piece of code, here empty.
    w.int32(target).int32(codeLength).raw(code).int32(0);
    return w.bytes();
}

// Packs whole words as code or file bytes, so the result is a multiple of four long; cases that
// need a stray byte spell out Bytes instead.
Bytes Words(std::initializer_list<engine::s32> words)
{
    ByteWriter w;
    for (engine::s32 word : words)
        w.int32(word);
    return w.bytes();
}

TEST_F(AutomatLoaderTest, BuildsStatesTransitionsAndInstructions)
{
    AutomatAssembler automat("Player");
    // State() hands back the index of the state it adds, so these four are 0 to 3 and match the
    // positions in m_states checked below.
    const int first = automat.State("entry");
    const int junction = automat.State("j", AutomatAssembler::kJunction);
    const int choice = automat.State("s", AutomatAssembler::kSwitch);
    const int last = automat.State("exit");
    automat.Action(first, Code::Number(1)).Action(first, Code::Text("two"));
    // The order of these calls is the order of the transitions: `first` gets exit as transition 0
    // and the junction as transition 1.
    automat.Always(first, last).Always(first, junction).Always(junction, choice).Always(choice, last);

    AutomatData* data = testsupport::InstallAutomat(42, automat);
    ASSERT_NE(nullptr, data);
    EXPECT_STREQ("Player", data->Name());
    ASSERT_EQ(4, data->NumStates());
    const AutomatState& entry = data->m_states[0];
    EXPECT_EQ(42, entry.m_automatId);
    EXPECT_FALSE(entry.IsTransient());
    EXPECT_TRUE(data->m_states[1].IsJunction());
    EXPECT_TRUE(data->m_states[2].IsSwitch());
    ASSERT_EQ(2u, entry.m_instructions.size());
    // One operation word and one float operand, 4 + 4 bytes.
    EXPECT_EQ(8, entry.m_instructions[0].Size());
    ASSERT_EQ(2u, entry.m_transitions.size());
    // Targets resolve forward, in test order.
    EXPECT_EQ(&data->m_states[3], entry.m_transitions[0].m_target);
    // The junction was added after the state that points at it, so a target has to resolve to a
    // state further on in the file.
    EXPECT_EQ(&data->m_states[1], entry.m_transitions[1].m_target);
    EXPECT_EQ(&data->m_states[2], data->m_states[1].m_transitions[0].m_target);
}

TEST_F(AutomatLoaderTest, ExtraBlocksAndHeaderWordsAreReadAndIgnored)
{
    ByteWriter w;
    // The two leading words differ wildly from the 7 and 8 of OneStateFile, and the file must load
    // all the same.
    Text(w.int32(-5).int32(123456), "g").int32(1);
    // Kind 9, then one instruction: 8 bytes of code and a 3-byte extra block. The final zero is
    // the transition count. It is read correctly only if the loader steps over exactly those three
    // bytes, which also leave the count unaligned.
    Text(w, "Entry").int32(9).int32(1).int32(8).raw(Code::Number(3).Bytes()).int32(3).raw(Bytes{ 1, 2, 3 }).int32(0);
    AutomatData* data = Automat::AddData(1, w.bytes().data(), static_cast<int>(w.size()), "g.graphml");
    ASSERT_NE(nullptr, data);
    EXPECT_FALSE(data->m_states[0].IsTransient()); // kinds other than 1 and 2 are normal
    // The file spells the name "Entry", so the lookup must ignore case.
    EXPECT_EQ(&data->m_states[0], data->FindState("ENTRY"));
}

TEST_F(AutomatLoaderTest, LoadSharesTheCachedAutomatAndStartsAtEntry)
{
    // Two states match the start name when case is ignored, and neither comes first, so taking
    // state 0 or insisting on an exact match would both fail the check below.
    AutomatAssembler automat;
    automat.State("idle");
    automat.State("ENTRY");
    automat.State("entry");
    const engine::s32 id = Install(automat);
    Automat a;
    Automat b;
    ASSERT_TRUE(a.Load(id));
    ASSERT_TRUE(b.Load(id));
    // The same pointer, not merely equal content: a second load of an id must not build a second
    // model.
    EXPECT_EQ(a.m_data, b.m_data);
    EXPECT_EQ(&a.m_data->m_states[1], a.m_nextState); // first match in array order
    // Load() only lines up the start state; nothing has been entered yet.
    EXPECT_EQ(nullptr, a.m_currentState);
}

TEST_F(AutomatLoaderTest, EnteringAStateOfAnotherAutomatStopsADebugBuild)
{
#ifdef NDEBUG
    // EXPECT_DEBUG_DEATH expects no death when NDEBUG is defined, and would simply run the update
    // with the foreign state. Skipping returns before that.
    GTEST_SKIP() << "the check is the debug build's";
#endif
    AutomatAssembler running;
    running.State("entry");
    AutomatAssembler other;
    other.State("entry");
    TestObject object;
    object.LoadAutomat(Install(running), false);
    Automat stranger;
    ASSERT_TRUE(stranger.Load(Install(other)));
    // Plants a state that belongs to the other automat's array. The names are both "entry", so
    // only the pointer tells them apart.
    object.TopAutomat()->m_nextState = stranger.m_nextState;
    EXPECT_DEBUG_DEATH(object.Update(33), "entered state is not one of the automat's states");
}

TEST_F(AutomatLoaderTest, AutomatWithoutEntryNeverRunsAState)
{
    AutomatAssembler automat;
    automat.State("idle");
    TestObject object;
    object.LoadAutomat(Install(automat), false);
    // The missing start state does not make the load fail: the automat is still on the object's
    // stack.
    EXPECT_EQ(1, object.AutomatDepth());
    object.Update(33);
    EXPECT_TRUE(object.m_entered.empty());
    EXPECT_EQ(nullptr, object.TopAutomat()->m_currentState);
}

TEST_F(AutomatLoaderTest, LoadsThroughTheResourceRegistry)
{
    AutomatAssembler automat;
    automat.State("entry");
    TestResourceRegistry registry;
    registry.Add("Intro_graphml", "Intro.graphml", automat.Build());
    // Twelve bytes: two header words, then a name length of 3 with no name behind it. The registry
    // accepts the entry, and the refusal comes when the automat is loaded.
    const int broken = registry.Add("Broken_graphml", "Broken.graphml", Words({ 1, 2, 3 }));
    ASSERT_TRUE(registry.Install());

    const engine::s32 id = Scriptable::AutomatIdFromName("Intro");
    ASSERT_EQ(0, id);
    Automat running;
    EXPECT_TRUE(running.Load(id));
    EXPECT_STREQ("entry", running.m_nextState->Name());

    // A negative id, an id past the two resources added, and a resource that exists but is
    // malformed.
    for (engine::s32 bad : { -1, 7, broken }) {
        testsupport::CaptureLog();
        EXPECT_FALSE(running.Load(bad)) << bad;
        const std::string log = testsupport::CapturedLog();
        EXPECT_NE(std::string::npos, log.find("ERROR")) << bad;
        if (bad == broken) {
            EXPECT_NE(std::string::npos, log.find("/Broken.graphml\" refused: ")) << log;
        }
        // `running` held the Intro automat when the loop began, so the first pass shows that a
        // failed load drops the earlier automat instead of keeping it.
        EXPECT_EQ(nullptr, running.m_data);
        EXPECT_EQ(nullptr, running.m_nextState);
    }
}

TEST_F(AutomatLoaderTest, MalformedFilesAreRefusedWithALoggedError)
{
    const Bytes number = Code::Number(1).Bytes();
    const Bytes valid = OneStateFile(0, number, 8);
    // The unchanged file must load first; otherwise the refusals below could come from a fault
    // shared by every case rather than from the part each one damages.
    ASSERT_NE(nullptr, Automat::AddData(1, valid.data(), static_cast<int>(valid.size()), "graph.graphml"));

    struct Case
    {
        const char* name;
        Bytes file;
    };
    // The single state has index 0, so target 1 is already out of range. The later cases give a
    // code length that agrees with the bytes supplied, so it is the operations inside the code
    // that run past its end. In "string past the code", for instance, the string claims 9 bytes
    // and 4 remain.
    std::vector<Case> cases = {
        { "empty file", {} },
        { "target past the states", OneStateFile(1, number, 8) },
        { "negative target", OneStateFile(-1, number, 8) },
        { "code length past the file", OneStateFile(0, number, 400) },
        { "negative code length", OneStateFile(0, number, -8) },
        { "partial operation word", OneStateFile(0, Bytes{ 40, 0, 0, 0, 0, 0, 128, 63, 1, 2 }, 10) },
        { "number operand past the code", OneStateFile(0, Words({ 40 }), 4) },
        { "string past the code", OneStateFile(0, Words({ 50, 9, 0 }), 12) },
        { "string without terminator", OneStateFile(0, Bytes{ 50, 0, 0, 0, 4, 0, 0, 0, 'a', 'b', 'c', 'd' }, 12) },
        { "empty inline string", OneStateFile(0, Words({ 60, 0 }), 8) },
        { "call name past the code", OneStateFile(0, Words({ 30, 0, 0, 20 }), 16) },
        { "call header past the code", OneStateFile(0, Words({ 31, 0 }), 8) },
    };
    // Copies the valid file and overwrites one word, so `valid` itself stays intact for the next
    // case.
    const auto withWord = [&](size_t offset, engine::s32 word) {
        Bytes file = valid;
        Bytecode::WriteWord(file.data() + offset, word);
        return file;
    };
    // Offsets in `valid`: name length 8, state count 18, state name length
    // 22, instruction count 36, transition count 40.
    cases.push_back({ "negative state count", withWord(18, -1) });
    cases.push_back({ "state count past the file", withWord(18, 1000000) });
    cases.push_back({ "negative instruction count", withWord(36, -3) });
    cases.push_back({ "instruction count past the file", withWord(36, 0x7fffffff) });
    // The file holds one transition, at bytes 44 to 63. A count of 2 sends the loader to a second
    // one at 64, the end of the file.
    cases.push_back({ "transition count past the file", withWord(40, 2) });
    cases.push_back({ "name length past the file", withWord(8, 0x40000000) });
    Bytes unterminated = valid;
    // The name's characters start at 26, after the length word at 22, so its terminator is at 31.
    unterminated[26 + 5] = 'x'; // "entry"'s terminator
    cases.push_back({ "state name without terminator", unterminated });
    // Every proper prefix, from 0 to 63 bytes. The last one lacks a single byte of the closing
    // extra block length, so even that word must be whole.
    for (size_t cut = 0; cut < valid.size(); ++cut)
        cases.push_back({ "truncated", Bytes(valid.begin(), valid.begin() + static_cast<long>(cut)) });

    // Ids count up from 100, so no case reuses another's id or id 1, which the valid file took.
    engine::s32 id = 100;
    for (const Case& c : cases) {
        testsupport::CaptureLog();
        EXPECT_EQ(nullptr, Automat::AddData(id++, c.file.data(), static_cast<int>(c.file.size()), "graph.graphml"))
            << c.name;
        EXPECT_NE(std::string::npos, testsupport::CapturedLog().find("ERROR: automat \"graph.graphml\" refused: "))
            << c.name;
    }
}

} // namespace
