#include "NEW_STYLE_Game/OrvixSaveFiles.h"

#include "Core/Logs.h"
#include "IO/FileSystem/PlatformFile.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/PN_API.h"
#include "System/COrvixResFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace orvix {

const char kProfileFileName[] = "profile.sav";
const char kTrophyFileName[] = "trophy.sav";
const char kProfileHeader[] = "_Orvix_Profile_Head_V_0.0.0.1";
const char kTrophyHeader[] = "_Trophy_Header_";

static_assert(sizeof kProfileHeader == PROFILE_HEADER_SIZE, "the profile header is 29 characters and its NUL");
static_assert(sizeof kTrophyHeader == TROPHY_HEADER_SIZE + 1, "the trophy header is 15 characters");

namespace {

constexpr int kPathSize = 1024;
constexpr int kStampOffset = PROFILE_SIZE;
constexpr int kAccountOffset = TROPHY_HEADER_SIZE;
constexpr int kFlagsOffset = TROPHY_HEADER_SIZE + 4;

void PutInt32(uint8_t* at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

int32_t GetInt32(const uint8_t* at)
{
    return static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
}

// At most size bytes of the text, the rest zero.
void PutField(uint8_t* at, const char* text, int size)
{
    std::memset(at, 0, static_cast<size_t>(size));
    if (text)
        std::memcpy(at, text, strnlen(text, static_cast<size_t>(size)));
}

// A field read as a text that ends at its NUL or its last byte, copied into
// out cut to outSize with the terminator.
void GetField(char* out, int outSize, const uint8_t* at, int size)
{
    const size_t length = strnlen(reinterpret_cast<const char*>(at), static_cast<size_t>(size));
    const size_t copied = length < static_cast<size_t>(outSize - 1) ? length : static_cast<size_t>(outSize - 1);
    std::memcpy(out, at, copied);
    out[copied] = '\0';
}

// Reads up to size bytes of the Documents file into out (the rest left as
// it was); the bytes read, or -1 when the file does not open.
int ReadSaveFile(const char* name, uint8_t* out, int size)
{
    char path[kPathSize];
    if (OVQGetSaveFilePath(path, sizeof path, name) < 0)
        return -1;
    const int handle = PN_API_FILE_OPEN(path, "rb");
    if (handle == 0)
        return -1;
    const int read = PN_API_FILE_READ(out, 1, size, handle);
    PN_API_FILE_CLOSE(handle);
    return read;
}

// Replaces the Documents file whole; a failure leaves the old file, traces
// the failure text with the path and says the file and the reason, as the
// game's own saves do.
bool WriteSaveFile(const char* name, const uint8_t* bytes, int size, const char* failure,
                   PlatformFile::Access access = PlatformFile::Access::Shared)
{
    char path[kPathSize];
    if (OVQGetSaveFilePath(path, sizeof path, name) < 0) {
        PN_DEBUG_OUT(failure, path);
        PlatformFile::sayNotSaved(name, "its path is longer than " + std::to_string(kPathSize - 1) + " bytes");
        return false;
    }
    if (PlatformFile::save(path, name, bytes, static_cast<size_t>(size), access))
        return true;
    PN_DEBUG_OUT(failure, path);
    return false;
}

bool IsTrophyFileOf(const uint8_t* file, int account)
{
    return std::memcmp(file, kTrophyHeader, TROPHY_HEADER_SIZE) == 0 && GetInt32(file + kAccountOffset) == account;
}

// Why the bytes read from "profile.sav" are not a profile this overlay
// wrote; empty when they are.
std::string ProfileDamage(const uint8_t* file, int length)
{
    if (length != PROFILE_SIZE && length != PROFILE_SIZE + 4)
        return "it holds " + std::to_string(length) + " bytes, not " + std::to_string(PROFILE_SIZE) + " or " +
            std::to_string(PROFILE_SIZE + 4);
    if (std::memcmp(file, kProfileHeader, PROFILE_HEADER_SIZE) != 0)
        return std::string("its header is not \"") + kProfileHeader + "\"";
    if (file[PROFILE_HEADER_SIZE] > 1)
        return "its remember byte is " + std::to_string(file[PROFILE_HEADER_SIZE]);
    if (length > kStampOffset && GetInt32(file + kStampOffset) <= 0)
        return "its login stamp is " + std::to_string(GetInt32(file + kStampOffset));
    return std::string();
}

// What is wrong with the bytes read from "trophy.sav" and how they are
// taken; empty when they are a whole trophy file.
std::string TrophyDamage(const uint8_t* file, int length)
{
    if (std::memcmp(file, kTrophyHeader, TROPHY_HEADER_SIZE) != 0)
        return std::string("its header is not \"") + kTrophyHeader + "\"; its trophy flags are not used";
    if (length < TROPHY_FILE_SIZE)
        return "it holds " + std::to_string(length) + " bytes, not " + std::to_string(TROPHY_FILE_SIZE) +
            "; the missing ones read as 0";
    if (length > TROPHY_FILE_SIZE)
        return "it holds more than " + std::to_string(TROPHY_FILE_SIZE) + " bytes; the rest is not read";
    return std::string();
}

// Reads the first 1024 bytes of "trophy.sav" into file, those missing as 0;
// the bytes the file holds, or -1 when it does not open. A damaged file is
// named, and read all the same.
int ReadTrophyFile(uint8_t (&file)[TROPHY_FILE_SIZE + 1])
{
    std::memset(file, 0, sizeof file);
    const int length = ReadSaveFile(kTrophyFileName, file, sizeof file);
    if (length < 0)
        return -1;
    const std::string damage = TrophyDamage(file, length);
    if (!damage.empty())
        Logs::errorf("\"%s\" is damaged: %s", kTrophyFileName, damage.c_str());
    return length;
}

// Why a name from the service cannot name a file of the Documents folder;
// null when it can.
const char* NameRefusal(const char* name)
{
    if (!name)
        return "no name";
    if (name[0] == '.')
        return "it begins with '.'";
    for (const char* c = name; *c; ++c) {
        if (*c == '/' || *c == '\\')
            return "it holds a folder separator";
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F)
            return "it holds a control character";
    }
    return nullptr;
}

bool FormatFileName(char* out, int outSize, const char* format, const char* name)
{
    if (!out || outSize <= 0)
        return false;
    out[0] = '\0';
    if (const char* refusal = NameRefusal(name)) {
        Logs::errorf("overlay: the file name \"%.32s\" is refused: %s", name ? name : "", refusal);
        return false;
    }
    const int length = std::snprintf(out, static_cast<size_t>(outSize), format, name);
    if (length < 0 || length >= outSize) {
        out[0] = '\0';
        Logs::errorf("overlay: the file name \"%.32s...\" is longer than %d bytes", name, outSize - 1);
        return false;
    }
    strlwr(out);
    return true;
}

} // namespace

