#pragma once
// The player-service client's portability layer: the C library, files, the
// clock, paths and trace output, reached only through these functions.
//
// Files are handles 1 to 8 into one table of open C streams; 0 means none.
// Field parsers split a text at a separator, numbering fields from 0; an
// empty field between two separators counts. Texts written into caller
// buffers are cut to the buffer's size and always terminated.

#include "online/PNFileTable.h"

#include <cstddef>
#include <cstdarg>

constexpr int PN_API_FILE_SLOTS = PNFileTable::kSlots;
constexpr int PN_DEBUG_LINE_SIZE = 40960;

int PN_API_STRLEN(const char* text);
char* PN_API_STRCPY(char* dst, const char* src);
char* PN_API_STRNCPY(char* dst, const char* src, int n);
char* PN_API_STRCAT(char* dst, const char* src);
int PN_API_STRCMP(const char* a, const char* b);
// The first occurrence when direction is 1, else the last.
const char* PN_API_STRCHR(const char* text, int ch, int direction);
void* PN_API_MEMCPY(void* dst, const void* src, int n);
void* PN_API_MEMSET(void* dst, int value, int n);
int PN_API_ATOI(const char* text);
// A new copy, freed with PN_API_FREE.
char* PN_API_STRNEW(const char* text);
void PN_API_FREE(char* buffer);
// Removes leading spaces in place; trailing ones stay.
char* PN_API_STRTRIM(char* text);
// Copies src into dst with A to Z lowered; nothing when either is null.
void PN_API_TOLOWER(const char* src, char* dst);
int PN_API_GET_TIME();

// The game copy's file table, which the functions below use.
PNFileTable& PN_API_FILES();
int PN_API_FILE_OPEN(const char* path, const char* mode);
int PN_API_FILE_READ(void* buffer, int size, int count, int handle);
int PN_API_FILE_WRITE(const void* buffer, int size, int count, int handle);
void PN_API_FILE_CLOSE(int handle);
// The file's byte count; the position is left at the start. -1 for a bad handle.
int PN_API_FILE_GET_LENGTH(int handle);

// Writes field n into out (cut to outSize); returns the index of the field's
// first character, or -1 when the field is empty or absent.
int PN_API_PARSE_DATA(const char* text, char* out, int outSize, int n, char separator);
// The same copy; always returns 0.
int getValue(const char* text, char* out, int outSize, int n, char separator);
// value in radix 2 to 36 with upper-case digits and a leading '-'; the
// buffer holds at least 34 characters. Returns the buffer.
char* PN_API_ITOA(int value, char* buffer, int radix);

// (seconds of the time of day modulo 65536) * 1000 + microseconds / 1000:
// wraps to 0 every 65536 seconds, so it stamps traces only.
int GetMSTime();
int GetMSTimeAt(long seconds, long microseconds);

// The configuration file's path: the module folder (empty unless set, so the
// name is taken relative to the working directory) followed by the name.
void GetConfigFilePath(char* out, int outSize, const char* name);
void SetConfigFileFolder(const char* folder);
// The path of the name in the application's Documents folder.
void GetSaveFilePath(char* out, int outSize, const char* name);

// Formats with "%d" and "%s" only (a null text prints nothing; '%' before
// any other character is dropped) into out, cut to outSize.
void PN_DEBUG_FORMAT(char* out, int outSize, const char* format, va_list args);
// Formats as above into a 40960-character line and hands it to the trace sink.
void PN_DEBUG_OUT(const char* format, ...);
// Where trace lines go: standard output as they are unless replaced; null is
// silent.
using PN_DEBUG_SINK = void (*)(const char* line);
// Formats as PN_DEBUG_OUT into a 40960-character line for the sink; nothing
// when the sink is null.
void PN_DEBUG_SEND(PN_DEBUG_SINK sink, const char* format, va_list args);
// Sinks take one line at a time, across threads and across both copies of
// the client; a trace made inside a sink, on its thread, is dropped.
void PN_DEBUG_SET_SINK(PN_DEBUG_SINK sink);
void PN_DEBUG_RESTORE_SINK();
