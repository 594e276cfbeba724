// Feeds what the player service and the files around it may hold to the
// client's readers. The first byte picks the reader; the rest is the input:
//   0 an HTTP response (header fields, header removal, chunked decoding),
//   1 an answer to the video component (tokens, the video id),
//   2 an answer to the configuration request (tokens, key and value pairs),
//   3 a bundle configuration "oconf.bar",
//   4 a configuration cache "serverConfig.sav".
#include "IO/FileSystem/FileSystemIPhone.h"
#include "online/HttpResponseText.h"
#include "online/PN_API.h"
#include "online/TavrixHttp.h"
#include "online/TavrixSereverConfig.h"
#include "online/TavrixYoutube.h"

#include <cstdint>
#include <string>

namespace {

class FuzzYoutube : public TavrixYoutube
{
public:
    void Answer(const char* data, int size)
    {
        m_http->SetResponseData(data, size);
        OnUpdateParse();
    }
};

class FuzzConfig : public TavrixSereverConfig
{
public:
    void Answer(const char* data, int size)
    {
        m_http->SetResponseData(data, size);
        OnUpdateParse();
    }
};

void readResponse(const char* data, int size)
{
    HttpResponseText response;
    response.Append(data, size);
    response.ParseHttpHeader("Content-Length");
    response.CalculateTotalLength();
    const bool chunked = response.IsChunked();
    response.RemoveHttpHeader();
    response.IsChunkedComplete();
    if (chunked || size % 2 == 0)
        response.ParseChunkedContent();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PN_DEBUG_SET_SINK(nullptr);
    // No cache is ever written: this folder cannot be made.
    FileSystemIPhone::setDocumentsPath("/proc/tavrix-fuzz/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static bool initialised = (LLVMFuzzerInitialize(nullptr, nullptr), true);
    (void)initialised;
    if (size == 0 || size > 1 << 20)
        return 0;
    static FuzzYoutube* youtube = new FuzzYoutube;
    static FuzzConfig* config = new FuzzConfig;
    const char* data = reinterpret_cast<const char*>(bytes) + 1;
    const int length = static_cast<int>(size - 1);
    TavrixSereverConfig::ForgetConfiguration();
    switch (bytes[0] % 5) {
    case 0:
        readResponse(data, length);
        break;
    case 1:
        youtube->Answer(data, length);
        break;
    case 2:
        config->Answer(data, length);
        break;
    case 3:
        config->ReadBundleConfig(data, static_cast<size_t>(length));
        break;
    default:
        config->ReadCache(data, static_cast<size_t>(length));
        break;
    }
    return 0;
}
