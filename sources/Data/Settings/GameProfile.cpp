/*
 * Converts the settings between fields and a fixed-size byte image, and saves and loads them as a
 * record. Load reads into a separate profile, reports damage, then lets the stored version and
 * size decide how much of it replaces the current values. ToImage and FromImage mirror each other,
 * so a field added to one must be added to the other at the same offset. ReportDamage only logs
 * and changes no value.
 */
#include "Data/Settings/GameProfile.h"

#include "Core/Logs.h"
#include "Text/StringMgr.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The values each setting can take; the menus use no other.
struct SettingRange
{
    const char* name;
    // A pointer to member, so that one loop can check fields by table row instead of by name.
    int32_t GameProfile::*field;
    int32_t low;
    int32_t high;
};

// Both bounds are inclusive, so the language row stops one below LANGUAGE_NONE. The order of the
// rows decides which of several bad settings is reported.
const SettingRange kSettingRanges[] = {
    { "orientation style", &GameProfile::m_orientationStyle, 0, 1 },
    { "language", &GameProfile::m_language, LANGUAGE_EN, LANGUAGE_NONE - 1 },
    { "invert-Y value", &GameProfile::m_invertY, -1, 1 },
    { "controls-flipped flag", &GameProfile::m_controlsFlipped, 0, 1 },
    { "music type", &GameProfile::m_musicType, 0, 1 },
    { "effects volume", &GameProfile::m_effectsVolume, 0, 100 },
    { "music volume", &GameProfile::m_musicVolume, 0, 100 },
};

// The first setting of the profile outside its range, or null.
const SettingRange* SettingOutOfRange(const GameProfile& profile)
{
    for (const SettingRange& range : kSettingRanges) {
        const int32_t value = profile.*range.field;
        if (value < range.low || value > range.high)
            return &range;
    }
    return nullptr;
}

// The index of the profile's first option slot outside its range, or -1.
int OptionSlotOutOfRange(const GameProfile& profile)
{
    for (int i = 0; i < GameProfile::OPTION_SLOT_COUNT; ++i)
        if (!GameProfile::IsOptionValue(profile.m_optionSlots[i].m_value))
            return i;
    return -1;
}

// Logs why the stored record is not whole and current, else its first
// setting out of range, else its first option slot out of range, if any.
void ReportDamage(const char* name, const std::string& refusal, const GameProfile& stored)
{
    // Logs one problem at most. The header comes first, because the fields of a refused record may
    // not have been read in full.
    if (!refusal.empty()) {
        Logs::errorf("\"%s\" is damaged: %s; what cannot be read stays at the defaults", name, refusal.c_str());
    } else if (const SettingRange* range = SettingOutOfRange(stored)) {
        Logs::errorf("\"%s\" is damaged: its %s is %d; that setting is not used", name, range->name,
                     stored.*range->field);
    } else if (const int slot = OptionSlotOutOfRange(stored); slot >= 0) {
        // The log counts slots from 1, so index 0 appears as slot 1.
        Logs::errorf("\"%s\" is damaged: its option slot %d is %d; that setting is not used", name, slot + 1,
                     stored.m_optionSlots[slot].m_value);
    }
}

} // namespace

GameProfile::GameProfile()
{
    // A new profile carries a current header, so it can be saved without a Load first.
    m_header.SetHeader(GAME_PROFILE_CONFIGURATION_VERSION, IMAGE_SIZE);
}

