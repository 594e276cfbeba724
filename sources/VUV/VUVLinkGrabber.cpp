/*
 * Runs one web request at a time and reduces its outcome to a status that callers poll. start()
 * opens the connection, the delegate callbacks gather the answer, and the finish callback uses the
 * pending status to tell a poke from a link. A link answer is then checked and copied to
 * m_finalLink.
 */
#include "VUV/VUVLinkGrabber.h"

#include "VUV/VUVData.h"
#include "VUV/VUVTrace.h"
#include "platform/net/HttpConnection.h"
#include "platform/net/HttpUrl.h"
#include "platform/net/Reachability.h"

#include <algorithm>
#include <cstring>

namespace vuv {

namespace {

// More than this many bytes make a link; fewer are no answer.
constexpr int64_t kShortestBadLink = 4;

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

} // namespace

VUVLinkGrabber::VUVLinkGrabber(platform::RunLoop& loop) : m_loop(loop) { }

VUVLinkGrabber::~VUVLinkGrabber()
{
    trace(128, "Releasing LinkGrabber\n");
}

void VUVLinkGrabber::setTimeouts(double poke, double link)
{
    m_pokeTimeout = poke;
    m_linkTimeout = link;
}

bool VUVLinkGrabber::start(const std::string& url, double timeout)
{
    // The running request is dropped: its answer is never heard.
    m_connection.reset();
    // Returns no connection when the request cannot start; the status is then already
    // STATUS_FAILED when start() returns false.
    m_connection = platform::HttpConnection::start(m_loop, url.c_str(), timeout, *this);
    if (!m_connection) {
        trace(4, "Unable to connect!\n");
        m_status = STATUS_FAILED;
        return false;
    }
    m_bytesReceived = 0;
    m_responseStatus = 0;
    return true;
}

void VUVLinkGrabber::pokeConnectivity()
{
    // The pending status is set only after a successful start, so a failed start keeps
    // STATUS_FAILED.
    if (!start(VUVData::s_catalogueHost + "/empty.txt", m_pokeTimeout))
        return;
    m_status = STATUS_POKE_PENDING;
    trace(4, "Trying to poke!\n");
}

void VUVLinkGrabber::getRedirectLink(const std::string& link)
{
    trace(4, "Attempting to get redirect link\n");
    // Set before the request, so that a failure inside start() is not overwritten.
    m_status = STATUS_LINK_PENDING;
    platform::HttpUrl catalogue;
    platform::Reachability::setHostName(catalogue.parse(VUVData::s_catalogueHost.c_str()) ? catalogue.host() : "");
    if (platform::Reachability::currentReachabilityStatus() == platform::Reachability::NotReachable) {
        trace(4, "Connectivity not found!\n");
        // Not final: the request below still runs, and a good answer turns this into
        // STATUS_GOOD_LINK.
        m_status = STATUS_FAILED;
    }
    getLink(link);
}

void VUVLinkGrabber::getLink(const std::string& link)
{
    start(link, m_linkTimeout);
}

void VUVLinkGrabber::connectionDidReceiveResponse(platform::HttpConnection&, int status)
{
    // Each response starts the count and text afresh, so only the data after the latest one
    // counts.
    m_bytesReceived = 0;
    m_receivedData.clear();
    m_responseStatus = status;
}

void VUVLinkGrabber::connectionDidReceiveData(platform::HttpConnection&, const char* data, size_t size)
{
    // The count takes in every byte while the text stops at 255. A 300-byte answer counts 300 and
    // keeps 255, which is how takeLinkAnswer knows that it was cut.
    m_bytesReceived += static_cast<int64_t>(size);
    const size_t room = kFinalLinkSize - m_receivedData.size();
    m_receivedData.append(data, std::min(size, room));
}

void VUVLinkGrabber::connectionDidFailWithError(platform::HttpConnection&, const std::string&)
{
    m_connection.reset();
    m_status = STATUS_FAILED;
    trace(4, "Error while trying to connect\n");
}

void VUVLinkGrabber::connectionDidFinishLoading(platform::HttpConnection&)
{
    m_connection.reset();
    // The poke ignores the HTTP status and the body: finishing at all shows that the service was
    // reached.
    if (m_status == STATUS_POKE_PENDING) {
        trace(4, "Poke successful\n");
        m_status = STATUS_IDLE;
        return;
    }
    takeLinkAnswer();
}

void VUVLinkGrabber::takeLinkAnswer()
{
    trace(4, "Link received\n");
    // Strictly less, to leave room for the terminator: 254 bytes fit, with the zero at index 254,
    // and 255 do not. An answer that does not fit leaves m_finalLink empty.
    const bool fits = m_bytesReceived < static_cast<int64_t>(kFinalLinkSize);
    const size_t kept = fits ? static_cast<size_t>(m_bytesReceived) : 0;
    std::memcpy(m_finalLink, m_receivedData.data(), kept);
    m_finalLink[kept] = 0;
    // At least 5 bytes are needed. A short answer with a status such as 404 is still copied, for
    // the trace, but fails here, so the text counts only with STATUS_GOOD_LINK.
    if (fits && m_bytesReceived > kShortestBadLink && isSuccess(m_responseStatus)) {
        trace(4, "Good link:%s\n", m_finalLink);
        m_status = STATUS_GOOD_LINK;
    } else {
        trace(4, "Bad link:%s\n", m_finalLink);
        m_status = STATUS_FAILED;
    }
}

} // namespace vuv
