/*
 * Finds a catalogue game's pack, reads its contents and builds its links. The codes, file name and
 * MD5 are set first; CheckForStatus then sets the availability flags and the pack index on which
 * LoadRes and the screenshot calls depend. A pack is read front to back as cover, icon, name,
 * title, description and screenshot, so a reader must pass over what it does not want. packPlace
 * and the static readScreenshot keep the file work apart from the entry, which lets another thread
 * do it.
 */
#include "VUV/VUVGame.h"

#include "Core/Logs.h"
#include "Utils/CopyBounded.h"
#include "VUV/VUVData.h"
#include "VUV/VUVFiles.h"
#include "VUV/VUVPackIndex.h"
#include "VUV/VUVRecords.h"
#include "VUV/VUVTrace.h"

#include <cassert>
#include <cstring>

namespace vuv {

namespace {

const char kBuyTemplate[] = "/redir/?from=FROM&op=IPHO&pp=1&game=GAME&ver=VERSION&lg=LANG&country=COUNTRY&d=DEVICE&"
                            "f=FIRMWARE&udid=UDIDPHONE";
const char kVideoTemplate[] = "/redir/?from=FROM&op=IPHO&pp=1&t=video&game=GAME&ver=VERSION&lg=LANG&country=COUNTRY&"
                              "d=DEVICE&f=FIRMWARE&udid=UDIDPHONE";
// Catalogue texts shown when a link cannot be opened.
constexpr int kBuyLinkFailText = 11;
constexpr int kVideoLinkFailText = 12;
const char kNoDemo[] = "XXXX";

// The pack names of a game: "<code>_<lang>_<country>.VUV", then "<code>_<lang>.VUV".
std::string packName(const char* code, bool withCountry)
{
    std::string name = std::string(code) + "_" + VUVData::s_vuvDataLang;
    if (withCountry)
        name += std::string("_") + VUVData::s_vuvDataLocale;
    return name + ".VUV";
}

// The pack index entry of a game's pack in either form, or null.
const VUVPackIndex::Entry* findPack(const char* code, std::string& name)
{
    // The form with the country wins when the index holds both. When neither is found, name is
    // left as the short form, which CheckForStatus then takes as the file name.
    for (bool withCountry : { true, false }) {
        name = packName(code, withCountry);
        if (const VUVPackIndex::Entry* entry = VUVPackIndex::find(name.c_str()))
            return entry;
    }
    return nullptr;
}

std::FILE* openTexturesAt(int32_t offset)
{
    std::FILE* file = openFile("textures");
    // Packs lie one after another inside "textures", so the position must be at the wanted pack's
    // first record. A failed seek closes the file and counts as not opened.
    if (file && std::fseek(file, offset, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

} // namespace

VUVGame::VUVGame() = default;

VUVGame::~VUVGame()
{
    if (m_code[0])
        trace(64, "Releasing %s\n", m_code);
}

const VUVImageRef& VUVGame::GetScreenshot(int slot) const
{
    (void)slot;
    return m_screenshot[0];
}

void VUVGame::SetCode(const char* code)
{
    CopyBounded(m_code, code);
}

void VUVGame::SetDemoCode(const char* code)
{
    CopyBounded(m_demoCode, code);
}

void VUVGame::SetMD5(const char* md5)
{
    CopyBounded(m_md5, md5);
}

void VUVGame::SetFileName(const char* name)
{
    CopyBounded(m_fileName, name);
}

void VUVGame::SetURL(const char* url)
{
    CopyBounded(m_url, url);
}

void VUVGame::SetPriority(int value, int index)
{
    assert(index >= 0 && index < kPriorityCount);
    // Where asserts are compiled out, a bad index is dropped instead of writing outside the array.
    if (index >= 0 && index < kPriorityCount)
        m_priority[index] = value;
}

int VUVGame::GetPriority(int index) const
{
    assert(index >= 0 && index < kPriorityCount);
    return m_packAvailable && index >= 0 && index < kPriorityCount ? m_priority[index] : 0;
}

bool VUVGame::hasDemo() const
{
    // A demo code that was never set is empty, differs from the marker and so counts as a demo
    // here; hasDemoAndFilesSlow still refuses it, because isSafeDataName takes no empty name.
    return std::strcmp(m_demoCode, kNoDemo) != 0;
}

bool VUVGame::hasDemoAndFilesSlow() const
{
    if (!hasDemo() || !isSafeDataName(m_demoCode, 4))
        return false;
    const std::string code = m_demoCode;
    const std::string lang = VUVData::s_vuvDataLang;
    for (const std::string& name :
         { code + "_icon.png", code + "_gametitle_" + lang + ".txt", code + "_gamedescription_" + lang + ".txt" }) {
        if (!fileExists(name.c_str()))
            return false;
    }
    return true;
}

bool VUVGame::IsLandscape(int slot) const
{
    if (slot < 0 || slot >= kShotSlots || !m_screenshot[slot])
        return false;
    return m_screenshot[slot]->width() > m_screenshot[slot]->height();
}

// The pack -------------------------------------------------------------------

void VUVGame::lookUpPackIndex(const char* name)
{
    const VUVPackIndex::Entry* entry = VUVPackIndex::find(name);
    // find's result points into s_packs, so the difference is a position: the third entry gives 2.
    // -1 stands for no such pack.
    m_packIndex = entry ? int32_t(entry - VUVPackIndex::s_packs.data()) : -1;
    m_packAvailable = entry != nullptr;
}

void VUVGame::CheckForStatus()
{
    // Both texts become parts of paths, so they are filtered before any file is looked for. An
    // empty file name is let through; a set one may have at most 15 characters.
    if (!isSafeDataName(m_code, 4) || (m_fileName[0] && !isSafeDataName(m_fileName, kFileNameSize - 1))) {
        trace(16, "Game %s is not available: refused code or file name\n", m_code);
        m_packIndex = -1;
        m_packAvailable = m_packCurrent = false;
        return;
    }
    if (!m_fileName[0]) {
        std::string name;
        // The returned entry is not needed, only the name left behind. With code ABCD, language EN
        // and country US the long form is ABCD_EN_US.VUV, 14 characters, which fits m_fileName
        // with its terminator.
        findPack(m_code, name);
        SetFileName(name.c_str());
        lookUpPackIndex(m_fileName);
        // With no file configured, the bundle's pack counts as current without an MD5 comparison.
        m_packCurrent = m_packAvailable;
        if (m_packAvailable)
            trace(16, "Game %s is available at original files at index %d\n", m_code, m_packIndex);
        else
            trace(16,
                  "Game %s is not available at original files, but original config was loaded... This "
                  "shouldn't ever happen report please!\n",
                  m_code);
    } else if (!fileExists(m_fileName)) {
        trace(16, "Game %s is not available at it's own file... Checking original files\n", m_code);
        lookUpPackIndex(m_fileName);
        // The configuration names a separate file, so a bundled pack of the same name can be used
        // but does not count as current.
        m_packCurrent = false;
        if (m_packAvailable)
            trace(16, "Game %s is available at original files at index %d\n", m_code, m_packIndex);
        else
            trace(16, "Game %s is not available\n", m_code);
    } else {
        // A file whose MD5 differs stays available and is merely marked as not current. The index
        // of -1 sends packPlace to m_fileName instead of "textures".
        m_packAvailable = true;
        m_packIndex = -1;
        m_packCurrent = MD5Matches(m_fileName, m_md5);
        trace(16,
              m_packCurrent ? "Game %s is available at it's own file and updated\n"
                            : "Game %s is available at it's own file but not updated\n",
              m_code);
    }
}

bool VUVGame::PackDownloaded()
{
    const bool wasMissing = !m_packAvailable;
    m_packAvailable = m_packCurrent = true;
    // LoadRes returns at once while this is set, so clearing it makes the next call read the new
    // file.
    m_resLoaded = false;
    // The pack is now the file in Documents, not the bundle's copy.
    m_packIndex = -1;
    return wasMissing;
}

VUVGame::PackPlace VUVGame::packPlace() const
{
    PackPlace place;
    place.available = m_packAvailable;
    // A negative index means the game's own file and leaves offset at -1. An index at or past
    // s_packCount yields an unavailable place, so s_packs is not read out of range.
    if (m_packIndex < 0)
        place.fileName = m_fileName;
    else if (m_packIndex < VUVPackIndex::s_packCount)
        place.offset = VUVPackIndex::s_packs[size_t(m_packIndex)].offset;
    else
        place.available = false;
    return place;
}

VUVGame::FilePtr VUVGame::openPack(const PackPlace& place)
{
    if (!place.available)
        return FilePtr(nullptr, std::fclose);
    if (place.offset < 0)
        return FilePtr(openFile(place.fileName.c_str()), std::fclose);
    return FilePtr(openTexturesAt(place.offset), std::fclose);
}

void VUVGame::unavailable(const char* why)
{
    trace(1, "Game %s: %s; it is left off the lists\n", m_code, why);
    // m_packIndex is left alone; the cleared m_packAvailable is what makes GetPriority answer 0
    // and LoadRes return early.
    m_packAvailable = m_packCurrent = false;
}

bool VUVGame::onCoverPage() const
{
    return m_priority[1] != 0 || m_priority[2] != 0 || m_priority[3] != 0;
}

void VUVGame::LoadRes()
{
    if (!m_packAvailable || m_resLoaded)
        return;
    const FilePtr pack = openPack(packPlace());
    if (!pack) {
        unavailable("the pack does not open");
        return;
    }
    // Earlier resources go only once the pack is open, so a pack that does not open leaves them in
    // place. Dropping them before the read also avoids holding old and new pictures together.
    m_splash.reset();
    m_icon.reset();
    m_demoIcon.reset();
    m_name.clear();
    m_title.clear();
    m_description.clear();
    if (const char* part = readResources(pack.get())) {
        m_splash.reset();
        m_icon.reset();
        // This must be taken before unavailable() clears m_packCurrent. wantsPack() uses it to
        // rule out fetching the same bytes again, while an outdated pack that fails may still be
        // replaced.
        m_currentPackUnreadable = m_packCurrent;
        // packPlace() returns a temporary that lives to the end of this statement, which is long
        // enough for the name that file() points to.
        Logs::errorf("\"%s\" is damaged: %s cannot be read; %s is left off the lists", packPlace().file(), part,
                     m_code);
        unavailable(m_packCurrent ? "its current pack cannot be read and is not fetched again"
                                  : "the pack cannot be read");
        return;
    }
    m_resLoaded = true;
    trace(16, "Game %s was succesfully loaded!\n", m_code);
    loadDemo();
}

const char* VUVGame::readResources(std::FILE* pack)
{
    assert(VUVData::s_instance && "entries load while the catalogue's data lives");
    VUVScratchBuffer& buffer = VUVData::s_instance->dataBuffer();
    const char* const cover = "its cover";
    if (!onCoverPage()) {
        trace(16, "Skipping splash for %s\n", m_code);
        // Even an unwanted cover has to be passed over, or the icon would be read from the cover's
        // bytes.
        if (!skipTexture(pack))
            return cover;
    } else {
        trace(16, "Loading splash for %s\n", m_code);
        // The lease ends with this block, before loadImage is given the same buffer for the icon.
        const VUVScratchBuffer::Lease lease = buffer.lease();
        int length = 0;
        if (!lease.data() || !readImageRecord(pack, lease.data(), lease.size(), &length))
            return cover;
        m_splash =
            std::make_unique<VUVTexture>(lease.data(), length, false, VUVTexture::FORMAT_RGBA8888, packPlace().file());
        if (m_splash->name() == 0)
            return cover;
    }
    m_icon = loadImage(pack, buffer, packPlace().file());
    if (!m_icon)
        return "its icon";
    // The && chain keeps the order of the records in the pack and stops at the first one that
    // fails.
    const bool texts =
        readTextRecord(pack, m_name) && readTextRecord(pack, m_title) && readTextRecord(pack, m_description);
    return texts ? nullptr : "its texts";
}

void VUVGame::loadDemo()
{
    if (!hasDemoAndFilesSlow()) {
        m_demoState = DEMO_MISSING;
        return;
    }
    m_demoIcon = vuv::loadDemoIcon(m_demoCode);
    loadDemoTitle(m_demoCode, VUVData::s_vuvDataLang, m_demoTitle);
    loadDemoDescription(m_demoCode, VUVData::s_vuvDataLang, m_demoDescription);
    m_demoState = DEMO_PRESENT;
}

void VUVGame::LoadScreenshots(VUVScratchBuffer& buffer)
{
    if (!m_packAvailable || m_shotsLoaded)
        return;
    const VUVImageRef shot = readScreenshot(packPlace(), buffer);
    if (!shot) {
        // m_shotsLoaded stays false here, so a later call tries the pack again.
        trace(1, "Game %s: no screenshot in its pack\n", m_code);
        return;
    }
    SetScreenshots(shot);
}

VUVImageRef VUVGame::readScreenshot(const PackPlace& place, VUVScratchBuffer& buffer)
{
    const FilePtr pack = openPack(place);
    if (!pack)
        return nullptr;
    std::string skipped;
    // The screenshot is the last of the records read, so cover, icon and the three texts must be
    // passed first.
    const bool ok = skipTexture(pack.get()) && skipTexture(pack.get()) && readTextRecord(pack.get(), skipped) &&
        readTextRecord(pack.get(), skipped) && readTextRecord(pack.get(), skipped);
    VUVImageRef shot = ok ? loadImage(pack.get(), buffer, place.file()) : nullptr;
    if (!shot)
        Logs::errorf("\"%s\" is damaged: its screenshot cannot be read; none is shown", place.file());
    return shot;
}

void VUVGame::SetScreenshots(VUVImageRef shot)
{
    if (!shot)
        return;
    for (VUVImageRef& slot : m_screenshot)
        slot = shot;
    m_shotsLoaded = true;
    trace(16, "Screenshots for game %s were succesfully loaded!\n", m_code);
}

void VUVGame::ReleaseScreenshots()
{
    if (m_screenshot[0])
        trace(16, "Releasing screenshots for %s\n", m_code);
    for (VUVImageRef& slot : m_screenshot)
        slot.reset();
    m_shotsLoaded = false;
}

std::string VUVGame::getMainShortTitle()
{
    std::string name;
    const VUVPackIndex::Entry* entry = findPack(VUVData::s_vuvDataGame, name);
    if (!entry)
        return {};
    const FilePtr pack(openTexturesAt(entry->offset), std::fclose);
    std::string title;
    // With cover and icon skipped, the text read here is the record that LoadRes stores in m_name.
    if (!pack || !skipTexture(pack.get()) || !skipTexture(pack.get()) || !readTextRecord(pack.get(), title))
        return {};
    return title;
}

// Links ----------------------------------------------------------------------

std::string VUVGame::advertisingLink(const char* linkTemplate, const char* category) const
{
    // The code is the game's own when the hooks say the paid side is shown, otherwise the demo's.
    // The template is filled before the category is added, so fillLink does not see the category:
    // WN&ctg=INFO makes the link end in &spec_cat=WN&ctg=INFO.
    std::string link =
        VUVData::fillLink(VUVData::s_linkHost, linkTemplate, VUVData::hooks().paidSideShown() ? m_code : m_demoCode);
    // The category is the pages' own origin code, whose "&ctg=" field the
    // redirector reads as a field of its own: it goes out as it stands.
    if (category && category[0])
        link.append("&spec_cat=").append(category);
    return link;
}

std::string VUVGame::buyLink(const char* category) const
{
    return advertisingLink(kBuyTemplate, category);
}

std::string VUVGame::videoLink(const char* category) const
{
    return advertisingLink(kVideoTemplate, category);
}

void VUVGame::OpenBuyLink(const char* category) const
{
    const std::string link = buyLink(category);
    trace(16, "BuyLink: %s\n", link.c_str());
    openLink(link, kBuyLinkFailText);
}

void VUVGame::OpenVideoLink(const char* category) const
{
    const std::string link = videoLink(category);
    trace(16, "VideoLink: %s\n", link.c_str());
    openLink(link, kVideoLinkFailText);
}

void VUVGame::openLink(const std::string& link, int failText) const
{
    VUVHooks& hooks = VUVData::hooks();
    // The pointer leads into a local string of OpenBuyLink or OpenVideoLink, which is gone when
    // that method returns; a hook that opens the link later has to copy the text.
    hooks.openUrl(link.c_str(), hooks.debugMode(), failText);
}

} // namespace vuv
