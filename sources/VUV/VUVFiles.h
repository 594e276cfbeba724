#pragma once
// File names and files of the catalogue: the bundle's "_packMac" folder holds
// the read-only data, the Documents folder the downloads and saved state.
// Paths fit the callers' buffers of kPathSize bytes, terminator included;
// longer ones are refused.

#include <cstddef>
#include <cstdio>
#include <string>

namespace vuv {

constexpr size_t kPathSize = 255;

// Writes the path of name into out (kPathSize bytes): in Documents when asked;
// otherwise the bundle file when it exists, else the plain name (relative to
// the working directory). An absolute name stays unchanged. False, with out
// empty, when the path does not fit.
bool GetFileName(const char* name, bool inDocuments, char* out);
// The file opened "rb" from the bundle (or the working directory), else from
// Documents; null when neither opens.
std::FILE* openFile(const char* name);
bool fileExists(const char* name);
// True when the file's MD5 digest, as 32 upper-case hexadecimal digits,
// equals the first 32 characters of expected (case-sensitive).
bool MD5Matches(const char* name, const char* expected);

// The filter for every name that comes from downloaded or packed data before
// it becomes part of a path: letters, digits, '_', '-' and '.', not empty,
// no leading '.', no "..", at most maxLength characters.
bool isSafeDataName(const char* name, size_t maxLength);

// The whole file at path; false when it does not open or read completely.
bool readWholeFile(const char* path, std::string& bytes);
// A demo's title and description from Documents ("%s_gametitle_%s.txt",
// "%s_gamedescription_%s.txt"), the bytes taken as UTF-8 (a text that is
// not UTF-8 is named as damaged and kept as it reads); false when missing or
// when a code is refused by the name filter.
bool loadDemoTitle(const char* demoCode, const char* languageCode, std::string& text);
bool loadDemoDescription(const char* demoCode, const char* languageCode, std::string& text);
// The Documents path of a demo file "<code><suffix>"; false when the code is
// refused or the path does not fit.
bool demoFilePath(const char* demoCode, const std::string& suffix, char* out);

} // namespace vuv