bool SaveUserInfo(bool remember, const char* user, const char* password, int stamp)
{
    uint8_t file[PROFILE_SIZE + 4];
    std::memcpy(file, kProfileHeader, PROFILE_HEADER_SIZE);
    file[PROFILE_HEADER_SIZE] = remember ? 1 : 0;
    PutField(file + PROFILE_HEADER_SIZE + 1, user, PROFILE_FIELD_SIZE);
    PutField(file + PROFILE_HEADER_SIZE + 1 + PROFILE_FIELD_SIZE, remember ? password : nullptr, PROFILE_FIELD_SIZE);
    PutInt32(file + kStampOffset, stamp);
    const int size = stamp > 0 ? PROFILE_SIZE + 4 : PROFILE_SIZE;
    // The remembered password is for the player's eyes only.
    return WriteSaveFile(kProfileFileName, file, size, "SaveProfile(), Error   file %s \n",
                         PlatformFile::Access::OwnerOnly);
}

bool ReadUserInfo(char* user, int userSize, char* password, int passwordSize, int* stamp)
{
    if (!user || !password || userSize <= 0 || passwordSize <= 0)
        return false;
    // One byte more than the longest profile, to tell a longer file.
    uint8_t file[PROFILE_SIZE + 5] = {};
    const int length = ReadSaveFile(kProfileFileName, file, sizeof file);
    if (length < 0) {
        PN_DEBUG_OUT("LoadProfile(), File %s not found \n", kProfileFileName);
        return false;
    }
    const std::string damage = ProfileDamage(file, length);
    if (!damage.empty()) {
        Logs::errorf("\"%s\" is damaged: %s; the login in it is not used", kProfileFileName, damage.c_str());
        return false;
    }
    const bool remembered = file[PROFILE_HEADER_SIZE] != 0;
    GetField(user, userSize, file + PROFILE_HEADER_SIZE + 1, PROFILE_FIELD_SIZE);
    password[0] = '\0';
    if (remembered)
        GetField(password, passwordSize, file + PROFILE_HEADER_SIZE + 1 + PROFILE_FIELD_SIZE, PROFILE_FIELD_SIZE);
    if (stamp)
        *stamp = length > kStampOffset ? GetInt32(file + kStampOffset) : 0;
    return true;
}

