#pragma once
// The overlay's clock, folders and device facts, which its copy of the
// player-service client, its readers and its screens share.
//
// One replaceable time source (microseconds) feeds both the overlay's
// millisecond clock value, which wraps every 65536 seconds as the service
// protocol's traces expect, and the 64-bit millisecond count every time-out
// of the overlay uses, so a test drives both with one clock.
//
// Two folders, each kept with its final '/': the resource folder (the bundle
// folder, which holds "_packMac", "oconf.bar" and the overlay's packs) and
// the save folder (the game's Documents folder).

#include <cstdint>

namespace orvix {

constexpr int OVQ_PATH_SIZE = 512;

// Filled by InitMacPathForOVQ; empty until then (or when a folder does not fit).
extern char g_ovqResourcePath[OVQ_PATH_SIZE];
extern char g_ovqSavePath[OVQ_PATH_SIZE];
// The device's two-letter country code, "US" until checkLocal finds one.
extern char ovq_country[3];

// (seconds & 0xFFFF) * 1000 + microseconds / 1000 of the time source.
int OVQGetMSTime();
// The time source in whole milliseconds; never wraps. Every time-out of the
// overlay measures with it.
int64_t OVQGetMSCount();
// Microseconds since the epoch by default (gettimeofday); null restores it.
using OVQMicrosecondSource = int64_t (*)();
void OVQSetTimeSource(OVQMicrosecondSource source);

// Fills both folders: the resource folder set by OVQSetResourcePath, else the
// bundle folder; the save folder from the game's Documents folder. A folder
// that does not fit is left empty, with a logged line.
void InitMacPathForOVQ();
// Sets the resource folder (null or an empty text: the bundle folder again).
void OVQSetResourcePath(const char* folder);

// Write the folder followed by the name into out and return the characters
// written; -1, and an empty text, when the path does not fit outSize. Each
// fills the folders first when its folder is still empty.
int OVQGetConfigFilePath(char* out, int outSize, const char* name);
int OVQGetSaveFilePath(char* out, int outSize, const char* name);

// Sets ovq_country to "US", then to the locale's country when it has one.
void checkLocal();
// Hands the URL to the platform's URL opener (recorded, never launched here).
void OVQGoToLink(const char* url);
// The application icon carries no badge on this platform.
void changeIconBadgeNumber(int number);
// Whether the system is version 3 or later: always, here.
bool isFW3();

} // namespace orvix
