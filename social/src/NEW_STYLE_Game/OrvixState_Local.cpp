// The screen base's tables and checks, and its files in the Documents
// folder (the picture cache with its downloads).
#include "NEW_STYLE_Game/OrvixState.h"

#include "NEW_STYLE_Game/OrvixBase64.h"
#include "NEW_STYLE_Game/OrvixCountryCodes.h"
#include "NEW_STYLE_Game/OrvixSaveFiles.h"
#include "Online/TavrixUser.h"
#include "System/CGLImage.h"
#include "System/StringManager.h"

#include <cctype>
#include <cstring>
#include <string>

namespace orvix {

namespace {

struct ErrorText
{
    int code;
    int string;
};

// Service codes (41 also a time-out), then the overlay's own codes.
constexpr ErrorText kErrorTexts[] = {
    { 41, 137 }, { 46, 138 }, { 47, 139 },   { 48, 141 },   { 49, 142 },   { 54, 184 },   { 55, 18 },
    { 60, 144 }, { 62, 145 }, { 63, 146 },   { 65, 147 },   { 67, 176 },   { 69, 185 },   { 70, 207 },
    { 93, 217 }, { 97, 17 },  { 1000, 149 }, { 1001, 154 }, { 1002, 155 }, { 1003, 190 }, { 1004, 140 },
};
constexpr int kOtherErrorString = 136;

} // namespace

const char* OrvixState::GetErrorString(int code)
{
    // The first entry with the code wins, so 41 gives string 137; a code not in the table gives
    // string 136.
    for (const ErrorText& entry : kErrorTexts)
        if (entry.code == code)
            return GetString(entry.string, -1);
    return GetString(kOtherErrorString, -1);
}

bool OrvixState::CheckInput(const char* text)
{
    for (const char* c = text; c && *c; ++c) {
        // isalnum is undefined for negative values, which a plain char can have. The limit of 0x80
        // then keeps out letters that a locale might add. Null or empty text passes.
        const unsigned char u = static_cast<unsigned char>(*c);
        if (!(std::isalnum(u) && u < 0x80) && *c != '_')
            return false;
    }
    return true;
}

bool OrvixState::CheckEmail(const char* text)
{
    return !text || !std::strchr(text, ' ');
}

const char* OrvixState::IndexToCountry(int index)
{
    return index >= 1 && index <= kCountryCount ? kCountryCodes[index - 1] : "";
}

int OrvixState::CountryToIndex(const char* code)
{
    for (int i = 0; code && i < kCountryCount; ++i)
        if (std::strcmp(kCountryCodes[i], code) == 0)
            return i + 1;
    // Indexes start at 1, and an unknown or null code becomes the first country, so the result is
    // a valid index for IndexToCountry, which itself gives an empty text outside the range.
    return 1;
}

bool OrvixState::LoadFileFromLocal(const char* name, char*& data, int& length)
{
    char file[kLocalNameSize];
    // The name must be turned into a file name first; if that fails, no file is touched and the
    // result is false.
    return LocalFileName(file, sizeof file, name) && ReadLocalFile(file, data, length);
}

bool OrvixState::SaveFileToLocal(const char* name, const char* data, int length)
{
    char file[kLocalNameSize];
    return data && length > 0 && LocalFileName(file, sizeof file, name) && WriteLocalFile(file, data, length);
}

// Null is returned only for a usable name whose file could not be read, and LoadPicOrDownload
// takes it as the sign to download. An unusable name gives a default picture instead.
CGLImage* OrvixState::LoadPicFromLocal(const char* name)
{
    if (!name || !name[0])
        return new CGLImage();
    char file[kLocalNameSize];
    char* data = nullptr;
    int length = 0;
    // A name that cannot be a file shows the default picture rather than
    // being asked for again and again.
    if (!PictureFileName(file, sizeof file, name))
        return new CGLImage();
    if (!ReadLocalFile(file, data, length))
        return nullptr;
    auto* image = new CGLImage(data, length, ("\"" + std::string(file) + "\"").c_str());
    delete[] data;
    return image;
}

bool OrvixState::SavePicToLocal(const char* name, const char* data, int length)
{
    char file[kLocalNameSize];
    return name && PictureFileName(file, sizeof file, name) && WriteLocalFile(file, data, length);
}

CGLImage* OrvixState::LoadPicOrDownload(const char* name)
{
    CGLImage* picture = LoadPicFromLocal(name);
    // The download is only requested here, so the caller gets null for now and has to cope with a
    // missing picture.
    if (!picture && m_gl_user)
        m_gl_user->sendDownloadAvatar(name);
    return picture;
}

CGLImage* OrvixState::PictureFromAnswer(const char* name, const char* data, int length)
{
    // The first character is not part of the encoded picture and is skipped below, so a length of
    // 1 holds no data and gives the default picture.
    if (!data || length <= 1)
        return new CGLImage();
    char* png = nullptr;
    int pngLength = 0;
    base64_decode(data + 1, length - 1, png, pngLength);
    const std::string what = "the downloaded picture \"" + std::string(name ? name : "") + "\"";
    auto* picture = new CGLImage(png, pngLength, what.c_str());
    // The decoded bytes are stored, not the answer's text, so LoadPicFromLocal can read the file
    // directly next time. A failed save is ignored: the picture is returned all the same. The
    // buffer is freed only after both uses.
    SavePicToLocal(name, png, pngLength);
    delete[] png;
    return picture;
}

} // namespace orvix
