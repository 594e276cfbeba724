// The constant tables read at start-up: "system_pycst.bin",
// "Gameplay_pycst.bin" and "metatypes_pycst.bin". No code asks for a constant
// yet; each table holds the figures the code already fixes, under the class
// and member names a menu's "GetConstant" would use, so that the three files
// load and a query answers. Each value is documented beside it.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/ConstantTableWriter.h"

#include <cstdint>

namespace {

struct Constant
{
    const char* name;
    int32_t value;
};

struct ConstantClass
{
    const char* name;
    std::vector<Constant> members;
};

struct ConstantFile
{
    const char* path;
    std::vector<ConstantClass> classes;
};

const ConstantFile kFiles[] = {
    { "system_pycst.bin",
      { { "System",
          { { "FRAME_RATE", 30 }, // fixed steps per second
            { "STEP_MS", 33 }, // length of one fixed step
            { "SCREEN_WIDTH", 480 }, // the landscape screen
            { "SCREEN_HEIGHT", 320 },
            { "LANGUAGE_COUNT", 6 } } } } }, // EN, FR, DE, SP, IT, JP
    { "Gameplay_pycst.bin",
      { { "Gameplay",
          { { "CHALLENGE_COUNT", 40 }, // challenges 1 to 40
            { "SKATER_COUNT", 2 }, // the characters of "SkaterInventory.gmap"
            { "COMBO_MAX", 99 } } } } }, // highest combo multiplier shown
    { "metatypes_pycst.bin",
      { { "PartKind", // the board-part kinds of the inventory
          { { "DECK", 0 }, { "TRUCK", 1 }, { "WHEEL", 2 } } } } },
};

} // namespace

void WriteConstantSamples(PackFolder& pack)
{
    for (const ConstantFile& file : kFiles) {
        packkit::ConstantTableWriter table;
        for (const ConstantClass& c : file.classes) {
            table.addClass(c.name);
            for (const Constant& member : c.members)
                table.addMember(member.name, member.value);
        }
        pack.add(file.path, table.bytes());
    }
}
