#pragma once
// Brings the catalogue's data up to date in the background: the
// configuration (once per opening), one entry's pack at a time, and an
// entry's demo files, each on a worker thread of its own.
//
// Workers never touch the catalogue: they copy what they need when they
// start, write their files only once the whole answer is good (a
// configuration must read as one, a pack must match its MD5), and post their
// results to a queue that the catalogue drains on the main thread every frame
// (drainResults), in the order the catalogue relies on: a saved
// configuration is flagged before the state says ready; a pack's entry flags
// are set before it, the rebuild request and the settled update phase after.
// The updater owns its threads: destroying it aborts them and joins them, and
// results not yet drained are dropped. A worker sees the abort within a slice
// of its transfer, even inside a host look-up (VUVHostLookup), so destroying
// the updater never waits on the network.
//
// States: -1 failed (final), 0 starting, 1 configuration downloading,
// 2 ready, 3 pack downloading.
//
// VUVUpdater.cpp holds the states, the configuration and pack workers and
// the results queue; VUVUpdater_Demo.cpp the demo worker;
// VUVUpdater_Save.cpp the files written once an answer is whole.

#include "VUV/VUVTransfer.h"
#include "platform/runloop/MainThreadQueue.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vuv {

class VUVData;
class VUVGame;

class VUVUpdater
{
public:
    enum State
    {
        STATE_FAILED = -1,
        STATE_STARTING = 0,
        STATE_CONFIG = 1,
        STATE_READY = 2,
        STATE_PACK = 3
    };

    static constexpr size_t kReceiveBufferSize = 524288;
    // URLs of this length or more are refused.
    static constexpr size_t kUrlSize = 255;

    // Entries whose pack became available through a download since the
    // program started.
    static int32_t s_gamesUpdatedInThisSession;

    // data: the catalogue's data, which must outlive the updater.
    explicit VUVUpdater(VUVData& data);
    ~VUVUpdater();
    VUVUpdater(const VUVUpdater&) = delete;
    VUVUpdater& operator=(const VUVUpdater&) = delete;

    // Tests the network and starts the configuration download (state 1), or
    // fails at once (state -1) when there is no network.
    void initAndDownloadConfig();
    int getState() const { return m_state; }
    bool iswifiAvailable() const { return m_wifiAvailable; }
    bool isEDGEAvailable() const { return m_EDGEAvailable; }
    // Starts the download of the entry's pack; only in state 2.
    void UpdateGame(VUVGame* game);
    // Starts the download of the entry's demo files, whatever the state;
    // refused while one runs.
    void DownloadDemoFiles(VUVGame* game);
    // Asks every running download to stop.
    void CancelConnection();
    // Runs the workers' results on the calling (main) thread.
    void drainResults();

    // The configuration's URL; fills cfgFileName.
    std::string getCfgUrl();
    const std::string& cfgFileName() const { return m_cfgFileName; }
    // Seconds a download may hear nothing before it fails (15 by default).
    void setIdleTimeout(double seconds) { m_idleTimeout = seconds; }

    // Whether a pack that replaced the game's calls for a rebuild now: the
    // game is on a cover page, this is the fifth pack since the last rebuild
    // (reinitCount counts it), or few games are left to update.
    static bool shouldRebuild(const VUVGame& game, int reinitCount, int updatedInSession, int gameCount);
    // The size file's check of a demo's files: the first decimal text of
    // their summed length starts three characters after the first language
    // code ("EN:1234").
    static bool sizeFileMatches(const std::string& sizeFile, const std::string& language, size_t sum);

private:
    // What a socket worker needs, copied on the main thread.
    struct Job
    {
        bool config = false;
        std::string url;
        std::string fileName; // the configuration's or the pack's
        std::string md5; // packs
        std::string marker; // packs: "<code>_<lang>_save"
        VUVGame* game = nullptr; // packs: handed back to the main thread only
        VUVTransfer::Request request;
    };
    struct DemoJob
    {
        VUVGame* game = nullptr; // handed back to the main thread only
        std::string demoCode;
        std::string language;
        // The icon, the title, the description and the size file.
        VUVTransfer::Request requests[4];
    };
    // A demo file's answer: its bytes, or an error (bytes then empty).
    struct Fetched
    {
        bool ok = false;
        std::vector<uint8_t> bytes;
    };

    void startSocketWorker(Job job);
    void getFile(const Job& job);
    bool saveCfgFile(const std::string& name, size_t length);
    bool saveDownloadedData(const Job& job, size_t length);
    void finishPack(VUVGame* game);
    void postState(int state);

    void DownloadDemoFilesThread(const DemoJob& job);
    static Fetched fetchDemoFile(const VUVTransfer::Request& request, size_t capacity);
    void saveDemoFiles(const DemoJob& job, const Fetched& icon, const Fetched& title, const Fetched& description);

    // A request for the URL to the catalogue service, made on the main thread.
    VUVTransfer::Request transferRequest(const std::string& url) const;

    VUVData& m_data;
    int m_state = STATE_STARTING;
    std::string m_cfgFileName;
    bool m_wifiAvailable = false;
    bool m_EDGEAvailable = false;
    bool m_demoRunning = false;
    double m_idleTimeout;
    std::unique_ptr<uint8_t[]> m_receiveBuffer;
    std::atomic<bool> m_abortConnection{ false };
    std::thread m_socketWorker;
    std::thread m_demoWorker;
    platform::MainThreadQueue m_results;
};

} // namespace vuv
