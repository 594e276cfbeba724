#pragma once
// The overlay copy's portability layer. The wrappers both copies share are
// the game copy's own functions; the overlay adds its own comparisons,
// number and fill wrappers, a file table of its own 8 slots, its clock and a
// trace output that is silent unless a sink is set.

#include "online/PN_API.h"

namespace orvix {

using ::getValue;
using ::PN_API_MEMCPY;
using ::PN_API_MEMSET;
using ::PN_API_PARSE_DATA;
using ::PN_API_STRCAT;
using ::PN_API_STRCHR;
using ::PN_API_STRCMP;
using ::PN_API_STRCPY;
using ::PN_API_STRLEN;
using ::PN_API_STRNCPY;
using ::PN_API_STRNEW;
using ::PN_API_STRTRIM;

int PN_API_STRNCMP(const char* a, const char* b, int n);
// -1 when either text is null; without regard to case over n characters,
// or the whole texts when n < 0.
int PN_API_STRICMP(const char* a, const char* b, int n);
// 0 for a null text.
int PN_API_ATOI(const char* text);
double PN_API_ATOF(const char* text);
// Sets the first n characters to value when n > 0; returns the text.
char* PN_API_STRNSET(char* text, int value, int n);
// Sets every character of the text (its current length) to value.
char* PN_API_STRSET(char* text, int value);
// Stores a new copy of field n in *out (freed with delete[]) and returns the
// field's index; -1 and null when the field is empty or absent.
int PN_API_PARSE_DATA_NEW(const char* text, char** out, int n, char separator);
// The overlay's millisecond clock (OVQGetMSTime).
int PN_API_GET_TIME();

// The overlay copy's file table, which the functions below use.
PNFileTable& PN_API_FILES();
int PN_API_FILE_OPEN(const char* path, const char* mode);
int PN_API_FILE_READ(void* buffer, int size, int count, int handle);
int PN_API_FILE_WRITE(const void* buffer, int size, int count, int handle);
void PN_API_FILE_CLOSE(int handle);
int PN_API_FILE_GET_LENGTH(int handle);

// Silent unless a sink is set (tests set one); formats as the game copy's.
void PN_DEBUG_OUT(const char* format, ...);
void PN_DEBUG_FINALIZE();
// The sink takes one line at a time with the game copy's; a trace made
// inside a sink, on its thread, is dropped.
void PN_DEBUG_SET_SINK(PN_DEBUG_SINK sink);

} // namespace orvix
