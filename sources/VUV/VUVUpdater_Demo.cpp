// The updater's demo worker: an entry's demo icon, title and description and
// the size file beside them, fetched from the catalogue service. The files
// are kept only when the size file names their summed length after the
// language code; the entry takes them on the main thread.
#include "VUV/VUVUpdater.h"

#include "IO/FileSystem/PlatformFile.h"
#include "VUV/VUVData.h"
#include "VUV/VUVFiles.h"
#include "VUV/VUVGame.h"
#include "VUV/VUVImage.h"
#include "VUV/VUVTrace.h"

namespace vuv {

namespace {

// A size file is a line per language.
constexpr size_t kSizeFileCapacity = 4096;

// Indices shared by DemoJob::requests and the fetched files; the paths array in
// DownloadDemoFiles() must keep the same order.
enum DemoFile
{
    ICON,
    TITLE,
    DESCRIPTION,
    SIZES
};

// A downloaded file into Documents; the failure logged when it cannot be.
void saveDemoFile(const std::string& name, const std::vector<uint8_t>& bytes, const char* failure)
{
    char path[kPathSize];
    if (!GetFileName(name.c_str(), true, path) || !PlatformFile::writeAtomically(path, bytes.data(), bytes.size()))
        trace(1, "%s\n", failure);
}

} // namespace

// In "FR:900", a newline and "EN:1234", the language EN is at 7 and a sum of 1234 at 10, which is
// 7 + 3, so it matches. The npos test on the code matters: npos + 3 wraps to 2, and digits found
// there would pass for a missing language. An empty text, as left by a failed size file, never
// matches.
bool VUVUpdater::sizeFileMatches(const std::string& sizeFile, const std::string& language, size_t sum)
{
    const size_t code = sizeFile.find(language);
    const size_t size = sizeFile.find(std::to_string(sum));
    return !language.empty() && code != std::string::npos && size != std::string::npos && size == code + 3;
}

void VUVUpdater::DownloadDemoFiles(VUVGame* game)
{
    if (!game || m_demoRunning) {
        trace(1, "A demo download is running already\n");
        return;
    }
    DemoJob job;
    job.game = game;
    job.demoCode = game->GetDemoCode();
    job.language = VUVData::s_vuvDataLang;
    if (!isSafeDataName(job.demoCode.c_str(), 4) || !isSafeDataName(job.language.c_str(), 2)) {
        trace(1, "Refused demo code %s\n", job.demoCode.c_str());
        // No worker will start to clear this flag, so it is cleared here.
        m_data.m_demoDownloading = false;
        return;
    }
    const std::string base = VUVData::s_catalogueHost + "/VUVPackages/" + job.demoCode;
    const std::string paths[] = { "_icon.png", "_gametitle_" + job.language + ".txt",
                                  "_gamedescription_" + job.language + ".txt", ".fsz" };
    for (int i = 0; i < 4; ++i)
        job.requests[i] = transferRequest(base + paths[i]);
    if (m_demoWorker.joinable())
        m_demoWorker.join();
    // Read and written on the main thread only. It is cleared by the worker's last posted result,
    // so once a new download gets this far, the join above waits only for a thread that is about
    // to end.
    m_demoRunning = true;
    m_demoWorker = std::thread([this, job = std::move(job)] { DownloadDemoFilesThread(job); });
}

// Uses a buffer of its own, not m_receiveBuffer, because a socket worker may be filling that one
// at the same time. The vector is sized to the capacity for the transfer, then cut to what
// arrived, or to nothing on failure.
VUVUpdater::Fetched VUVUpdater::fetchDemoFile(const VUVTransfer::Request& request, size_t capacity)
{
    Fetched fetched;
    fetched.bytes.resize(capacity);
    const VUVTransfer::Result result = VUVTransfer::get(request, fetched.bytes.data(), capacity);
    fetched.ok = result.complete && result.status == 200;
    fetched.bytes.resize(fetched.ok ? result.length : 0);
    return fetched;
}

void VUVUpdater::DownloadDemoFilesThread(const DemoJob& job)
{
    Fetched files[4];
    for (int i = 0; i < 4; ++i)
        files[i] = fetchDemoFile(job.requests[i], i == SIZES ? kSizeFileCapacity : kReceiveBufferSize);
    const std::string sizeText(files[SIZES].bytes.begin(), files[SIZES].bytes.end());
    trace(1, "%s\n", sizeText.c_str());
    // A failed file counts as 0 bytes. With an icon of 1000, a title of 20 and a description of
    // 180 the sum is 1200; if the title fails it is 1180, which "EN:1200" does not match, and no
    // file is saved.
    const size_t sum = files[ICON].bytes.size() + files[TITLE].bytes.size() + files[DESCRIPTION].bytes.size();
    if (sizeFileMatches(sizeText, job.language, sum)) {
        trace(1, "Data icon, title and description are OK\n");
        saveDemoFiles(job, files[ICON], files[TITLE], files[DESCRIPTION]);
    } else if (sizeText.find(job.language) != std::string::npos &&
               sizeText.find(std::to_string(sum)) != std::string::npos) {
        trace(1, "Bad checksum: icon, title or description download error\n");
    }
    // Posted whatever the outcome, or later demo downloads would be refused for good. It comes
    // after saveDemoFiles() has posted the entry's new contents.
    m_results.post([this] {
        m_demoRunning = false;
        m_data.m_demoDownloading = false;
    });
}

void VUVUpdater::saveDemoFiles(const DemoJob& job, const Fetched& icon, const Fetched& title,
                               const Fetched& description)
{
    const std::string& code = job.demoCode;
    const std::string& lang = job.language;
    // A failed icon keeps the old file, which is read again.
    if (!icon.ok)
        trace(1, "Update demo Icon failed download!\n");
    else
        saveDemoFile(code + "_icon.png", icon.bytes, "Update demo Icon failed save!");
    // The files are read back here on the worker, so the main thread only has to hand the results
    // to the entry.
    VUVImageRef iconImage = loadDemoIcon(code.c_str());

    std::string titleText;
    if (!title.ok) {
        trace(1, "Update demo title failed download!\n");
    } else {
        saveDemoFile(code + "_gametitle_" + lang + ".txt", title.bytes, "Update demo title failed save!");
        loadDemoTitle(code.c_str(), lang.c_str(), titleText);
    }

    std::string descriptionText;
    if (!description.ok) {
        trace(1, "Update demo description failed download!\n");
    } else {
        saveDemoFile(code + "_gamedescription_" + lang + ".txt", description.bytes,
                     "Update demo description failed save!");
        loadDemoDescription(code.c_str(), lang.c_str(), descriptionText);
    }

    VUVGame* game = job.game;
    const bool titled = title.ok, described = description.ok;
    // Everything is captured by value, since the job and the fetched files are gone once the
    // worker ends. The entry is touched only when this runs, so it must still exist at that
    // moment.
    m_results.post([game, iconImage, titled, titleText, described, descriptionText] {
        game->SetDemoIcon(iconImage);
        if (titled)
            game->SetDemoTitle(titleText);
        if (described)
            game->SetDemoDescription(descriptionText);
        // The description alone decides the state; a failed icon or title does not hold back
        // DEMO_PRESENT.
        game->m_demoState = described ? VUVGame::DEMO_PRESENT : VUVGame::DEMO_DOWNLOADING;
    });
}

} // namespace vuv
