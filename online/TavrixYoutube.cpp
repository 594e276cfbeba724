/*
 * Builds the three requests of a video upload and keeps the video id that links them. The answer
 * to the information request reaches OnUpdateSuccess, which stores the id, and sendAddVideoData
 * refuses to run until there is one. The replay is then compressed in memory and handed with its
 * query to SendVideoByPost, which talks to the HTTP object itself, while the other two requests go
 * through SendRequest. The compressor's allocator is shared by all instances.
 */
#include "online/TavrixYoutube.h"

#include "online/PN_API.h"
#include "online/SSEncDec.h"
#include "online/TavrixHttp.h"
#include "online/TavrixProtocol.h"
#include "online/TavrixRequestText.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Z_NULL in both makes deflateInit use zlib's own allocator.
alloc_func s_allocate = Z_NULL;
free_func s_release = Z_NULL;

// The password masked byte by byte with the account name, repeated from its
// start; the name is not empty.
std::vector<unsigned char> MaskPassword(const char* password, const char* account)
{
    // This is the divisor below, so an empty name would divide by zero; sendAddVideoInfo refuses
    // one first. With the name "xy", the password "abc" becomes a^x, b^y, c^x.
    const size_t nameLength = std::strlen(account);
    std::vector<unsigned char> masked(std::strlen(password));
    for (size_t i = 0; i < masked.size(); ++i)
        masked[i] = static_cast<unsigned char>(password[i] ^ account[i % nameLength]);
    return masked;
}

} // namespace

TavrixYoutube::TavrixYoutube()
{
    LoadConfig();
    CreateRequestObject();
}

void TavrixYoutube::SetCompressorAllocator(alloc_func allocate, free_func release)
{
    // Takes effect at the next Compress; a stream already begun keeps the pair it copied.
    s_allocate = allocate;
    s_release = release;
}

int TavrixYoutube::sendCheckReplayVideoAvailable()
{
    const TavrixRequestText request = NewRequest(TAVRIX_FN_VIDEO_AVAILABLE);
    PN_DEBUG_OUT("TavrixUser::sendAddVideoInfo -> buffer = %s\n", request.Text());
    return SendRequest(request, TAVRIX_FN_VIDEO_AVAILABLE);
}

int TavrixYoutube::sendAddVideoInfo(const char* account, const char* password, const char* title,
                                    const char* description, bool flag)
{
    if (!account || !*account || !password || !title || !description) {
        ReportFailure(TAVRIX_FN_VIDEO_INFO, TAVRIX_ERR_BAD_ARGUMENT);
        return 0;
    }
    const std::vector<unsigned char> masked = MaskPassword(password, account);
    // The length is passed along because a password character equal to its mask character gives a
    // zero byte, which would end a C string early.
    char* encoded = SSEncDec_Encode(masked.data(), static_cast<int>(masked.size()), m_flavour.trailingZeroGroup);
    TavrixRequestText request = NewRequest(TAVRIX_FN_VIDEO_INFO);
    request.Field("gu").Field(account).Field("gp").Field(encoded);
    request.Field("l").Field(title).Field("vc").Field(description);
    request.Field("p").Field(flag ? 1 : 0).Field("pt").Field(1);
    PN_API_FREE(encoded);
    PN_DEBUG_OUT("TavrixUser::sendAddVideoInfo -> account %s, title %s\n", account, title);
    return SendRequest(request, TAVRIX_FN_VIDEO_INFO);
}

// Writes the prefix and the zlib stream into one scratch buffer and assigns out only on success,
// so a failure leaves the caller's string as it was.
int TavrixYoutube::Compress(const char* data, int length, std::string* out) const
{
    // compressBound gives the worst case for this length, so a single deflate call can finish; the
    // 4 extra bytes hold the prefix.
    const uLong bound = compressBound(static_cast<uLong>(length));
    char* buffer = new (std::nothrow) char[bound + 4];
    if (!buffer)
        return TAVRIX_ERR_NO_MEMORY;
    const uint32_t size = static_cast<uint32_t>(length);
    // A length of 70000 is 0x00011170 and is stored as 00 01 11 70.
    buffer[0] = static_cast<char>(size >> 24);
    buffer[1] = static_cast<char>(size >> 16);
    buffer[2] = static_cast<char>(size >> 8);
    buffer[3] = static_cast<char>(size);

    // What compress() does, with the allocator of our choice.
    z_stream stream{};
    stream.zalloc = s_allocate;
    stream.zfree = s_release;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = static_cast<uInt>(length);
    stream.next_out = reinterpret_cast<Bytef*>(buffer + 4);
    stream.avail_out = static_cast<uInt>(bound);
    int status = deflateInit(&stream, Z_DEFAULT_COMPRESSION);
    if (status == Z_OK) {
        const int finished = deflate(&stream, Z_FINISH);
        // Runs whatever deflate returned, or the stream's state would leak. Z_OK from a Z_FINISH
        // call means the output ran out before the end, so it counts as a buffer error.
        const int ended = deflateEnd(&stream);
        status = finished == Z_STREAM_END ? ended : (finished == Z_OK ? Z_BUF_ERROR : finished);
    }
    if (status == Z_OK)
        out->assign(buffer, 4 + stream.total_out);
    delete[] buffer;
    if (status == Z_MEM_ERROR)
        return TAVRIX_ERR_NO_MEMORY;
    return status == Z_OK ? 0 : TAVRIX_ERR_COMPRESSION;
}

