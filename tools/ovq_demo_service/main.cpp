// ovq_demo_service BUNDLE [UPLOAD_MS [HELD_UPLOADS]]: the demo player
// service. It serves the canned account of support/DemoAccount.h and the
// video site of support/DemoVideoSite.h (the first HELD_UPLOADS uploads, none
// by default, taken whole and never answered; each other one answered
// UPLOAD_MS milliseconds after it came in, 3000 by default) on 127.0.0.1 at a
// free port, writes the matching "oconf.bar" into the bundle folder BUNDLE
// (the folder holding "_packMac"), prints "port N", then one line per request
// it answers ("request 15") and per upload it took ("upload replay1: 5123
// bytes, a replay of 40960 bytes"), until SIGINT or SIGTERM. The game reaches
// it with --service-port N; scripts/overlay-demo.sh runs it beside a chat
// server, and scripts/replay-demo.sh alone.

#include "support/DemoAccount.h"
#include "support/DemoVideoSite.h"
#include "support/ScriptedPlayerService.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// SIGINT and SIGTERM, blocked in every thread so that the main loop takes them.
sigset_t StopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// Prints the function ids of the requests from `first` on; the next first.
size_t PrintRequests(const testsupport::ScriptedPlayerService& service, size_t first)
{
    const auto requests = service.requests();
    for (size_t i = first; i < requests.size(); ++i)
        std::printf("request %s\n", requests[i].fields.size() > 1 ? requests[i].fields[1].c_str() : "(undecoded)");
    std::fflush(stdout);
    return requests.size();
}

// Prints the uploads from `first` on; the next first.
size_t PrintUploads(const testsupport::DemoVideoSite& site, size_t first)
{
    const auto uploads = site.uploads();
    for (size_t i = first; i < uploads.size(); ++i) {
        const auto& upload = uploads[i];
        if (upload.accepted)
            std::printf("upload %s: %zu bytes, a replay of %zu bytes\n", upload.videoId.c_str(), upload.partBytes,
                        upload.replayBytes);
        else
            std::printf("upload %s: %zu bytes, refused\n", upload.videoId.c_str(), upload.partBytes);
    }
    std::fflush(stdout);
    return uploads.size();
}

// The argument as a whole decimal number from 0 to `most`; false for
// anything else.
bool ParseCount(const char* text, long most, long& value)
{
    // An overflow reads as LONG_MAX or LONG_MIN, out of bounds too.
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 0 || parsed > most)
        return false;
    value = parsed;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    long uploadMs = 3000;
    long heldUploads = 0;
    if (argc < 2 || argc > 4 || argv[1][0] == '\0' || (argc > 2 && !ParseCount(argv[2], 600000, uploadMs)) ||
        (argc > 3 && !ParseCount(argv[3], 1000, heldUploads))) {
        std::fprintf(stderr, "usage: ovq_demo_service BUNDLE [UPLOAD_MS [HELD_UPLOADS]] (writes BUNDLE/oconf.bar)\n");
        return 2;
    }
    const sigset_t signals = StopSignals();
    testsupport::ScriptedPlayerService service;
    if (!service.isListening()) {
        std::fprintf(stderr, "ovq_demo_service: cannot listen on 127.0.0.1\n");
        return 1;
    }
    if (!testsupport::WriteLocalServiceConfiguration(argv[1])) {
        std::fprintf(stderr, "ovq_demo_service: cannot write %s/oconf.bar\n", argv[1]);
        return 1;
    }
    testsupport::ServeDemoAccount(service);
    const testsupport::DemoVideoSite site(service, int(heldUploads), int(uploadMs));
    std::printf("port %d\n", service.port());
    std::fflush(stdout);

    const timespec tick{ 0, 100 * 1000 * 1000 };
    size_t printed = 0, uploads = 0;
    while (sigtimedwait(&signals, nullptr, &tick) < 0) {
        printed = PrintRequests(service, printed);
        uploads = PrintUploads(site, uploads);
    }
    PrintRequests(service, printed);
    PrintUploads(site, uploads);
    return 0;
}
