#pragma once
// The demo's video site, which the player service fronts for the game's own
// client (whether replay videos can be sent at all, 104, is the demo
// account's answer, support/DemoAccount.h): the log-in of the video
// account with the new video's title and description (105: the account, its
// password masked with the account's name, the title, the description), and
// the replay itself (106: a multipart POST whose one part is the replay's
// length, big-endian in four bytes, and its zlib stream, named after the
// video id that 105 gave). The account is kDemoUser with kDemoPassword; the
// site refuses another password, an upload for a video id it did not give
// and one that does not unpack to the length it states. It counts each
// upload's bytes.
// The tool ovq_demo_service serves it, and so do the end-to-end tests of the
// replay upload.

#include "support/ScriptedPlayerService.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class DemoVideoSite
{
public:
    // The failure code of a refused log-in or upload.
    static constexpr int kRefused = 3;

    struct Upload
    {
        std::string videoId;
        size_t partBytes = 0; // the part's data: the length and the zlib stream
        size_t replayBytes = 0; // the replay, unpacked
        bool accepted = false;
    };

    // Answers the two requests on the service. The first `heldUploads`
    // uploads are read whole and never answered, as a site that stopped
    // answering would; each later one is answered `answerAfterMs` after it
    // came in (the service answers nothing else in the meantime).
    DemoVideoSite(ScriptedPlayerService& service, int heldUploads, int answerAfterMs);

    // The uploads so far, in arrival order.
    std::vector<Upload> uploads() const;
    int refusedLogins() const;

    // The bytes of the masked password as the client sends them, unmasked.
    static std::string Unmask(const std::string& masked, const std::string& account);
    // The upload of a whole 106 request (its HTTP head and multipart body).
    static Upload Unpack(const std::string& request);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testsupport
