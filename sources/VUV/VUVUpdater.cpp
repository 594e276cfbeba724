/*
 * Downloads the configuration or one pack at a time over a single socket worker. The main thread
 * fills a Job with copies and starts the worker. The worker receives into m_receiveBuffer, has the
 * answer checked and saved, and posts a closure that drainResults() later runs. Because m_state
 * changes only on the main thread, it needs no lock; the abort flag, which workers read, is
 * atomic. initAndDownloadConfig() has to come before UpdateGame(), since it allocates the buffer
 * and leads to the ready state.
 */
#include "VUV/VUVUpdater.h"

#include "VUV/VUVData.h"
#include "VUV/VUVFiles.h"
#include "VUV/VUVGame.h"
#include "VUV/VUVTrace.h"
#include "platform/net/HttpUrl.h"
#include "platform/net/Reachability.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace vuv {

int32_t VUVUpdater::s_gamesUpdatedInThisSession = 0;

namespace {

const char kConfigTemplate[] = "/getAdvertisedGames140.php?lang=LANG&reg=COUNTRY&game=FROM&version=VERSION&d=DEVICE&"
                               "f=FIRMWARE&udid=UDIDPHONE&LITE=1";
// The nice value of pack downloads, the lowest priority a thread can take,
// so that the game and the catalogue's drawing keep the processor.
constexpr int kPackNice = 19;

// Printable ASCII without blanks: nothing that could end the request line.
bool isPlainUrl(const std::string& url)
{
    // The length test is strict, so 254 characters pass and 255 do not. Bytes from 0x80 up fail
    // whether char is signed (negative, so not above 0x20) or unsigned (not below 0x7f).
    return !url.empty() && url.size() < VUVUpdater::kUrlSize &&
        std::all_of(url.begin(), url.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

std::string hostName(const std::string& server)
{
    platform::HttpUrl url;
    return url.parse(server.c_str()) ? url.host() : std::string();
}

} // namespace

VUVUpdater::VUVUpdater(VUVData& data) : m_data(data), m_idleTimeout(VUVTransfer::kDefaultIdleTimeout) { }

VUVUpdater::~VUVUpdater()
{
    trace(1, "Releasing updater resources\n");
    // The flag must be set before the joins, or they would last as long as the transfers. The
    // joins must end before the members go, because workers still use the receive buffer and the
    // queue.
    m_abortConnection = true;
    for (std::thread* worker : { &m_socketWorker, &m_demoWorker }) {
        if (worker->joinable())
            worker->join();
    }
}

void VUVUpdater::postState(int state)
{
    m_results.post([this, state] { m_state = state; });
}

void VUVUpdater::drainResults()
{
    m_results.drain();
}

VUVTransfer::Request VUVUpdater::transferRequest(const std::string& url) const
{
    VUVTransfer::Request request;
    request.server = VUVData::s_catalogueHost;
    request.url = url;
    request.hostLine = VUVTransfer::authority(VUVData::s_catalogueHost);
    request.idleTimeout = m_idleTimeout;
    // The request points at the updater's own flag, so it must not outlive the updater. The
    // timeout above is a copy: a later setIdleTimeout() affects only later requests.
    request.abort = &m_abortConnection;
    return request;
}

// The configuration ----------------------------------------------------------

std::string VUVUpdater::getCfgUrl()
{
    m_cfgFileName = std::string("VUVCFG_") + VUVData::s_vuvDataLang + "_" + VUVData::s_vuvDataLocale;
    return VUVData::fillLink(VUVData::s_catalogueHost, kConfigTemplate, "");
}

void VUVUpdater::initAndDownloadConfig()
{
    if (m_state == STATE_CONFIG || m_state == STATE_PACK) {
        trace(1, "A download is running already\n");
        return;
    }
    m_state = STATE_STARTING;
    if (!m_receiveBuffer)
        m_receiveBuffer = std::make_unique<uint8_t[]>(kReceiveBufferSize);
    // A cancellation stays set until this line clears it; otherwise the new transfer would stop at
    // once.
    m_abortConnection = false;

    // The network as a whole: Wi-Fi, else asked again, the carrier's network.
    platform::Reachability::setHostName(hostName(VUVData::s_catalogueHost));
    m_wifiAvailable = platform::Reachability::currentReachabilityStatus() == platform::Reachability::ReachableViaWiFi;
    if (m_wifiAvailable) {
        trace(1, "Connectivity found!\n");
    } else {
        m_EDGEAvailable = platform::Reachability::currentReachabilityStatus() ==
            platform::Reachability::ReachableViaCarrierDataNetwork;
        trace(1, m_EDGEAvailable ? "Connectivity found!\n" : "Connectivity not found!\n");
    }

    // The job is built before the network result is acted on, so cfgFileName() is filled even when
    // the call fails below.
    Job job;
    job.config = true;
    // getCfgUrl() must run before the next line, which reads the name it sets: language EN and
    // locale US give VUVCFG_EN_US.
    job.url = getCfgUrl();
    job.fileName = m_cfgFileName;
    if (!m_wifiAvailable && !m_EDGEAvailable) {
        m_state = STATE_FAILED;
        return;
    }
    // Set before the worker starts, because startSocketWorker() may replace it with STATE_FAILED
    // when it refuses the URL.
    m_state = STATE_CONFIG;
    trace(1, "Grabbing config file from:%s\n", job.url.c_str());
    startSocketWorker(std::move(job));
}

// Packs ------------------------------------------------------------------------

void VUVUpdater::UpdateGame(VUVGame* game)
{
    if (m_state != STATE_READY || !game)
        return;
    Job job;
    job.url = game->GetURL();
    job.fileName = game->GetFileName();
    job.md5 = game->GetMD5();
    job.marker = std::string(game->GetCode()) + "_" + VUVData::s_vuvDataLang + "_save";
    job.game = game;
    if (!isSafeDataName(game->GetCode(), 4) || !isSafeDataName(job.fileName.c_str(), VUVGame::kFileNameSize - 1)) {
        trace(1, "Game %s: refused code or pack file name\n", game->GetCode());
        m_state = STATE_FAILED;
        return;
    }
    m_state = STATE_PACK;
    startSocketWorker(std::move(job));
}

// With 20 games and 3 packs since the last rebuild, 12 updated games give 12 + 5 + 3 = 20 and a
// rebuild, while 11 give 19 and none.
bool VUVUpdater::shouldRebuild(const VUVGame& game, int reinitCount, int updatedInSession, int gameCount)
{
    const bool onCoverPage = game.priority(1) != 0 || game.priority(2) != 0 || game.priority(3) != 0;
    return onCoverPage || reinitCount >= 5 || updatedInSession + 5 + reinitCount >= gameCount;
}

// Main thread: the pack is saved.
void VUVUpdater::finishPack(VUVGame* game)
{
    if (game->PackDownloaded())
        ++s_gamesUpdatedInThisSession;
    m_state = STATE_READY;
    m_data.Reinit();
    if (shouldRebuild(*game, m_data.m_reinitCount, s_gamesUpdatedInThisSession, m_data.m_gameCount)) {
        m_data.m_reinitCount = 0;
        VUVData::hooks().requestRebuild();
    }
    m_data.m_updatePhase = -1;
}

// The socket worker ------------------------------------------------------------

void VUVUpdater::startSocketWorker(Job job)
{
    if (!isPlainUrl(job.url)) {
        trace(1, "Refused download URL: %.60s\n", job.url.c_str());
        m_state = STATE_FAILED;
        return;
    }
    job.request = transferRequest(job.url);
    // The previous worker has posted its result and is ending.
    if (m_socketWorker.joinable())
        m_socketWorker.join();
    // Assigning to a thread that is still joinable would terminate the program, hence the join
    // above. The closure owns its job, so nothing depends on the caller's copy.
    m_socketWorker = std::thread([this, job = std::move(job)] { getFile(job); });
}

// Each way out posts one result. Without it the state would stay at 1 or 3 and no further download
// could start.
void VUVUpdater::getFile(const Job& job)
{
    // On Linux a thread id limits the nice value to this thread. It need not be restored, as the
    // thread ends with the job.
    if (!job.config)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kPackNice);
    const VUVTransfer::Result result = VUVTransfer::get(job.request, m_receiveBuffer.get(), kReceiveBufferSize);
    if (result.aborted) {
        trace(1, "Aborting download\n");
        postState(STATE_FAILED);
        return;
    }
    if (!result.complete) {
        postState(STATE_FAILED);
        return;
    }
    trace(1, "Received %d bytes\n", static_cast<int>(result.length));
    // A complete answer may still be an error page, such as a 404, whose body must not be saved as
    // data.
    if (result.status != 200) {
        trace(1, "The server answered %d: nothing is saved\n", result.status);
        postState(STATE_FAILED);
        return;
    }
    if (job.config) {
        if (!saveCfgFile(job.fileName, result.length)) {
            postState(STATE_FAILED);
            return;
        }
        m_results.post([this] {
            m_data.m_configDownloaded = true;
            m_state = STATE_READY;
        });
        return;
    }
    if (!saveDownloadedData(job, result.length)) {
        postState(STATE_FAILED);
        return;
    }
    // Copied out of the job, which dies with the worker's closure, perhaps before the result is
    // drained.
    VUVGame* game = job.game;
    m_results.post([this, game] { finishPack(game); });
}

// Returns without waiting: the state changes only when the worker's result is drained, and a
// transfer that finishes before noticing the flag still succeeds.
void VUVUpdater::CancelConnection()
{
    m_abortConnection = true;
}

} // namespace vuv
