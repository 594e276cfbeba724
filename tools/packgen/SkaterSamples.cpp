// The skater's models: every character's model, the skater's and the
// board's animations, the board with its default deck texture, and the phone
// prop of the "cell_" clips. The profiles and part libraries come with the
// inventory samples.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/SkaterFilesWriter.h"

namespace {

// The scene files of the characters, as the game's resource table names them.
const char* const kCharacterModels[] = { "CHAR_TATOOGUY.bdae", "CHAR_PUNK.bdae" };

} // namespace

void WriteSkaterSamples(PackFolder& pack)
{
    const packkit::SkaterFilesWriter writer;
    // The first file is the character's model, the rest are shared.
    const std::vector<packkit::SkaterFilesWriter::File> files = writer.modelFiles(kCharacterModels[0]);
    for (const packkit::SkaterFilesWriter::File& file : files)
        pack.add(file.name, file.bytes);
    for (const char* model : kCharacterModels)
        if (model != files.front().name)
            pack.add(model, files.front().bytes);
}
