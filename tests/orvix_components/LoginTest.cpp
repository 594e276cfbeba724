// The login component: its request, its answer, the keep-alive on the
// overlay's clock and the logout.
#include "ComponentTest.h"

#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/PN_API.h"
#include "Online/TavrixLogin.h"
#include "support/ShownTraces.h"

#include <string>

namespace orvixtest {
namespace {

using LoginTest = ComponentTest<orvix::TavrixLogin>;

// Follows a login through its life: the request, the user id and stamp taken from the answer, the
// keep-alives and the logout. A complete login answer sets m_loggedIn; Update() then sends
// keep-alives by the overlay's clock, each with the newest stamp, until a logout or a cleared flag
// stops them. The clock moves only when a test moves it, so the limits are checked to the
// millisecond. This string gathers trace lines for the password test, outside any fixture because
// the sink is a plain function.
std::string s_traces;
void RecordTrace(const char* line)
{
    s_traces += line;
}

TEST_F(LoginTest, TheLoginRequestCarriesItsPairsInOrder)
{
    // The user name stands in the u field in place of the id 42. The third argument goes last, as
    // t; the fourth gives "o|1" when 1 and no field when 0; the device appears as d only when
    // there is one. An empty password is sent as an empty field, but a null one refuses the call.
    expectRequests({
        { 15, [](orvix::TavrixLogin& c) { return c.SendLogin("bob", "pw", 0, 1, false, nullptr, "EN"); },
          "GET f|15|i|7|u|bob|p|pw|o|1|un|1|n|0|l|EN|t|0|" },
        { 15, [](orvix::TavrixLogin& c) { return c.SendLogin("bob", "", 9, 0, true, "dev", "FR"); },
          "GET f|15|i|7|u|bob|p||d|dev|un|1|n|1|l|FR|t|9|" },
        { 15, [](orvix::TavrixLogin& c) { return c.SendLogin(nullptr, "pw", 0, 1, false, nullptr, "EN"); }, "refused" },
        { 15, [](orvix::TavrixLogin& c) { return c.SendLogin("bob", nullptr, 0, 1, false, nullptr, "EN"); },
          "refused" },
        // A '|' would shift every later field.
        { 15, [](orvix::TavrixLogin& c) { return c.SendLogin("bob", "p|w", 0, 1, false, nullptr, "EN"); }, "refused" },
    });
    EXPECT_STREQ(component->GetUserName(), "bob");
}

TEST_F(LoginTest, NoTraceOfALoginHoldsItsPassword)
{
    s_traces.clear();
    orvix::PN_DEBUG_SET_SINK(RecordTrace);
    {
        testsupport::ShownTraces shown;
        // Traces may leave by the sink, by stdout or by stderr; all three end up in s_traces, so
        // one search covers them.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        answered(TAVRIX_FN_LOGIN, "f|15|r|s|u|42|t|777", [](orvix::TavrixLogin& login) {
            return login.SendLogin("bob", "pw-Secret7", 0, 1, false, nullptr, "EN");
        });
        s_traces += testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    }
    orvix::PN_DEBUG_SET_SINK(nullptr);
    EXPECT_NE(s_traces.find("SendByGet function 15"), std::string::npos) << s_traces; // traces were shown
    EXPECT_EQ(s_traces.find("pw-Secret7"), std::string::npos) << s_traces;
}

TEST_F(LoginTest, TheLoginAnswerNeedsTheUserIdAndTheStamp)
{
    struct Case
    {
        const char* answer;
        Events events;
        const char* uid;
        int stamp;
        bool loggedIn;
    };
    // The answer needs u and then t, in this order; what follows them is handed on as the success
    // text. Code 40 comes from the component, for a success answer that lacks one of them, while
    // 41 is the service's own code passed through.
    const Case cases[] = {
        { "f|15|r|s|u|42|t|777", { "success 15 " }, "42", 777, true },
        { "f|15|r|s|u|43|t|777|k|v", { "success 15 k|v" }, "43", 777, true },
        { "f|15|r|s|t|777", { "failure 15 40" }, "old", 0, false },
        // The new user id stays even without a stamp.
        { "f|15|r|s|u|44", { "failure 15 40" }, "44", 0, false },
        { "f|15|r|s|u|44|x|777", { "failure 15 40" }, "44", 0, false },
        { "f|15|r|s|", { "failure 15 40" }, "old", 0, false },
        { "f|15|r|e|41", { "failure 15 41" }, "old", 0, false },
    };
    for (const Case& c : cases) {
        renew();
        // Replaces the 42 set by renew(), so each case shows whether the answer changed the id.
        component->SetUID("old");
        answered(TAVRIX_FN_LOGIN, c.answer,
                 [](orvix::TavrixLogin& login) { return login.SendLogin("bob", "pw", 0, 1, false, nullptr, "EN"); });
        EXPECT_EQ(observer.events, c.events) << c.answer;
        EXPECT_STREQ(component->GetUID(), c.uid) << c.answer;
        EXPECT_EQ(component->GetTimeStamp(), c.stamp) << c.answer;
        EXPECT_EQ(component->m_loggedIn, c.loggedIn) << c.answer;
    }
}

