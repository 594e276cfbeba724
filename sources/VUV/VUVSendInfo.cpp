#include "VUV/VUVSendInfo.h"

#include "IO/FileSystem/PlatformFile.h"
#include "Utils/LinkTemplate.h"
#include "VUV/VUVData.h"
#include "VUV/VUVFiles.h"
#include "VUV/VUVInfoSender.h"
#include "VUV/VUVTrace.h"
#include "platform/window/DeviceInfo.h"

#include <cstdio>
#include <ctime>
#include <memory>

namespace vuv {

namespace {

const char kInstallDateFile[] = "dateI";
const char kLinkTemplate[] = "/redir/iphoneloading.php?game=GAMECODE&country=CTRY&lg=LANGUAGE&ver=VUVVERSION&"
                             "d=IPHONE&f=FIRMWARE&udid=UDIDPHONE&date_r=INSTALLDATE&g_ver=GAMEVERSION";
// Where "vuvdata" keeps the language codes, two letters each.
constexpr long kLanguageCodes = 12;
// A longer "dateI" is not a date: only its start is sent.
constexpr size_t kMaxDateLength = 32;

// The codes of "vuvdata" this request sends.
struct GameCodes
{
    char game[5] = {};
    char version[6] = {};
    char language[3] = {};
};

bool readCodes(int language, GameCodes& codes)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openFile("vuvdata"), std::fclose);
    const bool ok = file && language >= 0 && std::fread(codes.game, 1, 5, file.get()) == 5 &&
        std::fread(codes.version, 1, 6, file.get()) == 6 &&
        std::fseek(file.get(), kLanguageCodes + 2L * language, SEEK_SET) == 0 &&
        std::fread(codes.language, 1, 2, file.get()) == 2;
    codes.game[4] = codes.version[5] = codes.language[2] = 0;
    return ok;
}

// "yyyy-MM-dd_HH:mm:ss" in local time.
std::string now()
{
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    char text[32] = {};
    if (::localtime_r(&seconds, &local))
        std::strftime(text, sizeof text, "%Y-%m-%d_%H:%M:%S", &local);
    return text;
}

// The date of the first start: read, or now, written for every later start.
std::string installDate()
{
    char path[kPathSize];
    if (!GetFileName(kInstallDateFile, true, path))
        return now();
    std::string date;
    if (readWholeFile(path, date))
        return date.substr(0, kMaxDateLength);
    date = now();
    if (!PlatformFile::writeAtomically(path, date.data(), date.size()))
        trace(1, "Cannot write %s\n", path);
    return date;
}

// Values go out without spaces or control characters.
std::string plain(const std::string& value)
{
    std::string out;
    for (char c : value) {
        if (static_cast<unsigned char>(c) > 0x20 && c != 0x7f)
            out.push_back(c);
    }
    return out;
}

} // namespace

void VUVSendInfo::VUVSendGameInfo(int language, const char* version)
{
    GameCodes codes;
    const bool haveCodes = readCodes(language, codes);
    const std::string date = installDate();
    if (!haveCodes) {
        trace(1, "vuvdata: missing or short, no start-up request\n");
        return;
    }
    const std::string country = plain(platform::DeviceInfo::countryCode());
    const LinkTemplate::Placeholder placeholders[] = {
        { "GAMECODE", plain(codes.game) },
        { "CTRY", country.empty() ? "XX" : country },
        { "LANGUAGE", plain(codes.language) },
        { "VUVVERSION", plain(codes.version) },
        { "IPHONE", plain(platform::DeviceInfo::model()) },
        { "FIRMWARE", plain(platform::DeviceInfo::systemVersion()) },
        { "UDIDPHONE", plain(platform::DeviceInfo::uniqueIdentifier()) },
        { "INSTALLDATE", plain(date) },
        { "GAMEVERSION", plain(version ? version : "") },
    };
    VUVInfoSender::start(LinkTemplate::fill(VUVData::s_linkHost, kLinkTemplate, placeholders,
                                            sizeof placeholders / sizeof placeholders[0]));
}

} // namespace vuv
