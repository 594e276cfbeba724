/*
 * Tests how a web component turns a request into HTTP and an answer, a time-out or a failure into
 * observer events. A small component sends one field of the test's choice, the loopback server
 * plays the service, and Update or pump moves the exchange along. The observer logs events as
 * short strings, which the tests compare whole, so an extra or missing event fails too. Time-outs
 * follow the test clock, so a test can place an answer exactly on the limit.
 */
#include "support/TavrixServiceFixture.h"

#include "online/TavrixHttp.h"
#include "online/TavrixRequestText.h"
#include "online/TavrixWebComponent.h"
#include "support/TavrixAnswerCases.h"
#include "support/TavrixRequestDecoder.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::LoopbackHttpServer;
using Events = std::vector<std::string>;

// A component of the service's URL that sends whatever a test builds.
class ProbeComponent : public TavrixWebComponent
{
public:
    // The request object is created after the configuration has been loaded, and both are done
    // here so that a test can send at once.
    ProbeComponent()
    {
        LoadConfig();
        CreateRequestObject();
    }
    // Returns 1 if the request was accepted and 0 if it was refused. NewRequest has already
    // written the f, i and u fields, so the k field comes after them.
    int Send(int functionId, const char* value = "x")
    {
        TavrixRequestText request = NewRequest(functionId);
        request.Field("k").Field(value);
        return SendRequest(request, functionId);
    }
};

class WebComponentTest : public TavrixServiceFixture
{
protected:
    void SetUp() override
    {
        TavrixServiceFixture::SetUp();
        // The component loads its configuration in its constructor, so the service's settings must
        // be in place before it is made.
        loadServiceConfiguration();
        component = std::make_unique<ProbeComponent>();
        component->RegisterObserver(&observer);
        component->SetUID("42");
    }

    std::unique_ptr<ProbeComponent> component;
};

TEST_F(WebComponentTest, AnswersReachTheObserverByTheirGrammar)
{
    for (const testsupport::TavrixAnswerCase& c : testsupport::TavrixAnswerCases()) {
        observer.events.clear();
        server.setBody(c.answer);
        // The id sent stays the same for all answers; the expected event depends on the answer's
        // text alone.
        ASSERT_EQ(component->Send(15), 1);
        ASSERT_TRUE(pump(*component)) << c.answer;
        EXPECT_EQ(observer.events, c.events) << c.answer;
    }
}

