// "Open URL": which links are opened, what the launcher is handed, and the
// desktop's opener started on a link (a test program in its place).
#include "platform/net/DesktopOpener.h"
#include "platform/net/UrlOpener.h"
#include "support/ScopedVariable.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace {

using platform::DesktopOpener;
using platform::UrlOpener;
using testsupport::ScopedVariable;

// SetUp swaps the real launcher for a lambda that records each link and answers with `desktop`, so
// no test in this fixture starts a program. The lambda keeps a pointer to the fixture, which is
// why TearDown calls reset before the fixture goes.
class UrlOpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UrlOpener::setLauncher([this](const std::string& url) {
            launched.push_back(url);
            return desktop;
        });
    }
    void TearDown() override { UrlOpener::reset(); }

    std::vector<std::string> launched;
    // The launcher's answer: true stands for a link opened on the desktop, false for no desktop to
    // open it on.
    bool desktop = true;
};

TEST_F(UrlOpenerTest, OnlyHttpAndHttpsLinksReachTheLauncher)
{
    struct Case
    {
        const char* text;
        const char* launched; // null: refused
        const char* logged;
    };
    const Case cases[] = {
        { " https://store.example.com/app?id=42\n", "https://store.example.com/app?id=42",
          "open URL: https://store.example.com/app?id=42 (opened on the desktop)" },
        { "http://example.com/", "http://example.com/", "open URL: http://example.com/ (opened on the desktop)" },
        { "ftp://example.com/file", nullptr, "the scheme \"ftp\" is neither http nor https" },
        { "javascript:alert(1)", nullptr, "the scheme \"javascript\" is neither http nor https" },
        { "file:///etc/passwd", nullptr, "the scheme \"file\" is neither http nor https" },
        { "http://bad host/", nullptr, "not a well-formed http URL" },
        { "", nullptr, "not a URL (0 bytes)" },
    };
    for (const Case& c : cases) {
        // The fixture lives through the whole loop, so the last case's link would otherwise count
        // against this one.
        launched.clear();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool opened = UrlOpener::open(c.text);
        // The two streams are joined because accepted and refused links need not be logged to the
        // same one; the cases fix the wording only.
        const std::string log = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_EQ(opened, c.launched != nullptr) << c.text;
        // Comparing the whole list checks two things: a refused link never reaches the launcher,
        // and an accepted one reaches it exactly once, trimmed. The first case loses its leading
        // space and its newline.
        EXPECT_EQ(launched, c.launched ? std::vector<std::string>{ c.launched } : std::vector<std::string>{}) << c.text;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.text << ": " << log;
    }
}

TEST_F(UrlOpenerTest, WithoutADesktopTheLinkIsPrinted)
{
    desktop = false;
    testing::internal::CaptureStderr();
    // The result is true although the launcher said false: it tells that the link was accepted,
    // not that a desktop showed it.
    EXPECT_TRUE(UrlOpener::open("https://example.com/a"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "open URL: https://example.com/a\n");
    EXPECT_EQ(launched, std::vector<std::string>{ "https://example.com/a" });
}

// Waits until the file holds something, up to ten seconds.
std::string AwaitContents(const testsupport::ScratchFolder& folder, const std::string& name)
{
    // On a timeout the result is empty, so the caller's comparison fails instead of the test
    // hanging.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string contents;
    while ((contents = folder.read(name)).empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return contents;
}

TEST(DesktopOpener, TheOpenerProgramGetsTheLinkInADesktopSession)
{
    const testsupport::ScratchFolder folder;
    // Writes its one argument to a file, as a whole, once complete.
    folder.write("opener", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.link\"\n");
    // The script must be executable to be started as a program. It names its output after its own
    // path, so the link turns up in "opener.link" beside it.
    ASSERT_EQ(chmod(folder.file("opener").c_str(), 0755), 0);
    const DesktopOpener opener(folder.file("opener"));
    // The space, quotes, dollar sign, semicolon and backticks would be split or expanded by a
    // shell, so the link arrives unchanged only if it is passed as a plain argument.
    const std::string link = "https://example.com/a b?c=\"d\"&e=$HOME;`x`";
    {
        const ScopedVariable display("DISPLAY", "");
        const ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
        EXPECT_FALSE(DesktopOpener::hasDesktopSession());
        EXPECT_FALSE(opener.open(link));
    }
    {
        const ScopedVariable display("DISPLAY", nullptr);
        const ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-0");
        // An ASSERT, since with no opener started the wait below would use up its ten seconds.
        ASSERT_TRUE(opener.open(link));
        EXPECT_EQ(AwaitContents(folder, "opener.link"), "1|" + link) << "one argument, the link as it is";
    }
}

} // namespace
