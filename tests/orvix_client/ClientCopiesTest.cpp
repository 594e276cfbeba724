// The game copy's request, answer and exchange tables run on both copies of
// the client, and one table of what differs between them.
#include "support/ClientCopies.h"

#include "online/TavrixProtocol.h"
#include "support/TavrixAnswerCases.h"
#include "support/TavrixRequestDecoder.h"

#include <string>
#include <vector>

namespace orvixtest {
namespace {

using Events = std::vector<std::string>;
using Transport = testsupport::ScriptedPlayerService::Transport;

template <class Copy>
using BothCopiesTest = ClientCopyTest<Copy>;
TYPED_TEST_SUITE(BothCopiesTest, BothCopies, CopyNames);

TYPED_TEST(BothCopiesTest, AnswersReachTheObserverByTheirGrammar)
{
    for (const testsupport::TavrixAnswerCase& c : testsupport::TavrixAnswerCases()) {
        this->observer.events.clear();
        this->service.answer(TAVRIX_FN_LOGIN, c.answer);
        ASSERT_EQ(this->component->Send(TAVRIX_FN_LOGIN), 1);
        ASSERT_TRUE(this->pump()) << c.answer;
        EXPECT_EQ(this->observer.events, c.events) << c.answer;
    }
}

TYPED_TEST(BothCopiesTest, RequestsGoOutEncodedByGetAndByFormPost)
{
    this->service.answer(TAVRIX_FN_LOGIN, "f|15|r|s|");
    this->service.answer(TAVRIX_FN_UPLOAD_PHOTO, "f|71|r|s|");
    ASSERT_EQ(this->component->Send(TAVRIX_FN_LOGIN, "v"), 1);
    ASSERT_TRUE(this->pump());
    ASSERT_EQ(this->component->SendByPost("f|71|i|7|u|42|d|x|"), 1);
    ASSERT_TRUE(this->pump());

    const auto requests = this->service.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].transport, Transport::Get);
    EXPECT_EQ(requests[0].fields, (Events{ "f", "15", "i", "7", "u", "42", "k", "v" }));
    EXPECT_EQ(requests[0].version, "3");
    EXPECT_EQ(requests[0].raw,
              "GET " + std::string(kServiceUrl) + "?b=" + testsupport::tavrixBlobOf(requests[0].raw) +
                  "&v=3 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(requests[1].transport, Transport::FormPost);
    EXPECT_EQ(requests[1].fields, (Events{ "f", "71", "i", "7", "u", "42", "d", "x" }));
    EXPECT_EQ(requests[1].version, "3");
    EXPECT_EQ(this->observer.events, (Events{ "success 15 ", "success 71 " }));
}

TYPED_TEST(BothCopiesTest, ExchangesEndAsTheServerLeavesThem)
{
    const bool overlay = TypeParam::kOverlay;
    const std::string answer = "f|15|r|s|0123456789abcdef";
    struct Case
    {
        const char* name;
        void (testsupport::ScriptedPlayerService::*script)(int, const std::string&);
        Events events;
    };
    const Case cases[] = {
        { "content length", &testsupport::ScriptedPlayerService::answer, { "success 15 0123456789abcdef" } },
        { "head in three writes, lower case",
          &testsupport::ScriptedPlayerService::answerInPieces,
          { "success 15 0123456789abcdef" } },
        // The overlay requires Content-Length and the whole body.
        { "no length",
          &testsupport::ScriptedPlayerService::answerWithoutLength,
          { overlay ? "network" : "success 15 0123456789abcdef" } },
        { "early close", &testsupport::ScriptedPlayerService::closeEarly, { overlay ? "network" : "success 15 012" } },
    };
    for (const Case& c : cases) {
        this->observer.events.clear();
        (this->service.*c.script)(TAVRIX_FN_LOGIN, answer);
        ASSERT_EQ(this->component->Send(TAVRIX_FN_LOGIN), 1);
        ASSERT_TRUE(this->pump()) << c.name;
        EXPECT_EQ(this->observer.events, c.events) << c.name;
    }
    // Nothing scripted: the service closes at once.
    this->observer.events.clear();
    ASSERT_EQ(this->component->Send(TAVRIX_FN_KEEP_ALIVE), 1);
    ASSERT_TRUE(this->pump());
    EXPECT_EQ(this->observer.events, Events{ "network" });
}

// The overlay's form POST times out like a GET; the game's waits for its
// owner's Cancel.
TYPED_TEST(BothCopiesTest, AnUnansweredFormPostTimesOutAfter18000MillisecondsInTheOverlayOnly)
{
    const bool overlay = TypeParam::kOverlay;
    this->service.stall(TAVRIX_FN_UPLOAD_PHOTO, "f|71|r|s|");
    ASSERT_EQ(this->component->SendByPost("f|71|i|7|u|42|d|x|"), 1);
    this->pumpUntilReceived(1);
    EXPECT_TRUE(this->observer.events.empty());
    this->clock.advance(18000);
    this->component->Update();
    EXPECT_TRUE(this->observer.events.empty());
    this->clock.advance(1);
    this->component->Update();
    EXPECT_EQ(this->observer.events, overlay ? Events{ "timeout 71" } : Events{});
    EXPECT_EQ(this->component->IsEnabled(), !overlay);
}

TYPED_TEST(BothCopiesTest, NothingFollowsACancel)
{
    this->service.answer(TAVRIX_FN_LOGIN, "f|15|r|s|");
    this->component->Send(TAVRIX_FN_LOGIN);
    this->component->Update();
    this->component->Cancel();
    EXPECT_FALSE(this->component->IsEnabled());
    for (int i = 0; i < 50; ++i)
        this->component->Update();
    this->clock.advance(20000);
    this->component->Update();
    EXPECT_TRUE(this->observer.events.empty());
}

TYPED_TEST(BothCopiesTest, RequestsThatCannotBeSentWholeAreRefusedAndNothingGoesOut)
{
    EXPECT_EQ(this->component->Send(59, "a|b"), 0);
    EXPECT_EQ(this->component->Send(59, nullptr), 0);
    // Past the query buffer of either copy once encoded.
    EXPECT_EQ(this->component->Send(59, std::string(1600, 'm').c_str()), 0);
    EXPECT_EQ(this->component->Send(59, std::string(2100, 'm').c_str()), 0);
    EXPECT_EQ(this->observer.events, Events(4, "failure 59 -100"));
    EXPECT_FALSE(this->component->IsEnabled());
    this->component->Update();
    EXPECT_EQ(this->service.requestCount(), 0u);
}

TYPED_TEST(BothCopiesTest, AFormPostHasNoFixedBufferAndGoesOutWhole)
{
    // A picture upload is far longer than any GET.
    const std::string picture(3000, 'p');
    this->service.answer(TAVRIX_FN_UPLOAD_PHOTO, "f|71|r|s|");
    ASSERT_EQ(this->component->SendByPost(("f|71|i|7|u|42|d|" + picture + "|").c_str()), 1);
    ASSERT_TRUE(this->pump());
    EXPECT_EQ(this->observer.events, Events{ "success 71 " });
    const auto requests = this->service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fields, (Events{ "f", "71", "i", "7", "u", "42", "d", picture }));
}

