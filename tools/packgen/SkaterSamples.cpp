// The skater's models: every character's figure with its texture, the
// skater's and the board's animations, the board with its default part
// textures, and the phone prop of the "cell_" clips. The profiles and part
// libraries come with the inventory samples.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/SkaterFilesWriter.h"

namespace {

// The scene files of the characters, as the game's resource table names
// them, with their looks: the tattooed guy in a red striped shirt, the punk
// in green with blond hair.
struct Character
{
    const char* model;
    const char* texture;
    packkit::SkaterFigure::Look look;
};
const Character kCharacters[] = {
    { "CHAR_TATOOGUY.bdae", "char_tatooguy.tga", packkit::SkaterFilesWriter::kLook },
    { "CHAR_PUNK.bdae",
      "char_punk.tga",
      { { 60, 160, 70 }, { 35, 35, 40 }, { 235, 210, 90 }, { 245, 200, 165 }, { 150, 30, 30 } } },
};

} // namespace

void WriteSkaterSamples(PackFolder& pack)
{
    const packkit::SkaterFilesWriter writer;
    // The first two files are the default character's model and texture,
    // the rest are shared.
    const std::vector<packkit::SkaterFilesWriter::File> files = writer.modelFiles();
    for (size_t i = 2; i < files.size(); ++i)
        pack.add(files[i].name, files[i].bytes);
    for (const Character& character : kCharacters)
        for (const auto& file :
             packkit::SkaterFilesWriter::CharacterFiles(character.model, character.texture, character.look))
            pack.add(file.name, file.bytes);
}