int TavrixYoutube::sendAddVideoData(const char* data, int& length)
{
    if (!data || length <= 0 || !m_hasVideoId) {
        ReportFailure(TAVRIX_FN_VIDEO_DATA, TAVRIX_ERR_BAD_ARGUMENT);
        return 0;
    }
    std::string part;
    const int failure = Compress(data, length, &part);
    if (failure != 0) {
        PN_DEBUG_OUT("TavrixUser::sendAddVideoData -> compression failed\n");
        ReportFailure(TAVRIX_FN_VIDEO_DATA, failure);
        return 0;
    }
    TavrixRequestText request = NewRequest(TAVRIX_FN_VIDEO_DATA);
    request.Field("vid").Field(m_videoId.c_str());
    if (!request.IsValid()) {
        ReportFailure(TAVRIX_FN_VIDEO_DATA, TAVRIX_ERR_BAD_ARGUMENT);
        return 0;
    }
    PN_DEBUG_OUT("TavrixUser::sendAddVideoData -> buffer = %s\n", request.Text());
    const std::string videoId = m_videoId;
    // A separate variable, as SendVideoByPost takes the length by reference; the caller's length
    // keeps the uncompressed size.
    int partLength = static_cast<int>(part.size());
    return SendVideoByPost(request.Text(), part.data(), partLength, videoId.c_str());
}

int TavrixYoutube::SendVideoByPost(const char* request, const char* data, int& length, const char* filename)
{
    std::string query;
    int functionId;
    if (!EncodeQuery(request, &query, &functionId))
        return 0;
    // An upload sends 2 KB a frame and may run long: like every POST of
    // this copy, only its owner's Cancel ends it.
    BeginRequest(functionId, true);
    // EncodeQuery supplies the function id, so it has to succeed before the request can be begun
    // or refused under that id.
    PN_DEBUG_OUT("SendByPost buffer length %d\n", static_cast<int>(query.size()));
    if (!m_http || !m_http->sendVideoByPost(m_url.c_str(), query.c_str(), data, length, filename))
        return RefuseUnsent(functionId);
    return 1;
}

int TavrixYoutube::OnUpdateSuccess(int functionId)
{
    // The id is stored before the base class handles the success, so GetVideoId already gives the
    // new one by then.
    if (functionId == TAVRIX_FN_VIDEO_INFO)
        processAddVideoInfo(m_cursor, RemainingAnswerLength());
    return TavrixWebComponent::OnUpdateSuccess(functionId);
}

void TavrixYoutube::processAddVideoInfo(const char* payload, int length)
{
    // Cleared first, so an answer that is empty, malformed or too long leaves no id, not the
    // previous one.
    m_hasVideoId = false;
    if (!payload || length <= 0)
        return;
    // The payload is bounded by its length; the copy gives the parser a terminated string.
    const std::string text(payload, static_cast<size_t>(length));
    char key[8];
    // Holds 32 characters and the terminator, one character more than allowed, so that an overlong
    // id can be told from one of exactly 31.
    char id[kMaxVideoIdLength + 2];
    PN_API_PARSE_DATA(text.c_str(), key, sizeof key, 0, tavrix::kFieldSeparator);
    if (std::strcmp(key, "vid") != 0)
        return;
    PN_API_PARSE_DATA(text.c_str(), id, sizeof id, 1, tavrix::kFieldSeparator);
    if (std::strlen(id) > kMaxVideoIdLength) {
        PN_DEBUG_OUT("TavrixUser: a video id longer than 31 characters is not kept\n");
        return;
    }
    m_videoId = id;
    m_hasVideoId = !m_videoId.empty();
}
