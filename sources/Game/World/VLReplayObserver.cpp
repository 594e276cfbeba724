/*
 * Hands a recorded replay to the video component in two requests, first the account and title,
 * then the bytes of the file, and keeps the outcome in fields that the caller polls. Init has to
 * run first, since Login and Send without the component end at once with an error. update drives
 * the component, and its answers arrive through the request callbacks. The user id found in the
 * first answer is set on the component for the upload that follows.
 */
#include "Game/World/VLReplayObserver.h"

#include "Core/Application.h"
#include "Game/Replay/ReplayManager.h"
#include "IO/DataStream/Stream.h"
#include "online/PN_API.h"
#include "online/TavrixClock.h"
#include "online/TavrixProtocol.h"
#include "online/TavrixYoutube.h"
#include "Utils/CopyBounded.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr char kDescription[] = "Grindova";
constexpr char kAnonymousUser[] = "0";

} // namespace

VLReplayObserver::VLReplayObserver(ReplayManager* replays) : m_replays(replays) { }

VLReplayObserver::~VLReplayObserver() = default;

void VLReplayObserver::Init()
{
    if (m_initialised)
        return;
    m_youtube = std::make_unique<TavrixYoutube>();
    m_youtube->RegisterObserver(this);
    m_initialised = true;
}

void VLReplayObserver::update(double)
{
    if (!m_initialised)
        return;
    m_youtube->Update();
    // The flag is set before the question goes out, so it is asked once per object whatever the
    // answer is.
    if (!m_availabilityAsked) {
        m_availabilityAsked = true;
        m_youtube->SetUID(kAnonymousUser);
        m_youtube->sendCheckReplayVideoAvailable();
    }
}

void VLReplayObserver::FormatTitle(std::time_t when, char (&title)[TITLE_SIZE])
{
    std::tm local = {};
    localtime_r(&when, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. A four-digit year makes 28
    // characters plus the terminator, which fits the 50 of the buffer.
    std::snprintf(title, sizeof title, "Grindova %04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

// The old outcome is cleared first, so a poller cannot take the result of an earlier request for
// this one. The done flag rises later, in OnRequestSuccess, when the answer holds a user id.
void VLReplayObserver::Login()
{
    m_error = ERROR_NONE;
    m_done = false;
    if (!m_youtube) {
        m_error = ERROR_NOT_POSSIBLE;
        return;
    }
    char title[TITLE_SIZE];
    FormatTitle(TavrixClock::WallNow(), title);
    char user[ACCOUNT_SIZE] = {};
    char password[ACCOUNT_SIZE] = {};
    Application& application = Application::GetInstance();
    application.GetYouTubeUser(user, sizeof user);
    application.GetYouTubePassword(password, sizeof password);
    m_youtube->SetUID(kAnonymousUser);
    m_youtube->sendAddVideoInfo(user, password, title, kDescription, true);
    std::memset(password, 0, sizeof password);
}

void VLReplayObserver::Send()
{
    m_done = false;
    m_error = ERROR_NONE;
    m_progress = 0;
    // A replay the disk did not take whole is not sent as if it were.
    Stream* file = m_replays && m_replays->IsKeptWhole() ? m_replays->GetReplayFile() : nullptr;
    if (!m_youtube || !file) {
        m_error = ERROR_NOT_POSSIBLE;
        return;
    }
    // The position at the end of the file gives its size; the second seek goes back so that the
    // read starts at the first byte.
    file->Seek(0, Stream::SEEK_FROM_END);
    const int size = file->Tell();
    file->Seek(0, Stream::SEEK_FROM_START);
    // An empty file allocates nothing and a failed allocation gives null instead of throwing, so
    // both end in the same error as a short read.
    std::unique_ptr<char[]> data(size > 0 ? new (std::nothrow) char[size] : nullptr);
    if (!data || file->Read(data.get(), size) != size) {
        m_error = ERROR_NOT_POSSIBLE;
        return;
    }
    int length = size;
    m_youtube->sendAddVideoData(data.get(), length);
}

void VLReplayObserver::Cancel()
{
    // m_done starts out true, so a cancel before the first Login or Send also does nothing.
    if (m_done)
        return;
    if (m_youtube)
        m_youtube->Cancel();
    else
        m_error = ERROR_NOT_POSSIBLE;
}

// Reads the answer as alternating keys and values and stops at the first key "u". Writing the
// separator as a space, "a 1 u 25" gives the pair a and 1, which is passed over, then u and 25,
// and 25 becomes the user id.
bool VLReplayObserver::TakeUserId(const char* payload, int length)
{
    // A negative length is treated as an empty answer, which gives one empty key and so false.
    const char* const end = payload + std::max(length, 0);
    const char* token = payload;
    // The next token, cut to its buffer; the walk never passes the answer's end.
    auto next = [&](auto& out) {
        const char* stop = std::find(token, end, tavrix::kFieldSeparator);
        CopyBounded(out, std::string_view(token, static_cast<size_t>(stop - token)));
        // Null means that the last token has been taken. A separator at the very end still leaves
        // one empty token to read.
        token = stop == end ? nullptr : stop + 1;
    };
    char key[KEY_SIZE];
    char value[VALUE_SIZE];
    while (token) {
        next(key);
        // A key that ends the answer has no value, and next must not run again on a null token.
        if (!token)
            break;
        next(value);
        if (std::strcmp(key, "u") == 0) {
            m_youtube->SetUID(value);
            return true;
        }
    }
    return false;
}

void VLReplayObserver::OnRequestSuccess(int functionId, const char* payload, int length)
{
    PN_DEBUG_OUT("==== VLReplayObserver::OnRequestSuccess function id=%d ====\n", functionId);
    m_error = ERROR_NONE;
    switch (functionId) {
    case TAVRIX_FN_VIDEO_INFO:
        m_progress = 0;
        // Without a user id m_done stays as it was, so a poller has to watch the error as well as
        // the done flag.
        if (TakeUserId(payload, length))
            m_done = true;
        else
            m_error = ERROR_FAILURE;
        break;
    case TAVRIX_FN_VIDEO_DATA:
        m_progress = 100;
        m_done = true;
        break;
    // The reply to the question asked in update leaves m_done alone, and its content is not stored
    // here.
    case TAVRIX_FN_VIDEO_AVAILABLE:
        m_progress = 0;
        break;
    default:
        break;
    }
}

void VLReplayObserver::OnRequestTimeout(int functionId)
{
    PN_DEBUG_OUT("==== VLReplayObserver::OnRequestTimeout function id=%d ====\n", functionId);
    m_error = ERROR_TIMEOUT;
}

void VLReplayObserver::OnRequestFailure(int functionId, int code)
{
    PN_DEBUG_OUT("==== VLReplayObserver::OnRequestFailure function id=%d code=%d ====\n", functionId, code);
    m_error = ERROR_FAILURE;
}

void VLReplayObserver::OnNetworkError()
{
    PN_DEBUG_OUT("==== VLReplayObserver::OnNetworkError ====\n");
    m_error = ERROR_NETWORK;
}
