#pragma once
// The request object of one service component: writes the exact HTTP/1.1
// text of a GET, a GET without version, a form POST or the multipart video
// POST, runs its socket on it, and keeps the answer body the socket delivers.
// One request at a time: a new send replaces the last one and restarts the
// same socket. URLs are absolute ("http://" host "/" path); the request line
// carries the whole URL and the Host line the text between the second and
// third '/'. A request that does not fit its buffer is refused (traced,
// nothing sent, false returned).

#include "online/TavrixFlavour.h"
#include "online/TavrixSocketObserver.h"

#include <memory>
#include <string>
#include <vector>

class TavrixSocket;

class TavrixHttp : public TavrixSocketObserver
{
public:
    // A GET request (request line and Host line) stays below this.
    static constexpr int kRequestTextSize = 1024;
    static constexpr char kVideoBoundary[] = "----VL_HTTP_POST_AVI";

    // The socket comes from the flavour's factory.
    TavrixHttp(const char* hostName, const char* version, const char* path, const TavrixFlavour& flavour);
    ~TavrixHttp() override;
    TavrixHttp(const TavrixHttp&) = delete;
    TavrixHttp& operator=(const TavrixHttp&) = delete;

    // Splits an absolute URL into its host (between the second and third
    // '/') and its path (from the third '/' on); false without two '/'.
    static bool SplitUrl(const char* url, std::string* host, std::string* path);

    // "GET url?query&v=version HTTP/1.1" and the Host line.
    bool sendByGet(const char* url, const char* query);
    // The same without "&v=" and the version.
    bool sendByGetWithNoVer(const char* url, const char* query);
    // A form POST of body "&v=" version.
    bool sendByPost(const char* url, const char* body);
    // The multipart POST of the data as the part "file" with the file name;
    // length is the data's byte count in, the whole request's out.
    bool sendVideoByPost(const char* url, const char* query, const char* data, int& length, const char* filename);

    void Start();
    void UpdateRequest();
    bool IsInProgress() const;
    bool IsErrorOccurred() const;
    bool IsSendByPost() const { return m_sentByPost; }
    // The answer body, or null when none has come.
    const char* GetResponse() const { return m_hasResponse ? m_response.c_str() : nullptr; }
    int GetResponseLen() const { return m_responseLength; }
    const TavrixSocket& GetSocket() const { return *m_socket; }
    // Abandons the exchange; the request and the answer are dropped too
    // unless the flavour keeps the answer until the next send.
    void Cancel();

    const char* GetRequestData() override;
    int GetRequestLength() override;
    void SetResponseData(const char* data, int length) override;
    void SetResponseLen(int length) override;

private:
    bool SendGet(const char* trace, const char* url, const char* query, bool withVersion);
    void StartPost(std::string request);
    void DropResponse();

    const TavrixFlavour& m_flavour;
    std::unique_ptr<TavrixSocket> m_socket;
    std::string m_request;
    std::string m_post;
    bool m_sentByPost = false;
    std::string m_hostName;
    std::string m_version;
    std::string m_path;
    std::string m_response;
    bool m_hasResponse = false;
    int m_responseLength = 0;
};