void GameProfile::ToImage(uint8_t* image) const
{
    // An option slot uses 5 of its 8 bytes; without the clearing, the other 3 would keep whatever
    // the caller's buffer held.
    std::memset(image, 0, IMAGE_SIZE);
    m_header.WriteHeader(image);
    StorageData::PutInt32(image + OFFSET_ORIENTATION_STYLE, m_orientationStyle);
    StorageData::PutInt32(image + OFFSET_LANGUAGE, m_language);
    StorageData::PutInt32(image + OFFSET_INVERT_Y, m_invertY);
    StorageData::PutInt32(image + OFFSET_CONTROLS_FLIPPED, m_controlsFlipped);
    StorageData::PutInt32(image + OFFSET_MUSIC_TYPE, m_musicType);
    StorageData::PutInt32(image + OFFSET_EFFECTS_VOLUME, m_effectsVolume);
    StorageData::PutInt32(image + OFFSET_MUSIC_VOLUME, m_musicVolume);
    // Copies 436 bytes (484 less 48) unchanged, so reserved content survives a load and save.
    std::memcpy(image + OFFSET_RESERVED, m_reserved, sizeof m_reserved);
    for (int i = 0; i < OPTION_SLOT_COUNT; ++i) {
        // Slot 1 starts at 484 + 8 = 492 and ends the image at 500.
        uint8_t* slot = image + OFFSET_OPTION_SLOTS + i * OPTION_SLOT_SIZE;
        StorageData::PutInt32(slot, m_optionSlots[i].m_value);
        slot[4] = m_optionSlots[i].m_flag;
    }
}

void GameProfile::FromImage(const uint8_t* image)
{
    m_header.ReadHeader(image);
    m_orientationStyle = StorageData::GetInt32(image + OFFSET_ORIENTATION_STYLE);
    m_language = StorageData::GetInt32(image + OFFSET_LANGUAGE);
    m_invertY = StorageData::GetInt32(image + OFFSET_INVERT_Y);
    m_controlsFlipped = StorageData::GetInt32(image + OFFSET_CONTROLS_FLIPPED);
    m_musicType = StorageData::GetInt32(image + OFFSET_MUSIC_TYPE);
    m_effectsVolume = StorageData::GetInt32(image + OFFSET_EFFECTS_VOLUME);
    m_musicVolume = StorageData::GetInt32(image + OFFSET_MUSIC_VOLUME);
    std::memcpy(m_reserved, image + OFFSET_RESERVED, sizeof m_reserved);
    for (int i = 0; i < OPTION_SLOT_COUNT; ++i) {
        const uint8_t* slot = image + OFFSET_OPTION_SLOTS + i * OPTION_SLOT_SIZE;
        m_optionSlots[i].m_value = StorageData::GetInt32(slot);
        m_optionSlots[i].m_flag = slot[4];
    }
}

bool GameProfile::Save(const char* name) const
{
    return WriteClassToFile(this, name);
}

bool GameProfile::Load(const char* name)
{
    // A separate profile, so that a file that is missing or refused leaves this one's values
    // alone.
    GameProfile stored;
    bool result = false;
    const long read = ReadClassFromFile(&stored, name);
    // A negative result means that nothing was read; only the header is then reset, and the result
    // stays false.
    if (read >= 0) {
        ReportDamage(name, StorageData::Refusal(stored.m_header, read, VERSION, IMAGE_SIZE), stored);
        switch (CheckStorageData(&stored)) {
        case STORAGE_DATA_OK:
            *this = stored;
            result = true;
            break;
        case STORAGE_DATA_SIZE_DIFFERS:
        case STORAGE_DATA_VERSION_DIFFERS: {
            uint8_t image[IMAGE_SIZE];
            uint8_t storedImage[IMAGE_SIZE];
            // The merge works on bytes: the current values are laid down first and the stored ones
            // copied over their beginning. A stored size of 44 replaces everything up to the
            // effects volume (bytes 40 to 43) and keeps the current music volume.
            ToImage(image);
            stored.ToImage(storedImage);
            // The size comes from the file, so it is clamped to the buffers: -4 copies nothing and
            // 600 copies 500 bytes.
            std::memcpy(image, storedImage, std::clamp(stored.m_header.m_size, 0, static_cast<int32_t>(IMAGE_SIZE)));
            FromImage(image);
            break;
        }
        case STORAGE_DATA_INCOMPATIBLE:
            result = true;
            break;
        }
    }
    // The steps above may have brought in the file's own header; resetting it makes the next Save
    // write the current version and size.
    m_header.SetHeader(GAME_PROFILE_CONFIGURATION_VERSION, IMAGE_SIZE);
    return result;
}
