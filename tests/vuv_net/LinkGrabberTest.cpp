// The connectivity poke and the redirect links on the main run loop.
#include "vuv_net/ServiceFixture.h"

#include "VUV/VUVLinkGrabber.h"
#include "platform/runloop/RunLoop.h"

namespace {

using testsupport::LoopbackHttpServer;
using vuv::VUVLinkGrabber;

// Runs the link grabber against a loopback server, with the test itself turning the run loop. A
// test sets a route, starts a link or a poke, and calls resolve(), which runs the loop until the
// status is no longer pending; then it reads the status and the final link. The grabber is kept
// across several requests in one test, so each new request must also replace what the last one
// left.
class LinkGrabber : public CatalogueServiceTest
{
protected:
    // Runs the loop until the status leaves pending; false after 5 s.
    bool resolve()
    {
        return waitUntil([&] {
            // Nothing else turns the loop, so each check first gives it 2 ms to deliver replies
            // and timeouts.
            loop.runOnce(0.002);
            return grabber.currentStatus() != VUVLinkGrabber::STATUS_LINK_PENDING &&
                grabber.currentStatus() != VUVLinkGrabber::STATUS_POKE_PENDING;
        });
    }
    void runFor(double seconds)
    {
        // The steady clock is not moved by changes of the system time, so the wait keeps its
        // length.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
            loop.runOnce(0.002);
    }
    std::string link(const std::string& path) const { return server.baseUrl() + path; }

