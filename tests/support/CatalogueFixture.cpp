/*
 * Runs the catalogue window against a scratch bundle, a loopback server and a clock the case
 * controls. The constructor replaces process-wide settings (trace sink, locale, clock, paths,
 * hosts, network status) and writes the sample pack; the destructor closes the catalogue, then
 * puts back the locale and clears the clock and sink. A case calls open() or browse() first, since
 * frames and touches go straight to the catalogue object. framesUntil() then drives frame() until
 * a condition holds.
 */
#include "support/CatalogueFixture.h"

#include "CatalogueService.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "VUV/VUVClock.h"
#include "VUV/VUVData.h"
#include "VUV/VUVTrace.h"
#include "VUV/WhatsNewViewController.h"
#include "platform/views/AlertView.h"
#include "platform/net/Reachability.h"
#include "platform/net/UrlOpener.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Guards s_trace wherever it is appended to, read or cleared.
std::mutex s_traceMutex;
std::string s_trace;

void collect(const std::string& text)
{
    std::lock_guard<std::mutex> lock(s_traceMutex);
    s_trace += text;
}

} // namespace

double CatalogueFixture::s_now = 1000.0;

std::string CatalogueFixture::traced()
{
    std::lock_guard<std::mutex> lock(s_traceMutex);
    // The copy is made before the lock is released, so later traces don't change the caller's
    // text.
    return s_trace;
}

CatalogueFixture::CatalogueFixture() : folder(testsupport::ScratchFolder::Entered)
{
    {
        // The text is static and outlives a fixture, so what an earlier case traced is dropped
        // before the sink is set.
        std::lock_guard<std::mutex> lock(s_traceMutex);
        s_trace.clear();
    }
    vuv::setTraceSink(&collect);
    // Copied before setenv(), which may invalidate the pointer getenv() gave. If the variable was
    // unset, m_locale stays empty and the destructor unsets it again.
    if (const char* locale = std::getenv("LC_ALL"))
        m_locale = locale;
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    s_now = 1000.0;
    // Reads s_now at each call, so a case moves the catalogue's time by assigning to it.
    vuv::VUVClock::setSource([] { return s_now; });
    FileSystemIPhone::setBundlePath(folder.file("app/").c_str());
    FileSystemIPhone::setDocumentsPath(folder.file("docs/").c_str());
    folder.write("docs/dateI", "2009-06-01_12:00:00");
    PackFolder pack(folder.file("app"));
    pack.claim();
    WriteCatalogueSamples(pack);
    WriteCatalogueWindowSamples(pack);
    pack.finish();
    vuv::VUVData::s_catalogueHost = server.baseUrl();
    vuv::VUVData::s_linkHost = server.baseUrl();
    server.setRoute("/empty.txt", testsupport::LoopbackHttpServer::contentLength(""));
    server.setRoute("/redir/", testsupport::LoopbackHttpServer::contentLength(CatalogueStoreLink("GRND")));
    setNetwork(false);
    platform::AlertView::reset();
    platform::UrlOpener::reset();
    window.makeKey();
    window.addSubview(glView);
    glView.setTouchHandler([this](const platform::Touch& t) {
        // The view can be touched before open() has made the catalogue, hence the check.
        if (vuv)
            vuv->handleTouch(VUV::Touch{ int(t.phase), t.previousX, t.previousY, t.x, t.y, t.tapCount });
    });
}

CatalogueFixture::~CatalogueFixture()
{
    // Goes first, so that the catalogue is torn down while the clock, sink and locale it ran under
    // are still in place.
    vuv.reset();
    if (m_locale)
        ::setenv("LC_ALL", m_locale->c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    vuv::VUVClock::setSource(nullptr);
    vuv::setTraceSink(nullptr);
    platform::AlertView::reset();
    platform::UrlOpener::reset();
}

void CatalogueFixture::SetUp()
{
    GlTestContext::SetUp();
}

void CatalogueFixture::setNetwork(bool on)
{
    platform::Reachability::forceStatus(on ? platform::Reachability::ReachableViaWiFi
                                           : platform::Reachability::NotReachable);
}

void CatalogueFixture::serveService()
{
    for (const ServiceFile& file : CatalogueServiceFiles())
        server.setRoute(
            "/" + file.path,
            testsupport::LoopbackHttpServer::contentLength(std::string(file.bytes.begin(), file.bytes.end())));
}

void CatalogueFixture::open(int language)
{
    // On a second call the new catalogue is constructed before the old one is destroyed.
    vuv = std::make_unique<VUV>(VUV::Host{ loop, statusBar, window, glView }, language);
}

bool CatalogueFixture::frame()
{
    loop.runOnce(0.001);
    // Painting is skipped when no render is due, so false means either that or a paint that
    // returned 0.
    return vuv->MustRender() && vuv->PaintVUV() != 0;
}

bool CatalogueFixture::framesUntil(const std::function<bool()>& condition, double limit)
{
    // The limit is in real seconds, not s_now. The condition is tested before the first frame, so
    // one that already holds runs none, and again after each frame before the time is checked.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        frame();
    }
    return true;
}

void CatalogueFixture::browse(int language)
{
    // A failed ASSERT_TRUE below returns from browse() only; the calling case goes on unless it
    // checks for the failure.
    open(language);
    // Loading reads the whole sample bundle under the sanitizers: on a busy
    // machine that takes many seconds of real time.
    ASSERT_TRUE(framesUntil([this] { return vuv->state() == VUV::VUV_STATE_BROWSE; }, 30.0));
    // The first screenshots are read and shown.
    ASSERT_TRUE(framesUntil([this] { return !vuv->shotsLoading() && vuv->shotsIndex() == vuv->GetGameIndex(); }));
    frame();
}

void CatalogueFixture::touch(int phase, float x, float y, float previousX, float previousY, int taps)
{
    // Bypasses the view's handler, so the catalogue must be open.
    vuv->handleTouch(VUV::Touch{ phase, previousX, previousY, x, y, taps });
}

void CatalogueFixture::debugSequence()
{
    // Each '2' touches at (300, 420) and each '1' at (40, 360). Only phase 0 is sent, without the
    // phase 3 that tap() adds.
    for (char zone : std::string("22212221")) {
        const float x = zone == '2' ? 300.0f : 40.0f;
        const float y = zone == '2' ? 420.0f : 360.0f;
        touch(0, x, y, x, y);
    }
}

void CatalogueFixture::tap(float x, float y, int taps)
{
    touch(0, x, y, x, y, taps);
    touch(3, x, y, x, y, taps);
}

vuv::WhatsNewViewController& CatalogueFixture::page(int slot) const
{
    return *vuv->coverPage(slot);
}

vuv::VUVGame* CatalogueFixture::selectedGame() const
{
    // With no games there is no entry to index, so the result is null and callers must allow for
    // it.
    return vuv->GetGameCount() > 0 ? vuv->GetGameList()[vuv->GetGameIndex()] : nullptr;
}
