// The movie's lists: character names and profiles, the shop's decks,
// trucks and wheels, and each character's inventory. Each row goes into
// the root variables "array_index" and "array_0" on, then the movie's
// "FillArray_" function copies it.
//
// Profile files may hold fewer rows than the game has characters or shop
// items: rows past the file are skipped.

#include "Game/States/GSMainMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Data/Descriptors/SkatePerformanceProfileDescriptorArray.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "Data/Settings/SkaterResource.h"
#include "IpodLibrary/MediaText.h"

#include <algorithm>

namespace {

constexpr const char* kCharacterProfilesFile = "./SkaterPerformanceProfile.gmap";
// The character row: completion, stance, then the figures.
constexpr int kCharacterFiguresFrom = 2;
constexpr int kShopFiguresFrom = 0;

struct Shop
{
    const char* profiles;
    const char* fillFunction;
};
constexpr Shop kShops[GSMainMenu::kPartKinds] = {
    { "./SkateboardDeckPerformanceProfile.gmap", "FillArray_ShopBoards" },
    { "./SkateboardTruckPerformanceProfile.gmap", "FillArray_ShopTrucks" },
    { "./SkateboardWheelPerformanceProfile.gmap", "FillArray_ShopWheels" },
};

} // namespace

int GSMainMenu::Completion(const SkaterConfiguration& config)
{
    const int set = static_cast<int>(std::count_if(std::begin(config.m_unlockFlags), std::end(config.m_unlockFlags),
                                                   [](uint8_t flag) { return flag != 0; }));
    return std::min(set * 100 / kCompletionFlags, 100);
}

void GSMainMenu::InitPlayerSWF()
{
    const SkatePerformanceProfileDescriptorArray characters(kCharacterProfilesFile);
    SendCharacterNames(characters);
    for (int i = 0; i < kCharacters; ++i)
        SendCharacterProfile(characters, i);
    for (const Shop& shop : kShops)
        SendShop(shop.profiles, shop.fillFunction);
    SendInventories();
}

void GSMainMenu::ResetPlayerSWF(int i)
{
    const SkatePerformanceProfileDescriptorArray characters(kCharacterProfilesFile);
    SendCharacterProfile(characters, i);
    SetFlashVariableInt("array_index", i);
    CallFlashFunction("LoadCharacter");
}

// The names also rename the characters' resource rows, cut to the row's
// field at a character boundary.
void GSMainMenu::SendCharacterNames(const SkatePerformanceProfileDescriptorArray& profiles)
{
    for (int i = 0; i < kCharacters; ++i) {
        const SkatePerformanceProfileDescriptor* profile = profiles.Get(i);
        if (!profile || !profile->m_name) {
            Logs::errorf("\"%s\" has no character %d; its name is not shown", kCharacterProfilesFile, i);
            continue;
        }
        if (SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(i)))
            media::CopyCut(resource->m_name, profile->m_name.get(), sizeof resource->m_name - 1);
        SetFlashVariable(FlashArray[i], profile->m_name.get());
    }
    CallFlashFunction("FillArray_CharNames");
}

void GSMainMenu::SendCharacterProfile(const SkatePerformanceProfileDescriptorArray& profiles, int i)
{
    const SkatePerformanceProfileDescriptor* profile = profiles.Get(i);
    const SkaterConfiguration* config = i >= 0 && i < kCharacters ? m_skaterConfigs[i] : nullptr;
    if (!profile || !config) {
        Logs::errorf("no profile or record for character %d; its row is not sent", i);
        return;
    }
    SetFlashVariableInt("array_index", i);
    SetFlashVariableInt(FlashArray[0], Completion(*config));
    SetFlashVariableInt(FlashArray[1], config->m_goofy ? 0 : 1);
    SetProfileRow(*profile, kCharacterFiguresFrom);
    CallFlashFunction("FillArray_CharProfiles");
}

void GSMainMenu::SendShop(const char* file, const char* fillFunction)
{
    const SkatePerformanceProfileDescriptorArray profiles(file);
    for (uint32_t j = 0; j < profiles.GetCount(); ++j) {
        SetFlashVariableInt("array_index", static_cast<int>(j));
        SetProfileRow(*profiles.Get(static_cast<int>(j)), kShopFiguresFrom);
        CallFlashFunction(fillFunction);
    }
}

// Per character and kind: "array_0" the kind, then the library ids of its
// list, as many as the movie's rows hold.
void GSMainMenu::SendInventories()
{
    const SkateInventoryConfiguration* inventory = Application::GetInstance().m_inventory;
    if (!inventory) {
        Logs::errorf("no inventory: the movie gets no character inventories");
        return;
    }
    for (int i = 0; i < kCharacters; ++i) {
        SetFlashVariableInt("array_index", i);
        for (int kind = 0; kind < kPartKinds; ++kind) {
            SetFlashVariableInt(FlashArray[0], kind);
            const InventoryItemDescriptorArray* items = inventory->GetItems(i, kind);
            const uint32_t count = items ? items->GetCount() : 0;
            if (count >= static_cast<uint32_t>(kFlashArraySize))
                Logs::errorf("character %d lists %u parts of kind %d; the movie gets the first %d", i, count, kind,
                             kFlashArraySize - 1);
            for (uint32_t n = 0; n < count && n + 1 < static_cast<uint32_t>(kFlashArraySize); ++n)
                SetFlashVariableInt(FlashArray[n + 1], items->Get(static_cast<int>(n))->m_mapId);
            CallFlashFunction("FillArray_Inventory");
        }
    }
}