int ReadTrophyAccount()
{
    // The header is not compared: the account stands after it all the same,
    // and is 0 in a file that ends before the account does.
    uint8_t file[TROPHY_FILE_SIZE + 1];
    const int length = ReadTrophyFile(file);
    if (length < 0)
        return -1;
    return length >= kAccountOffset + 4 ? GetInt32(file + kAccountOffset) : 0;
}

bool BindTrophyAccount(int account)
{
    // The callers have read the account first, which named any damage. The
    // flags survive only a file bound to nobody, those it lacks read as 0.
    uint8_t file[TROPHY_FILE_SIZE + 1] = {};
    ReadSaveFile(kTrophyFileName, file, sizeof file);
    if (!IsTrophyFileOf(file, TROPHY_NO_ACCOUNT))
        std::memset(file + kFlagsOffset, 0, TROPHY_FLAG_COUNT);
    std::memcpy(file, kTrophyHeader, TROPHY_HEADER_SIZE);
    PutInt32(file + kAccountOffset, account);
    return WriteSaveFile(kTrophyFileName, file, TROPHY_FILE_SIZE, "BindTrophyAccount(), Error creating file %s \n");
}

char* LoadTrophyData(int account)
{
    uint8_t file[TROPHY_FILE_SIZE + 1];
    if (ReadTrophyFile(file) < 0 || !IsTrophyFileOf(file, account))
        return nullptr;
    char* flags = new char[TROPHY_FLAG_COUNT];
    std::memcpy(flags, file + kFlagsOffset, TROPHY_FLAG_COUNT);
    return flags;
}

bool ConditionsStampFileName(char* out, int outSize, const char* user)
{
    return FormatFileName(out, outSize, "gcTime_%s", user);
}

bool PictureFileName(char* out, int outSize, const char* name)
{
    return FormatFileName(out, outSize, "%s.png", name);
}

bool LocalFileName(char* out, int outSize, const char* name)
{
    return FormatFileName(out, outSize, "%s", name);
}

bool ReadLocalFile(const char* fileName, char*& data, int& length)
{
    char path[kPathSize];
    if (OVQGetSaveFilePath(path, sizeof path, fileName) < 0)
        return false;
    const int handle = PN_API_FILE_OPEN(path, "rb");
    if (handle == 0)
        return false;
    const int size = PN_API_FILE_GET_LENGTH(handle);
    if (size < 0 || size > kMaxLocalFileSize) {
        Logs::errorf("overlay: %.64s is not read: %d bytes", fileName, size);
        PN_API_FILE_CLOSE(handle);
        return false;
    }
    char* bytes = new char[size > 0 ? size : 1];
    const int read = PN_API_FILE_READ(bytes, 1, size, handle);
    PN_API_FILE_CLOSE(handle);
    if (read != size) {
        Logs::errorf("overlay: %.64s read short: %d of %d bytes", fileName, read, size);
        delete[] bytes;
        return false;
    }
    data = bytes;
    length = size;
    return true;
}

bool WriteLocalFile(const char* fileName, const char* data, int length)
{
    if (!data || length <= 0)
        return false;
    return WriteSaveFile(fileName, reinterpret_cast<const uint8_t*>(data), length,
                         "SaveFileToLocal(), Error file %s \n");
}

} // namespace orvix
