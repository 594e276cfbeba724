#include "NEW_STYLE_Game/OVQPlatform.h"

#include "IO/FileSystem/FileSystemIPhone.h"

#include <sys/time.h>

#include <atomic>
#include <cstring>
#include <string>

namespace orvix {

namespace {

int64_t TimeOfDayMicroseconds()
{
    timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_usec;
}

// Read by look-up threads too, so the source is atomic.
std::atomic<OVQMicrosecondSource> s_timeSource{ TimeOfDayMicroseconds };
std::string s_resourcePath;

} // namespace

int OVQGetMSTime()
{
    const int64_t microseconds = s_timeSource.load()();
    const int64_t seconds = microseconds / 1000000;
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

void OVQSetResourcePath(const char* folder)
{
    s_resourcePath = folder ? folder : "";
    if (!s_resourcePath.empty() && s_resourcePath.back() != '/')
        s_resourcePath.push_back('/');
}

int OVQGetConfigFilePath(char* out, int outSize, const char* name)
{
    if (!out || outSize <= 0)
        return -1;
    const std::string& folder = s_resourcePath.empty() ? FileSystemIPhone::getBundlePath() : s_resourcePath;
    const std::string path = folder + (name ? name : "");
    if (path.size() >= static_cast<size_t>(outSize)) {
        out[0] = '\0';
        return -1;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return static_cast<int>(path.size());
}

} // namespace orvix
