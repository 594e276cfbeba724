// Feeds what the player service and the files around it may hold to the
// client's readers. The first byte picks the reader; the rest is the input:
//   0 an HTTP response (header fields, header removal, chunked decoding),
//   1 an answer to the video component (tokens, the video id),
//   2 an answer to the configuration request (tokens, key and value pairs),
//   3 a bundle configuration "oconf.bar",
//   4 a configuration cache "serverConfig.sav",
//   5 an answer to an overlay component (the overlay copy's tokens),
//   6 HTTP response pieces to a game-copy socket, 7 to an overlay socket:
//     the second byte's low 6 bits size the pieces, so heads and bodies
//     arrive split anywhere, with or without Content-Length.
#include "IO/FileSystem/FileSystemIPhone.h"
#include "online/HttpResponseText.h"
#include "online/PN_API.h"
#include "online/TavrixHttp.h"
#include "online/TavrixSereverConfig.h"
#include "online/CIPhoneSocket.h"
#include "online/TavrixSocketObserver.h"
#include "online/TavrixYoutube.h"
#include "Online/TavrixFlavour.h"
#include "Online/TavrixWebComponent.h"

#include <cstdint>
#include <cstring>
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

class FuzzOverlayComponent : public orvix::TavrixWebComponent
{
public:
    void Answer(const char* data, int size)
    {
        m_http->SetResponseData(data, size);
        OnUpdateParse();
    }
};

// A connected socket whose peer sends the input in pieces of one size, then
// closes.
class PieceSocket : public CIPhoneSocket
{
public:
    PieceSocket(const TavrixFlavour& flavour, const char* data, int size, int piece)
        : CIPhoneSocket("fuzz", 80, &m_record, flavour, m_cache), m_data(data), m_left(size), m_piece(piece)
    {
    }
    bool GetHostByName(const char*) override { return true; }
    bool HasLookupFailed() const override { return false; }
    int CreateSocket() override { return 1; }
    int GetLastError() override { return 0; }
    int SetNonBlocking() override { return 1; }
    int Connect() override { return 1; }
    int CloseSocket() override { return 1; }
    int Select(XSocketSelectFlag) override { return 1; }
    int Send(const char*, int count) override { return count; }
    int Recv(char* buffer, int size) override
    {
        int count = m_left < m_piece ? m_left : m_piece;
        if (count > size)
            count = size;
        std::memcpy(buffer, m_data, static_cast<size_t>(count));
        m_data += count;
        m_left -= count;
        return count;
    }

private:
    struct Record : TavrixSocketObserver
    {
        const char* GetRequestData() override { return "GET /\r\n\r\n"; }
        int GetRequestLength() override { return 9; }
        void SetResponseData(const char*, int) override { }
        void SetResponseLen(int) override { }
    } m_record;
    TavrixHostCache m_cache;
    const char* m_data;
    int m_left;
    int m_piece;
};

void receivePieces(const TavrixFlavour& flavour, const char* data, int size)
{
    if (size == 0)
        return;
    const int piece = 1 + (static_cast<unsigned char>(data[0]) & 63);
    PieceSocket socket(flavour, data + 1, size - 1, piece);
    socket.Start();
    // Every step takes a piece or ends: bounded by the input.
    for (int step = 0; step < size + 16 && socket.IsInProgress(); ++step)
        socket.Run();
}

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

// The Documents folder while an input runs: one that cannot be made, so no
// cache is ever written. The one before is put back after the input, for the
// other targets of the seed program and the music player's save at exit.
class UnwritableDocuments
{
public:
    UnwritableDocuments() : m_previous(FileSystemIPhone::getDocumentsPath())
    {
        FileSystemIPhone::setDocumentsPath("/proc/tavrix-fuzz/");
    }
    ~UnwritableDocuments() { FileSystemIPhone::setDocumentsPath(m_previous.c_str()); }
    UnwritableDocuments(const UnwritableDocuments&) = delete;
    UnwritableDocuments& operator=(const UnwritableDocuments&) = delete;

private:
    const std::string m_previous;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PN_DEBUG_SET_SINK(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static bool initialised = (LLVMFuzzerInitialize(nullptr, nullptr), true);
    (void)initialised;
    if (size == 0 || size > 1 << 20)
        return 0;
    const UnwritableDocuments documents;
    static FuzzYoutube* youtube = new FuzzYoutube;
    static FuzzConfig* config = new FuzzConfig;
    static FuzzOverlayComponent* overlay = new FuzzOverlayComponent;
    const char* data = reinterpret_cast<const char*>(bytes) + 1;
    const int length = static_cast<int>(size - 1);
    TavrixSereverConfig::ForgetConfiguration();
    switch (bytes[0] % 8) {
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
    case 4:
        config->ReadCache(data, static_cast<size_t>(length));
        break;
    case 5:
        overlay->Answer(data, length);
        break;
    case 6:
        receivePieces(kGameTavrixFlavour, data, length);
        break;
    default:
        receivePieces(orvix::kTavrixFlavour, data, length);
        break;
    }
    return 0;
}
