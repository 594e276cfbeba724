// The inventory descriptors: the deck, truck and wheel libraries, their
// performance profiles, the characters' performance profiles and equipment
// lists ("SkaterInventory.gmap" and one list file per character and kind).
// Made-up parts with round figures; every list names each library entry of
// its kind once.
// Each part has its texture (its colour with the part's grain) and the
// shop's preview model, named after the texture (".bdae"): the board's part
// wearing it, with a "lock" node and one still clip "idle".

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/BdaeWriter.h"
#include "packkit/GmapWriter.h"
#include "packkit/SkaterFigure.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Integers 1 to 5 and 7 to 9 of a performance profile; integer 6 is the
// count of the profile's voices. A character's figures (4 to 6) are cells
// of the menus' eight-cell bars; a part's (1 to 3) are what it adds. Any
// board brings each of the skater's statistics to its cap of eight, so a
// ride is the same whichever the parts.
using Figures = std::vector<int32_t>;

struct BoardPart
{
    const char* name;
    const char* texture; // applied in place of the board's own texture
    Figures figures;
};

struct Kind
{
    const char* library;
    const char* profiles;
    const char* listSuffix; // of each character's list file of this kind
    std::vector<BoardPart> parts;
};

// In the order of the part kinds: decks, trucks, wheels.
const Kind kKinds[] = {
    { "SkateboardDeckLibrary.gmap",
      "SkateboardDeckPerformanceProfile.gmap",
      "_decks.gmap",
      { { "Plain Maple", "deck_plain_maple.tga", { 2, 2, 2, 2, 2, 2, 2, 2 } },
        { "Night Owl", "deck_night_owl.tga", { 3, 2, 3, 2, 2, 3, 2, 3 } },
        { "Sunburst", "deck_sunburst.tga", { 2, 3, 2, 3, 3, 2, 3, 2 } } } },
    { "SkateboardTruckLibrary.gmap",
      "SkateboardTruckPerformanceProfile.gmap",
      "_trucks.gmap",
      { { "Silver Kingpin", "truck_silver.tga", { 1, 1, 1, 1, 1, 1, 1, 1 } },
        { "Black Iron", "truck_black_iron.tga", { 1, 2, 2, 1, 1, 2, 1, 1 } } } },
    { "SkateboardWheelLibrary.gmap",
      "SkateboardWheelPerformanceProfile.gmap",
      "_wheels.gmap",
      { { "Street 52", "wheel_street.tga", { 1, 1, 1, 1, 1, 1, 1, 1 } },
        { "Park 54", "wheel_park.tga", { 2, 1, 1, 2, 1, 1, 2, 1 } },
        { "Cruiser 60", "wheel_cruiser.tga", { 2, 1, 2, 1, 2, 1, 1, 2 } } } },
};

struct Item
{
    const char* name; // a library entry of the list's kind
    bool selected; // the part the character starts on
    bool owned; // owned from the start
    int32_t tag; // kept in the part's save slot; -1 for none
};

struct Character
{
    const char* name; // of its list files
    const char* displayName; // the profile's, which the menus show
    const char* voices; // voice names separated by ";"
    Figures figures;
    std::vector<Item> lists[3]; // decks, trucks, wheels
};

// In character order. Item n of each list is what item n of the shop's
// carousel of that kind shows, so every list names each library entry of
// its kind once, in the library's order: until a character is selected the
// main menu's shop shows any character's names over the last selected
// one's carousel, at first the library's order. Its deck carousel opens on
// the first deck and equips it, so every character starts on that deck; a
// locked truck or wheel is not equipped, so those may differ.
const Character kCharacters[] = {
    { "tatooguy",
      "Tattoo Guy",
      "tatooguy_yeah.wav;tatooguy_ouch.wav",
      { 5, 6, 5, 4, 5, 5, 6, 5 },
      { { { "Plain Maple", true, true, 0 }, { "Night Owl", false, false, 1 }, { "Sunburst", false, false, 2 } },
        { { "Silver Kingpin", true, true, 0 }, { "Black Iron", false, false, 1 } },
        { { "Street 52", true, true, 0 }, { "Park 54", false, true, 1 }, { "Cruiser 60", false, false, 2 } } } },
    { "punk",
      "Punk",
      "punk_yeah.wav;punk_ouch.wav;punk_woo.wav",
      { 6, 5, 5, 5, 4, 6, 5, 5 },
      { { { "Plain Maple", true, true, 1 }, { "Night Owl", false, false, 2 }, { "Sunburst", false, true, 0 } },
        { { "Silver Kingpin", false, false, 1 }, { "Black Iron", true, true, 0 } },
        { { "Street 52", false, false, 1 }, { "Park 54", true, true, 0 }, { "Cruiser 60", false, false, 2 } } } },
};

