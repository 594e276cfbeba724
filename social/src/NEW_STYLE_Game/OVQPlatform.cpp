/*
 * Gives the overlay its clock, its two folder paths, the country code and link opening. Both clock
 * functions read one replaceable source. The folder buffers can be filled on demand: the path
 * getters call InitMacPathForOVQ while their own buffer is empty, then join the name to it. A
 * folder set by OVQSetResourcePath is remembered, so a later InitMacPathForOVQ keeps it.
 */
#include "NEW_STYLE_Game/OVQPlatform.h"

#include "Core/Logs.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "platform/window/DeviceInfo.h"
#include "platform/net/UrlOpener.h"

#include <sys/time.h>

#include <atomic>
#include <cstring>
#include <string>

namespace orvix {

char g_ovqResourcePath[OVQ_PATH_SIZE];
char g_ovqSavePath[OVQ_PATH_SIZE];
char ovq_country[3] = "US";

namespace {

int64_t TimeOfDayMicroseconds()
{
    timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_usec;
}

// Read by look-up threads too, so the source is atomic.
std::atomic<OVQMicrosecondSource> s_timeSource{ TimeOfDayMicroseconds };
std::string s_resourceFolder; // set by OVQSetResourcePath; empty: the bundle folder

// Copies the folder with a final '/' into out; a folder that does not fit
// leaves out empty.
void StoreFolder(char (&out)[OVQ_PATH_SIZE], std::string folder, const char* what)
{
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    // The terminator needs a byte too, so at most 511 characters fit, the final '/' included.
    if (folder.size() >= sizeof out) {
        out[0] = '\0';
        Logs::errorf("overlay: the %s folder does not fit %d bytes: %.64s...", what, OVQ_PATH_SIZE, folder.c_str());
        return;
    }
    std::memcpy(out, folder.c_str(), folder.size() + 1);
}

void StoreResourceFolder()
{
    StoreFolder(g_ovqResourcePath, s_resourceFolder.empty() ? FileSystemIPhone::getBundlePath() : s_resourceFolder,
                "resource");
}

// A folder that could not be filled (too long) joins nothing.
int JoinPath(char* out, int outSize, const char* folder, const char* name)
{
    if (!out || outSize <= 0)
        return -1;
    if (folder[0] == '\0') {
        out[0] = '\0';
        return -1;
    }
    const size_t folderLength = std::strlen(folder);
    const size_t nameLength = name ? std::strlen(name) : 0;
    // A path of 15 characters needs an outSize of 16, for the terminator.
    if (folderLength + nameLength >= static_cast<size_t>(outSize)) {
        out[0] = '\0';
        return -1;
    }
    std::memcpy(out, folder, folderLength);
    // A null name copies just the terminator, leaving the folder alone as the path.
    std::memcpy(out + folderLength, name ? name : "", nameLength + 1);
    return static_cast<int>(folderLength + nameLength);
}

} // namespace

int OVQGetMSTime()
{
    // One reading serves both parts, so the seconds and the milliseconds belong to the same
    // instant.
    const int64_t microseconds = s_timeSource.load()();
    const int64_t seconds = microseconds / 1000000;
    // At 65537.25 seconds, 65537 & 0xFFFF is 1, giving 1 * 1000 + 250 = 1250.
    return static_cast<int>((seconds & 0xFFFF) * 1000 + (microseconds % 1000000) / 1000);
}

int64_t OVQGetMSCount()
{
    return s_timeSource.load()() / 1000;
}

void OVQSetTimeSource(OVQMicrosecondSource source)
{
    s_timeSource = source ? source : TimeOfDayMicroseconds;
}

void InitMacPathForOVQ()
{
    StoreResourceFolder();
    StoreFolder(g_ovqSavePath, FileSystemIPhone::getDocumentsPath(), "save");
}

void OVQSetResourcePath(const char* folder)
{
    s_resourceFolder = folder ? folder : "";
    StoreResourceFolder();
}

int OVQGetConfigFilePath(char* out, int outSize, const char* name)
{
    // A folder that did not fit stays empty, so each call tries to fill it again.
    if (g_ovqResourcePath[0] == '\0')
        InitMacPathForOVQ();
    return JoinPath(out, outSize, g_ovqResourcePath, name);
}

int OVQGetSaveFilePath(char* out, int outSize, const char* name)
{
    if (g_ovqSavePath[0] == '\0')
        InitMacPathForOVQ();
    return JoinPath(out, outSize, g_ovqSavePath, name);
}

void checkLocal()
{
    std::memcpy(ovq_country, "US", 3);
    const std::string country = platform::DeviceInfo::countryCode();
    // Only the first two characters are taken; the terminator copied with "US" stays behind them.
    // A shorter code leaves "US".
    if (country.size() >= 2) {
        ovq_country[0] = country[0];
        ovq_country[1] = country[1];
    }
}

void OVQGoToLink(const char* url)
{
    if (url)
        platform::UrlOpener::open(url);
}

void changeIconBadgeNumber(int) { }

bool isFW3()
{
    return true;
}

} // namespace orvix