TYPED_TEST(BothCopiesTest, LongQueriesAreRefused)
{
    // "b=" and the encoding of the 16-byte head "f|59|i|7|u|42|k|", the value
    // and the final '|' (the game copy also writes its trailing character).
    const auto queryLength = [](size_t valueLength) {
        const size_t bytes = 16 + valueLength + 1;
        return 2 + (8 * bytes + 5) / 6 + (!TypeParam::kOverlay && bytes % 3 == 0 ? 1 : 0);
    };
    size_t longest = 0;
    while (queryLength(longest + 1) < 1024)
        ++longest;
    // A query past the overlay's 1024 bytes is refused as it is sent; one
    // that fits leaves no room for the rest of the 1024-byte GET, which the
    // request object refuses: the overlay reports that at the next poll.
    EXPECT_EQ(this->component->Send(59, std::string(longest + 1, 'm').c_str()), 0);
    EXPECT_EQ(this->observer.events, Events{ "failure 59 -100" });
    this->observer.events.clear();
    EXPECT_EQ(this->component->Send(59, std::string(longest, 'm').c_str()), 0);
    EXPECT_EQ(this->observer.events, TypeParam::kOverlay ? Events{} : Events{ "failure 59 -100" });
    this->component->Update();
    EXPECT_EQ(this->observer.events, TypeParam::kOverlay ? Events{ "network" } : Events{ "failure 59 -100" });
    EXPECT_FALSE(this->component->IsEnabled());
    EXPECT_EQ(this->service.requestCount(), 0u);
}

