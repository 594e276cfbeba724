#pragma once
// The overlay's own files in the Documents folder: the remembered login
// "profile.sav", the trophy flags bound to one account "trophy.sav", and the
// names of the conditions stamps and of the picture cache. Little-endian.
//
// "profile.sav" (63 or 67 bytes): the header text with its NUL (30 bytes),
// the remember byte, the user name and the password in 16 zero-padded bytes
// each (the password all zero unless remembered), then the login time stamp
// (int32) when it is above 0.
// "trophy.sav" (1024 bytes): the header text without NUL (15 bytes), the
// account number (int32), then one flag byte per trophy (non-zero: earned
// here and not yet sent).
//
// Files are replaced atomically ("profile.sav" readable by its owner alone)
// and read through the overlay's file table. A file of another length or
// header, or with a field no save writes, is damaged: it is named in the log
// with the reason and not used.

namespace orvix {

extern const char kProfileFileName[];
extern const char kTrophyFileName[];
extern const char kProfileHeader[]; // "_Orvix_Profile_Head_V_0.0.0.1"
extern const char kTrophyHeader[]; // "_Trophy_Header_"

constexpr int PROFILE_HEADER_SIZE = 30;
constexpr int PROFILE_FIELD_SIZE = 16;
constexpr int PROFILE_SIZE = PROFILE_HEADER_SIZE + 1 + 2 * PROFILE_FIELD_SIZE; // without the stamp
constexpr int TROPHY_HEADER_SIZE = 15;
constexpr int TROPHY_FILE_SIZE = 1024;
constexpr int TROPHY_FLAG_COUNT = TROPHY_FILE_SIZE - TROPHY_HEADER_SIZE - 4;
// The account of a trophy file bound to nobody: its flags survive a bind.
constexpr int TROPHY_NO_ACCOUNT = -1;

// Writes "profile.sav" with at most 16 bytes of each text (null: empty); the
// password only when remember is true, the stamp only when above 0. False
// when the file cannot be written.
bool SaveUserInfo(bool remember, const char* user, const char* password, int stamp);
// Reads "profile.sav" into user and password (each cut to its size with the
// terminator; the password empty unless remembered) and the stamp (0 when
// the file has none). False, the buffers left alone, when an argument is
// missing or the file is missing or damaged.
bool ReadUserInfo(char* user, int userSize, char* password, int passwordSize, int* stamp);

// The account "trophy.sav" is bound to: -1 when the file does not open or
// is damaged.
int ReadTrophyAccount();
// Binds "trophy.sav" to the account. The flags stay only when the file was
// a sound trophy file bound to nobody (-1); otherwise they are cleared.
bool BindTrophyAccount(int account);
// A new array (freed with delete[] by the caller) of the TROPHY_FLAG_COUNT
// flags, when "trophy.sav" is a sound trophy file bound to the account;
// else null.
char* LoadTrophyData(int account);

// The file names "gcTime_%s" (the user's accepted-conditions stamp),
// "%s.png" (a cached picture) and "%s" (any other file of the Documents
// folder), lower-cased, of names that come from the service. False, with an
// empty text and a logged line, when the name is missing, holds '/', '\\' or
// a control character, begins with '.', or the result does not fit outSize.
bool ConditionsStampFileName(char* out, int outSize, const char* user);
bool PictureFileName(char* out, int outSize, const char* name);
bool LocalFileName(char* out, int outSize, const char* name);

// Files of the Documents folder are read whole up to this size.
constexpr int kMaxLocalFileSize = 16 << 20;
// Reads the whole file into a new array (freed with delete[] by the caller);
// false, data and length untouched, when it is missing, larger than
// kMaxLocalFileSize or reads short.
bool ReadLocalFile(const char* fileName, char*& data, int& length);
// Replaces the file with the bytes; false for null data, a length below 1 or
// a file that cannot be written.
bool WriteLocalFile(const char* fileName, const char* data, int length);

} // namespace orvix