TEST_F(WebComponentTest, GetCarriesTheEncodedRequestAndTheVersion)
{
    server.setBody("f|104|r|s|");
    ASSERT_EQ(component->Send(104, "v"), 1);
    ASSERT_TRUE(pump(*component));
    const std::string request = server.requests().at(0);
    const std::string blob = testsupport::tavrixBlobOf(request);
    // The encoded part is cut out of the request and put back in, so this line checks everything
    // around it: URL, version and headers. The next one checks what it decodes to.
    EXPECT_EQ(request, "GET " + std::string(kServiceUrl) + "?b=" + blob + "&v=3 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(testsupport::tavrixRequestFields(request), (Events{ "f", "104", "i", "7", "u", "42", "k", "v" }));
    EXPECT_EQ(observer.events, Events{ "success 104 " });
}

TEST_F(WebComponentTest, AGetTimesOutAfter18000Milliseconds)
{
    server.setResponse("", LoopbackHttpServer::Mode::Hold);
    component->Send(104);
    // Exactly 18000 ms is still in time and 18001 ms is not. The time-out is noticed in Update, so
    // moving the clock alone reports nothing.
    clock.advance(18000);
    component->Update();
    EXPECT_TRUE(observer.events.empty());
    clock.advance(1);
    component->Update();
    EXPECT_EQ(observer.events, Events{ "timeout 104" });
    EXPECT_FALSE(component->IsEnabled());
}

TEST_F(WebComponentTest, AnAnswerAt18000MillisecondsIsParsedAndOneAfterIsNot)
{
    server.setBody("f|104|r|s|late");
    component->Send(104);
    // The clock moves before the first poll, so the answer is read when 18000 ms have already
    // passed. In the second half the same answer comes at 18001 ms, and the time-out wins over it.
    clock.advance(18000);
    ASSERT_TRUE(pump(*component));
    EXPECT_EQ(observer.events, Events{ "success 104 late" });

    observer.events.clear();
    component->Send(104);
    clock.advance(18001);
    ASSERT_TRUE(pump(*component));
    EXPECT_EQ(observer.events, Events{ "timeout 104" });
}

TEST_F(WebComponentTest, NothingFollowsACancel)
{
    server.setBody("f|104|r|s|");
    component->Send(104);
    // One poll gets the exchange going, so that Cancel has something to stop.
    component->Update();
    component->Cancel();
    EXPECT_FALSE(component->IsEnabled());
    for (int i = 0; i < 50; ++i)
        component->Update();
    // Goes past the 18000 ms limit as well: a cancelled request must report neither its answer nor
    // a time-out.
    clock.advance(20000);
    component->Update();
    EXPECT_TRUE(observer.events.empty());
}

// Only the owner's Cancel ends a POST that hangs, however long it waits.
TEST_F(WebComponentTest, AStalledPostNeverTimesOut)
{
    // The answer stops after a part of it, so the exchange can neither complete nor fail.
    server.setScript(LoopbackHttpServer::stall("f|71|r|s|", 3));
    ASSERT_EQ(component->SendByPost("f|71|i|7|u|42|d|x|"), 1);
    // Waits in real time, up to about 5 s, until the server has the whole request. The polls after
    // it give the component turns to read the partial answer before the clock jumps.
    for (int i = 0; i < 5000 && server.requestCount() == 0; ++i) {
        component->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 30; ++i)
        component->Update();
    ASSERT_EQ(server.requestCount(), 1u);
    for (int minutes = 0; minutes < 60; ++minutes) {
        clock.advance(60000);
        component->Update();
    }
    EXPECT_TRUE(observer.events.empty());
    EXPECT_TRUE(component->IsEnabled());
    component->Cancel();
    component->Update();
    EXPECT_FALSE(component->IsEnabled());
    EXPECT_TRUE(observer.events.empty());

    // A GET sent after it times out again.
    server.setResponse("", LoopbackHttpServer::Mode::Hold);
    component->Send(104);
    clock.advance(18001);
    component->Update();
    EXPECT_EQ(observer.events, Events{ "timeout 104" });
}

TEST_F(WebComponentTest, RequestsThatCannotBeSentWholeAreRefusedAndNothingGoesOut)
{
    // The character | separates the fields of the request text, so a value containing it would
    // shift the fields behind it. A null value is refused as well.
    EXPECT_EQ(component->Send(59, "a|b"), 0);
    EXPECT_EQ(component->Send(59, nullptr), 0);
    // Fits the 2048-byte request text, but its encoding passes the query buffer.
    EXPECT_EQ(component->Send(59, std::string(1600, 'm').c_str()), 0);
    // Fits the query buffer, but not the 1024-byte request of the GET.
    EXPECT_EQ(component->Send(59, std::string(900, 'm').c_str()), 0);
    // Longer than the 2048-byte request text itself, so it fails before any encoding.
    EXPECT_EQ(component->Send(59, std::string(2100, 'm').c_str()), 0);
    // One failure for each of the five refused sends, reported during Send itself, as no Update
    // has run yet.
    EXPECT_EQ(observer.events, Events(5, "failure 59 -100"));
    EXPECT_FALSE(component->IsEnabled());
    component->Update();
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(WebComponentTest, AFailedExchangeIsANetworkError)
{
    server.setResponse("", LoopbackHttpServer::Mode::CloseAtOnce);
    component->Send(104);
    ASSERT_TRUE(pump(*component));
    // The network event carries no function id, unlike success, failure and timeout.
    EXPECT_EQ(observer.events, Events{ "network" });
}

TEST_F(WebComponentTest, AnObserverMaySendAgainFromItsCallback)
{
    struct Resender : testsupport::RecordingTavrixObserver
    {
        ProbeComponent* component = nullptr;
        // The server gives the same successful answer each time, so without this flag each
        // callback would send again and the exchange would never end.
        bool resent = false;
        void OnRequestSuccess(int id, const char* payload, int length) override
        {
            RecordingTavrixObserver::OnRequestSuccess(id, payload, length);
            if (!resent)
                resent = component->Send(105) == 1;
        }
    } resender;
    resender.component = component.get();
    component->RegisterObserver(&resender);
    server.setBody("f|104|r|s|");
    component->Send(104);
    ASSERT_TRUE(pump(*component));
    // The second request was sent as 105, yet its event says 104: the id comes from the answer's
    // text, not from the request.
    EXPECT_EQ(resender.events, (Events{ "success 104 ", "success 104 " }));
    EXPECT_EQ(server.requestCount(), 2u);
}

} // namespace
