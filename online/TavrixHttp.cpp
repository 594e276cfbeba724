/*
 * Builds the complete text of a request in memory and lets a socket exchange it for an answer.
 * Each send checks its arguments and size first, then drops the old answer, stores the new text
 * and starts the socket. UpdateRequest drives the socket, which uses this object as its observer:
 * it takes the text through GetRequestData and GetRequestLength and delivers the body through
 * SetResponseData. GET and POST texts are kept in separate strings, and m_sentByPost selects the
 * one that is handed out.
 */
#include "online/TavrixHttp.h"

#include "online/TavrixProtocol.h"
#include "online/TavrixSocket.h"

#include <cstring>

constexpr char TavrixHttp::kVideoBoundary[];

TavrixHttp::TavrixHttp(const char* hostName, const char* version, const char* path, const TavrixFlavour& flavour)
    : m_flavour(flavour), m_socket(flavour.newSocket(hostName, tavrix::kServicePort, this)),
      m_hostName(hostName ? hostName : ""), m_version(version ? version : ""), m_path(path ? path : "")
{
}

TavrixHttp::~TavrixHttp()
{
    // The strings are declared after m_socket and so are destroyed before it; cancelling here ends
    // the exchange while they still exist.
    m_socket->Cancel();
}

bool TavrixHttp::SplitUrl(const char* url, std::string* host, std::string* path)
{
    const char* first = url ? std::strchr(url, '/') : nullptr;
    if (!first || first[1] != '/')
        return false;
    const char* hostStart = first + 2;
    const char* third = std::strchr(hostStart, '/');
    *host = third ? std::string(hostStart, third) : std::string(hostStart);
    *path = third ? std::string(third) : std::string();
    return true;
}

bool TavrixHttp::sendByGet(const char* url, const char* query)
{
    return SendGet("TavrixHttp::sendByGet() invalid parameters\n", url, query, true);
}

bool TavrixHttp::sendByGetWithNoVer(const char* url, const char* query)
{
    return SendGet("TavrixHttp::sendByGet() invalid parameters\n", url, query, false);
}

bool TavrixHttp::SendGet(const char* trace, const char* url, const char* query, bool withVersion)
{
    std::string host;
    std::string path;
    if (!query || !SplitUrl(url, &host, &path)) {
        m_flavour.trace(trace);
        return false;
    }
    std::string request = "GET ";
    request.append(url).append("?").append(query);
    if (withVersion)
        request.append("&v=").append(m_version);
    request.append(" HTTP/1.1\r\nHost: ").append(host).append("\r\n\r\n");
    // A GET has no body, so this measures the whole request; 1023 bytes is the longest that
    // passes.
    if (request.size() >= static_cast<size_t>(kRequestTextSize)) {
        m_flavour.trace("TavrixHttp::sendByGet() request of %d bytes is too long\n", static_cast<int>(request.size()));
        return false;
    }
    // The old answer goes only once the new request has passed its checks, so a refused send
    // leaves the previous exchange as it was.
    DropResponse();
    m_request = request;
    m_post.clear();
    // Must be set before Start, since the socket's view of the request depends on it.
    m_sentByPost = false;
    Start();
    return true;
}

bool TavrixHttp::sendByPost(const char* url, const char* body)
{
    std::string host;
    std::string path;
    if (!body || !SplitUrl(url, &host, &path)) {
        m_flavour.trace("TavrixHttp::sendByPost() invalid parameters\n");
        return false;
    }
    // The version is joined to the body before the length is taken, so Content-length covers it
    // too.
    const std::string content = std::string(body) + "&v=" + m_version;
    std::string request = "POST ";
    request.append(url)
        .append(" HTTP/1.1\r\nHost: ")
        .append(host)
        .append("\r\nContent-type: application/x-www-form-urlencoded\r\nContent-length: ")
        .append(std::to_string(content.size()))
        .append("\r\n\r\n");
    // Only the head is held to the limit; the body is not counted.
    if (request.size() >= static_cast<size_t>(kRequestTextSize)) {
        m_flavour.trace("TavrixHttp::sendByPost() header too long\n");
        return false;
    }
    StartPost(request + content);
    return true;
}

