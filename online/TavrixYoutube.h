#pragma once
// Uploads a recorded ride to the video site through the service:
//   104 asks whether uploads are available;
//   105 sends the video information with the player's video-site account
//       (the password masked with the account name and encoded) and gets
//       back "vid|<video id>|...";
//   106 sends the replay as the multipart part "file" named after the video
//       id: its length as 4 bytes, most significant first, then the replay
//       compressed by zlib at the default level.
// The owner drives the order and sets the user id ("0" before 105, the
// answer's afterwards). Passwords are never traced.

#include "online/TavrixWebComponent.h"

#include <string>
#include <zlib.h>

class TavrixYoutube : public TavrixWebComponent
{
public:
    // A video id is at most this long; a longer one is not kept.
    static constexpr size_t kMaxVideoIdLength = 31;

    TavrixYoutube();

    int sendCheckReplayVideoAvailable();
    // Refuses a null text or an empty account name with -100.
    int sendAddVideoInfo(const char* account, const char* password, const char* title, const char* description,
                         bool flag);
    // Refuses no data, length 0 or no video id with -100; -6 when memory
    // runs out, -7 when the compressor fails otherwise.
    int sendAddVideoData(const char* data, int& length);
    // A form of SendByPost that sends the data as the multipart video part;
    // it never times out.
    virtual int SendVideoByPost(const char* request, const char* data, int& length, const char* filename);
    int OnUpdateSuccess(int functionId) override;

    // The video id of the last 105 answer, or null.
    const char* GetVideoId() const { return m_hasVideoId ? m_videoId.c_str() : nullptr; }

    // The compressor's allocator; null functions restore zlib's own.
    static void SetCompressorAllocator(alloc_func allocate, free_func release);

private:
    void processAddVideoInfo(const char* payload, int length);
    // Compresses the data behind its 4-byte length; a TavrixErrorCode on failure, else 0.
    int Compress(const char* data, int length, std::string* out) const;

    std::string m_videoId;
    bool m_hasVideoId = false;
};
