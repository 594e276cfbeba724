/*
 * Plays the video site behind a scripted player service: a log-in hands out a video id, and an
 * upload must then name that id. The constructor registers one handler for each request, and both
 * work on a State that the site object shares with them. Unpack takes an upload apart and checks
 * its data, after which Take checks the id and the user. One mutex guards the records, which the
 * handlers write and the accessors copy out.
 */
#include "support/DemoVideoSite.h"

#include "online/TavrixProtocol.h"
#include "support/DemoAccount.h"
#include "support/TavrixRequestDecoder.h"

#include <zlib.h>

#include <mutex>

namespace testsupport {

namespace {

using Script = LoopbackHttpServer::Script;
using Step = LoopbackHttpServer::Step;

// The video-site user id the log-in answers, which the upload then names.
constexpr const char* kVideoUser = "42";
// The delimiter as it stands in the body, leading dashes included; Unpack adds just the two
// closing dashes.
constexpr const char kBoundary[] = "------VL_HTTP_POST_AVI";
// The longest replay the site unpacks.
constexpr unsigned long kLongestReplay = 64ul << 20;

// A success carries its payload after "s", a failure its code after "e": a refused 106 reads
// "f|106|r|e|3".
std::string Answer(int functionId, bool success, const std::string& payload)
{
    return "f|" + std::to_string(functionId) + "|r|" + (success ? "s|" + payload : "e|" + payload);
}

// The value after the key among the request's key and value pairs (which
// follow the function, game and user fields), empty when absent.
std::string ValueOf(const std::vector<std::string>& fields, const std::string& key)
{
    // Indices 0 to 5 hold the three leading pairs. The bound i + 1 keeps a last key without a
    // value from reading past the end, and the first match wins.
    for (size_t i = 6; i + 1 < fields.size(); i += 2)
        if (fields[i] == key)
            return fields[i + 1];
    return "";
}

} // namespace

// Held by shared pointer from the site and from both handlers. The first two fields have no
// initial value; the constructor sets them before it registers a handler.
struct DemoVideoSite::State
{
    int heldUploads;
    int answerAfterMs;
    mutable std::mutex mutex;
    std::vector<Upload> uploads;
    std::vector<std::string> videoIds;
    int refusedLogins = 0;

    Script LogIn(const ScriptedPlayerService::Request& request);
    Script Take(const ScriptedPlayerService::Request& request);
};

Script DemoVideoSite::State::LogIn(const ScriptedPlayerService::Request& request)
{
    const std::string account = ValueOf(request.fields, "gu");
    // The blob is decoded first and then unmasked with the account name that came in the same
    // request. Without an account the comparison below fails on the name.
    const std::string password = Unmask(decodeTavrixBlob(ValueOf(request.fields, "gp")), account);
    std::lock_guard<std::mutex> lock(mutex);
    if (account != kDemoUser || password != kDemoPassword) {
        ++refusedLogins;
        return LoopbackHttpServer::contentLength(
            Answer(TAVRIX_FN_VIDEO_INFO, false, std::to_string(DemoVideoSite::kRefused)));
    }
    // Ids are numbered from the list's length and never removed, so they do not repeat: replay1,
    // then replay2.
    videoIds.push_back("replay" + std::to_string(videoIds.size() + 1));
    return LoopbackHttpServer::contentLength(
        Answer(TAVRIX_FN_VIDEO_INFO, true, "vid|" + videoIds.back() + "|u|" + kVideoUser));
}

Script DemoVideoSite::State::Take(const ScriptedPlayerService::Request& request)
{
    // Done before locking, so unpacking a long replay does not keep the accessors waiting.
    Upload upload = Unpack(request.raw);
    std::lock_guard<std::mutex> lock(mutex);
    bool known = false;
    // The id has to be one that was given out, and both the part's file name and the "vid" field
    // must carry it.
    for (const std::string& id : videoIds)
        known = known || (id == upload.videoId && id == ValueOf(request.fields, "vid"));
    const bool user = request.fields.size() > 5 && request.fields[5] == kVideoUser;
    upload.accepted = upload.accepted && known && user;
    // Recorded before the answer is chosen, so refused and held uploads show up in uploads() too.
    uploads.push_back(upload);
    if (heldUploads > 0) {
        // Refused uploads use up the held count as well: with a count of 1 the first upload is
        // held, whatever its content, and the second is answered.
        --heldUploads;
        return { { Step::Hold, "", 0 } };
    }
    const Script answer = LoopbackHttpServer::contentLength(
        Answer(TAVRIX_FN_VIDEO_DATA, upload.accepted,
               upload.accepted ? "vid|" + upload.videoId : std::to_string(DemoVideoSite::kRefused)));
    // The pause is only a step in the returned script, so the mutex is already released when it
    // runs.
    Script script{ { Step::Pause, "", answerAfterMs } };
    script.insert(script.end(), answer.begin(), answer.end());
    return script;
}

DemoVideoSite::DemoVideoSite(ScriptedPlayerService& service, int heldUploads, int answerAfterMs)
    : m_state(std::make_shared<State>())
{
    m_state->heldUploads = heldUploads;
    m_state->answerAfterMs = answerAfterMs;
    // The handlers capture this copy and not the site object, so the state stays alive for as long
    // as the service keeps them.
    const std::shared_ptr<State> state = m_state;
    service.answerBy(TAVRIX_FN_VIDEO_INFO, [state](const auto& request) { return state->LogIn(request); });
    service.answerBy(TAVRIX_FN_VIDEO_DATA, [state](const auto& request) { return state->Take(request); });
}

std::vector<DemoVideoSite::Upload> DemoVideoSite::uploads() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->uploads;
}