bool TavrixHttp::sendVideoByPost(const char* url, const char* query, const char* data, int& length,
                                 const char* filename)
{
    std::string host;
    std::string path;
    if (!query || !filename || length < 0 || (length > 0 && !data) || !SplitUrl(url, &host, &path)) {
        m_flavour.trace("TavrixHttp::sendVideoByPost() invalid parameters\n");
        return false;
    }
    const std::string boundary = kVideoBoundary;
    std::string part = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + filename +
        "\"\r\nContent-Type: video/avi\r\n\r\n";
    // Appended by length rather than as a C string, because video data can contain zero bytes.
    // Null data is accepted only with length 0.
    part.append(data ? data : "", static_cast<size_t>(length));
    // The two dashes after the boundary mark the end of the multipart body; its size is taken only
    // after they are added.
    part.append("\r\n--" + boundary + "--\r\n");
    std::string request = "POST ";
    request.append(url)
        .append("?")
        .append(query)
        .append("&v=")
        .append(m_version)
        .append(" HTTP/1.1\r\nHost: ")
        .append(host)
        .append("\r\nAccept: */*\r\nContent-Type: multipart/form-data; boundary=")
        .append(boundary)
        .append("\r\nContent-length: ")
        .append(std::to_string(part.size()))
        .append("\r\nProxy-Connection: Keep-Alive\r\nPragma: no-cache\r\n\r\n");
    // The total must also fit an int, as GetRequestLength and the length output report it as one.
    if (request.size() >= static_cast<size_t>(kRequestTextSize) || request.size() + part.size() > 0x7fffffffu) {
        m_flavour.trace("TavrixHttp::sendVideoByPost() request too long\n");
        return false;
    }
    StartPost(request + part);
    // The request has been moved into m_post by now, so its size is the head plus the part.
    length = static_cast<int>(m_post.size());
    return true;
}

void TavrixHttp::StartPost(std::string request)
{
    DropResponse();
    m_request.clear();
    m_post = std::move(request);
    m_sentByPost = true;
    Start();
}

void TavrixHttp::Start()
{
    m_socket->Start();
}

void TavrixHttp::UpdateRequest()
{
    m_socket->Run();
}

bool TavrixHttp::IsInProgress() const
{
    return m_socket->IsInProgress();
}

bool TavrixHttp::IsErrorOccurred() const
{
    return m_socket->IsErrorOccurred();
}

void TavrixHttp::Cancel()
{
    // The socket is stopped before the strings it may be working with are cleared.
    m_socket->Cancel();
    if (m_flavour.cancelKeepsAnswer)
        return;
    m_post.clear();
    DropResponse();
}

void TavrixHttp::DropResponse()
{
    // The text, flag and length are reset together; GetResponse relies on the flag alone to tell
    // no answer from an empty one.
    m_response.clear();
    m_hasResponse = false;
    m_responseLength = 0;
}

const char* TavrixHttp::GetRequestData()
{
    return m_sentByPost ? m_post.data() : m_request.data();
}

int TavrixHttp::GetRequestLength()
{
    return static_cast<int>(m_sentByPost ? m_post.size() : m_request.size());
}

void TavrixHttp::SetResponseData(const char* data, int length)
{
    // Copied by length, so zero bytes in the body survive, and GetResponseLen rather than strlen
    // gives its size.
    m_response.assign(data, static_cast<size_t>(length));
    m_hasResponse = true;
    m_responseLength = length;
}

void TavrixHttp::SetResponseLen(int length)
{
    // Changes the reported length only; the stored bytes stay as they are.
    m_responseLength = length;
}
