#pragma once
// The player's settings, stored as the 500-byte record "gameprofile.sav".

#include "Data/Settings/StorageData.h"

#include <cstdint>

class GameProfile
{
public:
    static constexpr int IMAGE_SIZE = 500;
    static constexpr char GAME_PROFILE_CONFIGURATION_VERSION[] = "0.0.1";
    static constexpr const char* VERSION = GAME_PROFILE_CONFIGURATION_VERSION;
    static constexpr char s_gameProfileResource[] = "gameprofile.sav";

    // A slot of the reserved area's end: the application keeps the two
    // generic characters' unlock states (0 to 2) there.
    struct OptionSlot
    {
        int32_t m_value = 0;
        uint8_t m_flag = 0;
    };
    static constexpr int OPTION_SLOT_COUNT = 2;
    static constexpr bool IsOptionValue(int32_t value) { return value >= 0 && value <= 2; }

    // Byte offsets of the fields in the record.
    enum Offset
    {
        OFFSET_ORIENTATION_STYLE = 20,
        OFFSET_LANGUAGE = 24,
        OFFSET_INVERT_Y = 28,
        OFFSET_CONTROLS_FLIPPED = 32,
        OFFSET_MUSIC_TYPE = 36,
        OFFSET_EFFECTS_VOLUME = 40,
        OFFSET_MUSIC_VOLUME = 44,
        OFFSET_RESERVED = 48,
        OFFSET_OPTION_SLOTS = 484,
        OPTION_SLOT_SIZE = 8,
    };
    static_assert(OFFSET_OPTION_SLOTS + OPTION_SLOT_COUNT * OPTION_SLOT_SIZE == IMAGE_SIZE);

    // The defaults.
    GameProfile();

    // Writes the record to the Documents file atomically; a failure is
    // logged with its reason, the file left as it was.
    bool Save(const char* name) const;
    // Reads the file over this record as far as its version allows: all of a
    // current record (true), the first stored-size bytes of an older layout
    // (false), nothing of an incompatible version (true) or of a missing
    // file (false). The header is current afterwards in every case. A file
    // read short, of another version or size, or holding a setting or an
    // option slot out of its range is logged as damaged, with the reason;
    // the file stays.
    bool Load(const char* name);

    void ToImage(uint8_t* image) const;
    void FromImage(const uint8_t* image);

    StorageData m_header;
    int32_t m_orientationStyle = 1; // 0 fixed landscape, 1 follows the device
    int32_t m_language = 0; // TypeLanguage
    int32_t m_invertY = 1;
    int32_t m_controlsFlipped = 0;
    int32_t m_musicType = 0; // 0 the game's soundtrack, 1 the player's library
    int32_t m_effectsVolume = 50; // percent
    int32_t m_musicVolume = 100; // percent
    uint8_t m_reserved[OFFSET_OPTION_SLOTS - OFFSET_RESERVED] = {};
    OptionSlot m_optionSlots[OPTION_SLOT_COUNT];
};