int DemoVideoSite::refusedLogins() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->refusedLogins;
}

// XOR with the repeated account name, which masks and unmasks alike: with "alice", bytes 0 and 5
// both meet the "a". The early return for an empty name avoids a remainder by zero.
std::string DemoVideoSite::Unmask(const std::string& masked, const std::string& account)
{
    if (account.empty())
        return masked;
    std::string plain = masked;
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = char(plain[i] ^ account[i % account.size()]);
    return plain;
}

// Returns an upload that is not accepted, with the fields found so far, as soon as a check fails.
// Acceptance here concerns the data alone.
DemoVideoSite::Upload DemoVideoSite::Unpack(const std::string& request)
{
    Upload upload;
    const size_t body = request.find("\r\n\r\n");
    // The first blank line ends the HTTP head, the second the part's own head; the data starts
    // four bytes after it.
    const size_t partHead = body == std::string::npos ? body : request.find("\r\n\r\n", body + 4);
    // Searched from the back, because the compressed data may happen to contain the same bytes.
    const size_t end = request.rfind("\r\n" + std::string(kBoundary) + "--\r\n");
    const size_t name = request.find("filename=\"", body == std::string::npos ? 0 : body);
    // A missing file name is npos and so greater than partHead. The check on end keeps the data's
    // length below from wrapping round.
    if (partHead == std::string::npos || end == std::string::npos || end < partHead + 4 || name > partHead)
        return upload;
    const size_t nameEnd = request.find('"', name + 10);
    upload.videoId = request.substr(name + 10, nameEnd - name - 10);
    const std::string data = request.substr(partHead + 4, end - partHead - 4);
    upload.partBytes = data.size();
    if (data.size() < 4)
        return upload;
    // The casts to uint8_t keep bytes from 0x80 up from turning negative. The bytes 00 01 86 A0
    // state 100000.
    const uLongf stated = uLongf(uint8_t(data[0])) << 24 | uLongf(uint8_t(data[1])) << 16 |
        uLongf(uint8_t(data[2])) << 8 | uLongf(uint8_t(data[3]));
    // Checked before the buffer is allocated, because the length comes from the request.
    if (stated == 0 || stated > kLongestReplay)
        return upload;
    // One byte more than stated, so a stream that is one byte too long unpacks to stated + 1 and
    // fails the comparison; a longer one makes uncompress fail.
    std::vector<Bytef> replay(stated + 1);
    uLongf unpacked = uLongf(replay.size());
    const int status =
        uncompress(replay.data(), &unpacked, reinterpret_cast<const Bytef*>(data.data() + 4), uLong(data.size() - 4));
    upload.replayBytes = status == Z_OK ? size_t(unpacked) : 0;
    upload.accepted = status == Z_OK && unpacked == stated;
    return upload;
}

} // namespace testsupport
