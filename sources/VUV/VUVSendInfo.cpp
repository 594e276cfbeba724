/*
 * Assembles the start-up request and hands its link to VUVInfoSender. The values come from the
 * data file's codes, the device and the stored install date; each passes through plain before it
 * fills the template. Without codes for the language no request is started.
 */
#include "VUV/VUVSendInfo.h"

#include "Core/Logs.h"
#include "IO/FileSystem/PlatformFile.h"
#include "Utils/LinkTemplate.h"
#include "VUV/VUVData.h"
#include "VUV/VUVDataFile.h"
#include "VUV/VUVFiles.h"
#include "VUV/VUVInfoSender.h"
#include "VUV/VUVTrace.h"
#include "platform/window/DeviceInfo.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace vuv {

namespace {

const char kInstallDateFile[] = "dateI";
// The upper-case words are filled in by name from the table in VUVSendGameInfo, so a change to one
// must be made in both.
const char kLinkTemplate[] = "/redir/iphoneloading.php?game=GAMECODE&country=CTRY&lg=LANGUAGE&ver=VUVVERSION&"
                             "d=IPHONE&f=FIRMWARE&udid=UDIDPHONE&date_r=INSTALLDATE&g_ver=GAMEVERSION";
// The install date as the first start writes it: "yyyy-MM-dd_HH:mm:ss".
const char kDatePattern[] = "dddd-dd-dd_dd:dd:dd";

// Why the text is not an install date this request writes; empty when it is.
std::string dateDamage(const std::string& date)
{
    // Leaves out the terminator, which makes 19 characters.
    const size_t length = sizeof kDatePattern - 1;
    if (date.size() != length)
        return "it holds " + std::to_string(date.size()) + " bytes, not the " + std::to_string(length) +
            " of \"yyyy-MM-dd_HH:mm:ss\"";
    for (size_t i = 0; i < length; ++i) {
        const bool digit = date[i] >= '0' && date[i] <= '9';
        // A 'd' in the pattern stands for one digit and other characters must match exactly. This
        // checks the shape, not whether the month or hour exists.
        if (kDatePattern[i] == 'd' ? !digit : date[i] != kDatePattern[i])
            return "it is not a date \"yyyy-MM-dd_HH:mm:ss\"";
    }
    return std::string();
}

// "yyyy-MM-dd_HH:mm:ss" in local time.
std::string now()
{
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    char text[32] = {};
    // If the conversion fails, text keeps its zeros and the result is an empty string.
    if (::localtime_r(&seconds, &local))
        std::strftime(text, sizeof text, "%Y-%m-%d_%H:%M:%S", &local);
    return text;
}

// The date of the first start: read, or now, written for every later start.
std::string installDate()
{
    char path[kPathSize];
    // Without a path the current time still serves this request, but nothing is stored.
    if (!GetFileName(kInstallDateFile, true, path))
        return now();
    std::string date;
    // An unreadable file, as on the first start, goes straight to writing a new date; a damaged
    // one is logged first.
    if (readWholeFile(path, date)) {
        const std::string damage = dateDamage(date);
        if (damage.empty())
            return date;
        Logs::errorf("\"%s\" is damaged: %s; the install date is written anew", kInstallDateFile, damage.c_str());
    }
    date = now();
    PlatformFile::save(path, kInstallDateFile, date.data(), date.size());
    return date;
}

// Values go out without spaces or control characters.
std::string plain(const std::string& value)
{
    std::string out;
    for (char c : value) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be
        // negative and be dropped. "a b" becomes "ab".
        if (static_cast<unsigned char>(c) > 0x20 && c != 0x7f)
            out.push_back(c);
    }
    return out;
}

} // namespace

void VUVSendInfo::VUVSendGameInfo(int language, const char* version)
{
    VUVDataFile codes;
    const bool haveCodes = codes.read() && !codes.language(language).empty();
    // Comes before the check of the codes, so the first start's date is recorded even when no
    // request goes out.
    const std::string date = installDate();
    if (!haveCodes) {
        trace(1, "vuvdata: missing, damaged or without the language, no start-up request\n");
        return;
    }
    // Filtered before the test for empty, so a code made up of just spaces also becomes "XX".
    const std::string country = plain(platform::DeviceInfo::countryCode());
    const LinkTemplate::Placeholder placeholders[] = {
        { "GAMECODE", plain(codes.game()) },
        { "CTRY", country.empty() ? "XX" : country },
        { "LANGUAGE", plain(codes.language(language)) },
        { "VUVVERSION", plain(codes.version()) },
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