class KeepAliveTest : public LoginTest
{
protected:
    void logIn()
    {
        answered(TAVRIX_FN_LOGIN, "f|15|r|s|u|42|t|777",
                 [](orvix::TavrixLogin& login) { return login.SendLogin("bob", "pw", 0, 1, false, nullptr, "EN"); });
        // The stamp 778 differs from the login's 777, so the following request shows which of the
        // two is sent.
        service.answer(TAVRIX_FN_KEEP_ALIVE, "f|16|r|s|t|778");
    }
    // One poll; whether it sent a keep-alive, whose answer is then awaited.
    bool keepAliveSent()
    {
        component->Update();
        // Read before pump(), which polls until the component is idle again and would always leave
        // false here.
        const bool sending = component->IsEnabled();
        EXPECT_TRUE(pump());
        return sending;
    }
    int keepAlives() const
    {
        int count = 0;
        // The function number is the second field, after "f"; the size check keeps a shorter
        // request from being read past its end.
        for (const auto& request : service.requests())
            count += request.fields.size() > 1 && request.fields[1] == "16";
        return count;
    }
};

TEST_F(KeepAliveTest, TheFirstFollowsTheLoginAndTheNextComeEvery50000Milliseconds)
{
    logIn();
    EXPECT_TRUE(keepAliveSent());
    EXPECT_EQ(service.requests().back().text, "f|16|i|7|u|42|t|777|");
    EXPECT_EQ(component->GetTimeStamp(), 778);
    EXPECT_EQ(observer.events.back(), "success 16 ");
    // The interval must be exceeded, not just reached: nothing is sent at 50000 ms, and the
    // keep-alive goes out at 50001.
    clock.advance(50000);
    EXPECT_FALSE(keepAliveSent());
    clock.advance(1);
    EXPECT_TRUE(keepAliveSent());
    EXPECT_EQ(service.requests().back().text, "f|16|i|7|u|42|t|778|");
    // A new login is kept alive at once.
    logIn();
    EXPECT_TRUE(keepAliveSent());
    EXPECT_EQ(keepAlives(), 3);
}

TEST_F(KeepAliveTest, TheCadenceHoldsAcrossTheClockWrap)
{
    // 10 s before the millisecond clock starts again from 0.
    clock.setMicroseconds(int64_t{ 65536 } * 1000000 - 10000000);
    logIn();
    EXPECT_TRUE(keepAliveSent());
    clock.advance(50001);
    // The login came at 65526000, so the value is now 65526000 + 50001 - 65536000 = 40001. This
    // makes sure that the wrap really happened; a plain difference would be negative and hold the
    // keep-alive back.
    ASSERT_LT(orvix::OVQGetMSTime(), 50000);
    EXPECT_TRUE(keepAliveSent());
    EXPECT_EQ(keepAlives(), 2);
}

TEST_F(KeepAliveTest, TheyStopAtTheLogoutWhateverItsAnswerAndWhenTheFlagIsCleared)
{
    logIn();
    service.answer(TAVRIX_FN_LOGOUT, "f|17|r|e|3");
    ASSERT_EQ(component->SendLogout(), 1);
    // The flag falls as the logout is sent, before any answer, so the failure that arrives later
    // cannot bring the keep-alives back.
    EXPECT_FALSE(component->m_loggedIn);
    ASSERT_TRUE(pump());
    EXPECT_EQ(service.requests().back().text, "f|17|i|7|u|42|t|777|");
    EXPECT_EQ(observer.events.back(), "failure 17 3");
    clock.advance(100000);
    EXPECT_FALSE(keepAliveSent());

    logIn();
    // Cleared before the first poll, so not even the keep-alive that follows a login at once goes
    // out, and the total stays 0.
    component->m_loggedIn = false;
    clock.advance(100000);
    EXPECT_FALSE(keepAliveSent());
    EXPECT_EQ(keepAlives(), 0);
}

TEST_F(KeepAliveTest, TheLogoutAnswerClearsTheFlag)
{
    logIn();
    // Answered as a logout, the keep-alive ends the login.
    service.answer(TAVRIX_FN_KEEP_ALIVE, "f|17|r|s|bye");
    EXPECT_TRUE(keepAliveSent());
    // The callback carries 17 although 16 was asked: the number in the answer decides how it is
    // handled.
    EXPECT_EQ(observer.events.back(), "success 17 bye");
    EXPECT_FALSE(component->m_loggedIn);
}

} // namespace
} // namespace orvixtest
