// The text tables "text.<code>.bin" of the six languages. English holds every
// text; the other languages repeat it behind their code ("[FR] Play"), so a
// screen shows at once which language it reads.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/TextTableWriter.h"

namespace {

struct SampleText
{
    const char* name;
    const char* english;
};

struct SampleTable
{
    const char* name;
    std::vector<SampleText> texts;
};

// Texts are found by table and text number too, so tables and texts only
// ever gain entries at their ends. "MENU" is table 2.
const SampleTable kTables[] = {
    { "SYSTEM",
      { { "LOADING", "Loading..." },
        { "PAUSED", "Paused" },
        { "OK", "OK" },
        { "CANCEL", "Cancel" },
        { "YES", "Yes" },
        { "NO", "No" },
        { "NO_NETWORK", "No network connection. Try again later !" } } },
    { "HUD",
      { { "SCORE", "Score" },
        { "COMBO", "Combo x%d" },
        { "TIME", "Time" },
        { "NEW_RECORD", "New record !" },
        { "BAIL", "Bail !" } } },
    { "MENU",
      { { "PLAY", "Skate" },
        { "OPTIONS", "Options" },
        { "CREDITS", "Credits" },
        { "ADD_ALL", "Add all songs" },
        { "REWARD_TITLE", "New gear" },
        { "REWARD_DECK", "You unlocked the deck %s" },
        { "REWARD_TRUCK", "You unlocked the trucks %s" },
        { "REWARD_WHEEL", "You unlocked the wheels %s" },
        { "REWARD_CHAR_TITLE", "New skater" },
        { "REWARD_CHARACTERS", "A new skater joins the crew|Pick them in the skater menu" } } },
};

const char* const kLanguages[] = { "EN", "FR", "DE", "SP", "IT", "JP" };

std::vector<uint8_t> TextFile(const std::string& language)
{
    const std::string tag = language == "EN" ? "" : "[" + language + "] ";
    packkit::TextTableWriter file;
    for (const SampleTable& table : kTables) {
        const int number = file.addTable(table.name);
        for (const SampleText& text : table.texts)
            file.addText(number, text.name, tag + text.english);
    }
    return file.bytes();
}

} // namespace

void WriteTextSamples(PackFolder& pack)
{
    for (const char* language : kLanguages)
        pack.add(std::string("text.") + language + ".bin", TextFile(language));
}