int32_t VoiceCount(const std::string& voices)
{
    if (voices.empty())
        return 0;
    int32_t count = 1;
    for (char c : voices)
        count += c == ';';
    return count;
}

// A text, integers 1 to 5, a text, integers 6 to 9.
void AddProfile(packkit::GmapWriter& file, const std::string& voices, const std::string& name, const Figures& figures)
{
    packkit::ByteWriter& record = file.record();
    record.string(voices);
    for (int i = 0; i < 5; ++i)
        record.int32(figures[i]);
    record.string(name).int32(VoiceCount(voices));
    for (int i = 5; i < 8; ++i)
        record.int32(figures[i]);
}

std::string PreviewModel(const BoardPart& part)
{
    const std::string texture = part.texture;
    return texture.substr(0, texture.rfind('.')) + ".bdae";
}

// Animation, texture, scene file, name, value: the shop shows the preview.
void AddLibraryEntry(packkit::GmapWriter& file, const BoardPart& part)
{
    const std::string preview = "./" + PreviewModel(part);
    file.record().string(preview).string(part.texture).string(preview).string(part.name).int32(0);
}

// The part's texture in its colour, and its preview: the board's part
// wearing it, with a still clip "idle".
void WritePartFiles(PackFolder& pack, int kind, const BoardPart& part, const uint8_t colour[3])
{
    pack.add(part.texture, packkit::SkaterFigure::PartTexture(kind, colour));
    packkit::bdae::Scene preview = packkit::SkaterFigure::PartPreview(kind, part.texture);
    preview.clips = { packkit::bdae::Clip{ "idle", 0, 1000 } };
    pack.add(PreviewModel(part), packkit::BdaeWriter::write(preview));
}

void WriteBoardParts(PackFolder& pack)
{
    for (size_t kind = 0; kind < std::size(kKinds); ++kind) {
        packkit::GmapWriter library;
        packkit::GmapWriter profiles;
        for (size_t i = 0; i < kKinds[kind].parts.size(); ++i) {
            const BoardPart& part = kKinds[kind].parts[i];
            AddLibraryEntry(library, part);
            AddProfile(profiles, "", part.name, part.figures);
            const uint8_t colour[3] = { uint8_t(80 + 80 * kind), uint8_t(60 + 90 * i), uint8_t(200 - 60 * kind) };
            WritePartFiles(pack, int(kind), part, colour);
        }
        pack.add(kKinds[kind].library, library.bytes());
        pack.add(kKinds[kind].profiles, profiles.bytes());
    }
}

std::vector<uint8_t> ItemList(const std::vector<Item>& items)
{
    packkit::GmapWriter file;
    for (const Item& item : items)
        file.record().int32(item.selected).string(item.name).int32(item.owned).int32(item.tag);
    return file.bytes();
}

// The game's eight character rows alternate between the two characters;
// each character's lists are written once.
constexpr int kCharacterRows = 8;

void WriteCharacters(PackFolder& pack)
{
    packkit::GmapWriter profiles;
    packkit::GmapWriter inventory;
    constexpr int kModels = static_cast<int>(std::size(kCharacters));
    for (int row = 0; row < kCharacterRows; ++row) {
        const Character& character = kCharacters[row % kModels];
        AddProfile(profiles, character.voices, character.displayName, character.figures);
        packkit::ByteWriter& record = inventory.record();
        for (int kind = 0; kind < 3; ++kind) {
            const std::string list = character.name + std::string(kKinds[kind].listSuffix);
            record.string(list);
            if (row < kModels)
                pack.add(list, ItemList(character.lists[kind]));
        }
    }
    pack.add("SkaterPerformanceProfile.gmap", profiles.bytes());
    pack.add("SkaterInventory.gmap", inventory.bytes());
}

} // namespace

void WriteInventorySamples(PackFolder& pack)
{
    WriteBoardParts(pack);
    WriteCharacters(pack);
}