    // Declared before the grabber, which is built on it, and so destroyed after it.
    platform::RunLoop loop;
    VUVLinkGrabber grabber{ loop };
};

TEST_F(LinkGrabber, AnswersOfFiveBytesOrMoreThatFitAreGoodLinks)
{
    // Rows expecting 2 are good links, those expecting -1 failed ones. The limits are tested from
    // both sides: 5 bytes pass and 4 fail, 254 pass and 255 fail, status 299 passes and 300 fails.
    const struct
    {
        LoopbackHttpServer::Script answer;
        int status;
        std::string finalLink;
    } cases[] = {
        { LoopbackHttpServer::contentLength("http://store.invalid/KART"), 2, "http://store.invalid/KART" },
        { LoopbackHttpServer::noLength("abcde"), 2, "abcde" },
        { LoopbackHttpServer::contentLength("abcd"), -1, "abcd" },
        { LoopbackHttpServer::contentLength(""), -1, "" },
        { LoopbackHttpServer::contentLength(std::string(254, 'a')), 2, std::string(254, 'a') },
        { LoopbackHttpServer::contentLength(std::string(255, 'a')), -1, "" },
        { LoopbackHttpServer::status(404, "http://error.page.invalid/"), -1, "http://error.page.invalid/" },
        { LoopbackHttpServer::status(300, "http://choices.invalid/"), -1, "http://choices.invalid/" },
        { LoopbackHttpServer::status(299, "http://store.invalid/299"), 2, "http://store.invalid/299" },
        { LoopbackHttpServer::earlyClose("http://store.invalid/KART", 10), -1, "" },
    };
    for (const auto& c : cases) {
        server.setRoute("/redir/", c.answer);
        grabber.getRedirectLink(link("/redir/?game=KART"));
        // Checked before the loop runs: the new request must have cleared the result of the row
        // before.
        EXPECT_EQ(grabber.currentStatus(), VUVLinkGrabber::STATUS_LINK_PENDING);
        ASSERT_TRUE(resolve());
        EXPECT_EQ(grabber.currentStatus(), c.status) << c.finalLink;
        // A failed row's text is not compared, so its finalLink only labels the failure message.
        if (c.status == VUVLinkGrabber::STATUS_GOOD_LINK) {
            EXPECT_EQ(grabber.getFinalLink(), c.finalLink);
        }
    }
}

TEST_F(LinkGrabber, ARedirectIsFollowedAndAShorterSecondLinkLeavesNoResidue)
{
    server.setRoute("/redir/", LoopbackHttpServer::redirect("/store/long"));
    server.setRoute("/store/long", LoopbackHttpServer::contentLength("http://store.invalid/a-long-link"));
    server.setRoute("/short", LoopbackHttpServer::contentLength("http://s.invalid"));
    grabber.getRedirectLink(link("/redir/?game=GRND"));
    ASSERT_TRUE(resolve());
    EXPECT_STREQ(grabber.getFinalLink(), "http://store.invalid/a-long-link");
    // The hit shows that the redirect was really fetched; the link is the body found there, not
    // the redirect's own target.
    EXPECT_EQ(server.hits("/store/long"), 1u);
    grabber.getRedirectLink(link("/short"));
    ASSERT_TRUE(resolve());
    EXPECT_EQ(grabber.currentStatus(), VUVLinkGrabber::STATUS_GOOD_LINK);
    // The first link has 32 characters and this one 16. The comparison runs to the terminating
    // zero, so a link not ended after 16 would show the tail of the first.
    EXPECT_STREQ(grabber.getFinalLink(), "http://s.invalid");
}

TEST_F(LinkGrabber, TheReplyOfAnAbandonedRequestIsNeverHeard)
{
    server.setRoute("/slow", LoopbackHttpServer::drip("http://old.invalid/stale-link", 4, 30));
    server.setRoute("/fast", LoopbackHttpServer::contentLength("http://new.invalid/"));
    grabber.getRedirectLink(link("/slow"));
    // Waits until the server has the slow request, so that it is truly under way when the next one
    // replaces it.
    ASSERT_TRUE(waitUntil([&] {
        loop.runOnce(0.002);
        return server.hits("/slow") == 1;
    }));
    grabber.getRedirectLink(link("/fast"));
    ASSERT_TRUE(resolve());
    // Keeps the loop turning after the new link is in, giving the old answer time to arrive and do
    // harm if it were still heard.
    runFor(0.4);
    EXPECT_EQ(grabber.currentStatus(), VUVLinkGrabber::STATUS_GOOD_LINK);
    EXPECT_STREQ(grabber.getFinalLink(), "http://new.invalid/");
}

TEST_F(LinkGrabber, WithoutANetworkTheLinkFailsAtOnceThoughItIsAsked)
{
    platform::Reachability::forceStatus(platform::Reachability::NotReachable);
    server.setRoute("/redir/", LoopbackHttpServer::contentLength("http://store.invalid/TILE"));
    grabber.getRedirectLink(link("/redir/?game=TILE"));
    // The failure is there as soon as the call returns, before any turn of the loop.
    EXPECT_EQ(grabber.currentStatus(), VUVLinkGrabber::STATUS_FAILED);
    // resolve() would return at once here, since failed is not a pending status. The request was
    // sent all the same, and its answer turns the failure into a good link.
    ASSERT_TRUE(waitUntil([&] {
        loop.runOnce(0.002);
        return grabber.currentStatus() == VUVLinkGrabber::STATUS_GOOD_LINK;
    }));
    EXPECT_EQ(server.hits("/redir/"), 1u);
}

TEST_F(LinkGrabber, AnyAnswerEndsThePokeAndSilenceFailsIt)
{
    // Even an error status ends the poke in idle: that the host answered is enough, whatever it
    // said.
    server.setRoute("/empty.txt", LoopbackHttpServer::status(500, "oops"));
    grabber.pokeConnectivity();
    EXPECT_EQ(grabber.currentStatus(), VUVLinkGrabber::STATUS_POKE_PENDING);
    ASSERT_TRUE(resolve());
    EXPECT_EQ(grabber.currentStatus(), VUVLinkGrabber::STATUS_IDLE);

    server.setRoute("/empty.txt", LoopbackHttpServer::stall("never sent", 0));
    // The first value is the poke's limit in seconds, cut short so that the silent server is given
    // up quickly.
    grabber.setTimeouts(0.3, 13.0);
    const auto start = std::chrono::steady_clock::now();
    grabber.pokeConnectivity();
    ASSERT_TRUE(resolve());
    EXPECT_EQ(grabber.currentStatus(), VUVLinkGrabber::STATUS_FAILED);
    // Only the lower bound is checked, as a busy machine may take longer than 300 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(server.hits("/empty.txt"), 2u);

    // With ten seconds allowed again and no turn of the loop before the check, the failure below
    // comes from the unusable host and not from a timeout.
    grabber.setTimeouts(10.0, 13.0);
    vuv::VUVData::s_catalogueHost = "not a host";
    grabber.pokeConnectivity();
    EXPECT_EQ(grabber.currentStatus(), VUVLinkGrabber::STATUS_FAILED);
}

} // namespace