TYPED_TEST(BothCopiesTest, TheNextRequestAfterALookUpTimeOutSucceeds)
{
    TypeParam::ClearHostCache();
    this->service.answer(TAVRIX_FN_LOGIN, "f|15|r|s|ok");
    // Every read of the clock passes the 10 s look-up limit.
    this->clock.setStepPerRead(10000);
    ASSERT_EQ(this->component->Send(TAVRIX_FN_LOGIN), 1);
    this->component->Update();
    this->clock.setStepPerRead(0);
    EXPECT_EQ(this->observer.events, Events{ "network" });
    EXPECT_EQ(this->service.requestCount(), 0u);

    this->observer.events.clear();
    ASSERT_EQ(this->component->Send(TAVRIX_FN_LOGIN), 1);
    ASSERT_TRUE(this->pump());
    EXPECT_EQ(this->observer.events, Events{ "success 15 ok" });
}

TYPED_TEST(BothCopiesTest, AnObserverMaySendAgainFromItsCallback)
{
    struct Resender : TypeParam::Observer
    {
        typename TypeParam::Component* component = nullptr;
        bool resent = false;
        void OnRequestSuccess(int id, const char* payload, int length) override
        {
            TypeParam::Observer::OnRequestSuccess(id, payload, length);
            if (!resent)
                resent = component->Send(TAVRIX_FN_LOGIN) == 1;
        }
    } resender;
    resender.component = this->component.get();
    this->component->RegisterObserver(&resender);
    this->service.answer(TAVRIX_FN_LOGIN, "f|15|r|s|");
    this->component->Send(TAVRIX_FN_LOGIN);
    ASSERT_TRUE(this->pump());
    EXPECT_EQ(resender.events, (Events{ "success 15 ", "success 15 " }));
    EXPECT_EQ(this->service.requestCount(), 2u);
}

// What differs between the copies, one row each.
TYPED_TEST(BothCopiesTest, DifferencesBetweenTheCopies)
{
    const bool overlay = TypeParam::kOverlay;

    // 3 bytes: 4 characters, and the game copy's trailing value-0 character.
    char* encoded = TypeParam::Encode("abc");
    EXPECT_EQ(std::string(encoded), overlay ? "hJ2Y" : "hJ2YA");
    delete[] encoded;

    // The final separator, added to a copy of the text; an empty text stays empty.
    static const char kRequest[] = "f|73|i|5|u|7";
    this->service.answer(TAVRIX_FN_COUNT_FRIENDS, "f|73|r|s|");
    ASSERT_EQ(this->component->SendByGet(kRequest), 1);
    ASSERT_TRUE(this->pump());
    EXPECT_STREQ(kRequest, "f|73|i|5|u|7");
    ASSERT_EQ(this->component->SendByGet(""), 1);
    ASSERT_TRUE(this->pump());
    const auto requests = this->service.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].text, overlay ? "f|73|i|5|u|7|" : "f|73|i|5|u|7");
    EXPECT_EQ(testsupport::tavrixBlobOf(requests[1].raw), "");

    // The overlay keeps the answer and its cursor over a Cancel.
    const char* cursor = this->component->Cursor();
    ASSERT_NE(cursor, nullptr);
    this->component->Cancel();
    EXPECT_EQ(this->component->Cursor(), overlay ? cursor : nullptr);
}

TYPED_TEST(BothCopiesTest, DeletingAComponentDuringALookUpOrAnExchangeIsSafe)
{
    TypeParam::ClearHostCache();
    this->component->Send(TAVRIX_FN_LOGIN);
    this->component->Update(); // the look-up runs now
    this->component.reset();
    // The look-up thread finishes without its socket and fills the cache.
    ASSERT_TRUE(PumpWhile([] { return TypeParam::CachedHosts() == 0; }, [] {}));

    this->service.stall(TAVRIX_FN_LOGIN, "f|15|r|s|");
    this->component = std::make_unique<typename TypeParam::Component>();
    this->component->RegisterObserver(&this->observer);
    this->component->SetUID("42");
    ASSERT_EQ(this->component->Send(TAVRIX_FN_LOGIN), 1);
    this->pumpUntilReceived(1);
    this->component.reset();
    EXPECT_TRUE(this->observer.events.empty());
}

} // namespace
} // namespace orvixtest
