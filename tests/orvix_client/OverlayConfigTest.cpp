// The overlay copy reads "oconf.bar" from its resource folder as each
// component is made.
#include "support/ClientCopies.h"

#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/PN_API.h"
#include "Online/TavrixSocketFactory.h"
#include "online/TavrixSereverConfig.h"
#include "support/CapturedLog.h"

#include <string>
#include <vector>

namespace orvixtest {
namespace {

using Events = std::vector<std::string>;
using OverlayComponent = OverlayCopy::Component;

// Checks what an overlay component takes from its config file. The fixture makes a scratch folder
// the overlay's resource folder, a test writes the file there, and a component made afterwards is
// asked for its values. The order matters: the file is read as the component is made, so
// writeConfig must come before the constructor. Trace lines pass through RecordTrace into this
// vector, which stands outside the fixture because the sink is a plain function and carries no
// object. SetUp empties it, so a test sees its own lines alone.
std::vector<std::string> s_traces;

void RecordTrace(const char* line)
{
    s_traces.push_back(line);
}

class OverlayConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvix::OVQSetResourcePath(bundle.path().c_str());
        s_traces.clear();
        orvix::PN_DEBUG_SET_SINK(RecordTrace);
    }
    void TearDown() override
    {
        // Sink and resource path are global to the process. They are reset before bundle is
        // destroyed, or later code would look into a folder that this fixture no longer holds.
        orvix::PN_DEBUG_SET_SINK(nullptr);
        orvix::OVQSetResourcePath(nullptr);
    }
    void writeConfig(const std::string& text) { bundle.write(TavrixSereverConfig::kBundleFileName, text); }

    testsupport::ScratchFolder bundle;
    testsupport::RecordingOrvixObserver observer;
};

TEST_F(OverlayConfigTest, EveryKeyOfTheServiceIsTaken)
{
    // Version() comes from PNPHPVerNo (3), not from GameVer (1.0.0). The URL is also split at the
    // slash after its host, into "pn.invalid" and "/pn/pentaro.php".
    writeConfig("GGI: 1234\nGameVer: 1.0.0\nPEntaroURL: http://pn.invalid/pn/pentaro.php\nPNPHPVerNo: 3\n"
                "ChatServer: chat.invalid\n");
    OverlayComponent component;
    EXPECT_EQ(component.LoadConfig(), 1);
    EXPECT_EQ(component.GetGgi(), 1234);
    EXPECT_EQ(component.Url(), "http://pn.invalid/pn/pentaro.php");
    EXPECT_EQ(component.HostName(), "pn.invalid");
    EXPECT_EQ(component.Path(), "/pn/pentaro.php");
    EXPECT_EQ(component.Version(), "3");
    EXPECT_NE(component.GetRequestObject(), nullptr);
}

TEST_F(OverlayConfigTest, ReadingStopsAtTheFirstEmptyLine)
{
    // The lines end in "\r\n", so a line with nothing but the carriage return counts as empty too.
    // GGI stands before it and is kept; the URL behind it is not reached.
    writeConfig("GGI: 1234\r\n\r\nPEntaroURL: http://pn.invalid/pn/pentaro.php\r\n");
    OverlayComponent component;
    component.RegisterObserver(&observer);
    component.SetUID("42");
    EXPECT_EQ(component.GetGgi(), 1234);
    EXPECT_EQ(component.Url(), "");
    // No URL: the request object refuses the send, and the next poll finds
    // no exchange and no answer.
    EXPECT_EQ(component.Send(TAVRIX_FN_LOGIN), 0);
    EXPECT_TRUE(observer.events.empty());
    EXPECT_TRUE(component.IsEnabled());
    component.Update();
    EXPECT_EQ(observer.events, Events{ "network" });
    EXPECT_FALSE(component.IsEnabled());
}

TEST_F(OverlayConfigTest, AValueKeepsItsTrailingBlanks)
{
    writeConfig("PEntaroURL: http://pn.invalid/pn/pentaro.php  \n");
    OverlayComponent component;
    EXPECT_EQ(component.Url(), "http://pn.invalid/pn/pentaro.php  ");
    EXPECT_EQ(component.Path(), "/pn/pentaro.php  ");
}

TEST_F(OverlayConfigTest, AMissingFileIsTracedAndGivesZero)
{
    OverlayComponent component;
    EXPECT_EQ(component.LoadConfig(), 0);
    EXPECT_EQ(component.GetGgi(), 0);
    EXPECT_EQ(component.Url(), "");
    // The file is asked for in the constructor and again in LoadConfig, so the trace may stand
    // there more than once; hence a search for it and no comparison of the whole vector.
    const std::string expected =
        "[TavrixUser] load config - " + bundle.file(TavrixSereverConfig::kBundleFileName) + " not found \n";
    EXPECT_NE(std::find(s_traces.begin(), s_traces.end(), expected), s_traces.end());
}

// The components read the file one after the other: a damaged file is
// named once with its reason and gives each of them nothing, as a missing
// one does; another damage, or the same after a sound file, is named again.
TEST_F(OverlayConfigTest, ADamagedFileIsNamedOnceAndGivesZero)
{
    const std::string path = bundle.file(TavrixSereverConfig::kBundleFileName);
    // Each component asks for the file twice, in its constructor and in LoadConfig, so loaded(3)
    // covers six attempts that together may log one error.
    const auto loaded = [this](int components) {
        testsupport::CaptureLog();
        for (int i = 0; i < components; ++i) {
            OverlayComponent component;
            EXPECT_EQ(component.LoadConfig(), 0);
            EXPECT_EQ(component.GetGgi(), 0);
        }
        return testsupport::CapturedLog();
    };
    // The GGI line is whole, yet GetGgi() must give 0: damage anywhere drops the entire file, not
    // just the broken line.
    writeConfig("GGI: 1234\nPEntaroURL: http://pn.inv");
    const std::string cut = "ERROR: \"" + path +
        "\" is damaged: its last line has no line end, the file is cut short; the player service and the chat are "
        "not used\n";
    EXPECT_EQ(loaded(3), cut);
    // The length 8 is needed because a string built from the bare literal would end at the zero
    // byte: six characters, the zero and the line end.
    writeConfig(std::string("GGI: 1\0\n", 8));
    EXPECT_EQ(loaded(1),
              "ERROR: \"" + path +
                  "\" is damaged: line 1 holds the control character 0; the player service and the chat are not "
                  "used\n");
    writeConfig("GGI: 1234\n");
    // Reading a sound file makes the component code forget the last damage, so the same cut file
    // is named again below.
    OverlayComponent sound;
    EXPECT_EQ(sound.GetGgi(), 1234);
    writeConfig("GGI: 1234\nPEntaroURL: http://pn.inv");
    EXPECT_EQ(loaded(1), cut);
}

TEST_F(OverlayConfigTest, TheOverlayIsSilentUnlessASinkIsSet)
{
    orvix::PN_DEBUG_SET_SINK(nullptr);
    orvix::PN_DEBUG_OUT("[TavrixUser] %s\n", "x");
    orvix::PN_DEBUG_FINALIZE();
    orvix::PN_DEBUG_SET_SINK(RecordTrace);
    orvix::PN_DEBUG_OUT("[TavrixUser] %s %d\n", "x", 5);
    // SetUp emptied the vector, so the exact comparison also proves that the line written without
    // a sink was dropped and not kept for later.
    EXPECT_EQ(s_traces, Events{ "[TavrixUser] x 5\n" });
}

} // namespace
} // namespace orvixtest
