#pragma once
// The catalogue's two small web requests on the main run loop: the
// connectivity poke ("/empty.txt" on the catalogue service), which any answer
// or failure ends, and the redirect link, whose answer body is the final
// link to open (a store address). A new request replaces the running one,
// whose late answer is never heard; a link answer counts only when its status
// is 2xx and its text fits finalLink.
//
// status: 0 idle or poke done, 1 link pending, 2 good link, 3 poke pending,
// -1 failed.

#include "platform/net/HttpConnectionDelegate.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class RunLoop;
}

namespace vuv {

class VUVLinkGrabber : public platform::HttpConnectionDelegate
{
public:
    enum Status
    {
        STATUS_FAILED = -1,
        STATUS_IDLE = 0,
        STATUS_LINK_PENDING = 1,
        STATUS_GOOD_LINK = 2,
        STATUS_POKE_PENDING = 3
    };

    static constexpr size_t kFinalLinkSize = 255;
    static constexpr double kPokeTimeout = 10.0;
    static constexpr double kLinkTimeout = 13.0;

    explicit VUVLinkGrabber(platform::RunLoop& loop);
    ~VUVLinkGrabber() override;
    VUVLinkGrabber(const VUVLinkGrabber&) = delete;
    VUVLinkGrabber& operator=(const VUVLinkGrabber&) = delete;

    void pokeConnectivity();
    // Resolves a redirect link; status -1 at once when there is no network,
    // though the request still goes out.
    void getRedirectLink(const std::string& link);
    // The request alone, without the network test.
    void getLink(const std::string& link);
    int currentStatus() const { return m_status; }
    // The last link answer; valid when the status is 2.
    const char* getFinalLink() const { return m_finalLink; }

    // Replaces the time-outs of later requests, in seconds.
    void setTimeouts(double poke, double link);

    void connectionDidReceiveResponse(platform::HttpConnection& connection, int status) override;
    void connectionDidReceiveData(platform::HttpConnection& connection, const char* data, size_t size) override;
    void connectionDidFailWithError(platform::HttpConnection& connection, const std::string& description) override;
    void connectionDidFinishLoading(platform::HttpConnection& connection) override;

private:
    bool start(const std::string& url, double timeout);
    void takeLinkAnswer();

    platform::RunLoop& m_loop;
    std::unique_ptr<platform::HttpConnection> m_connection;
    int32_t m_status = STATUS_IDLE;
    int64_t m_bytesReceived = 0;
    int m_responseStatus = 0;
    char m_finalLink[kFinalLinkSize] = {};
    // The answer's first bytes: a link that does not fit finalLink is bad.
    std::string m_receivedData;
    double m_pokeTimeout = kPokeTimeout;
    double m_linkTimeout = kLinkTimeout;
};

} // namespace vuv
