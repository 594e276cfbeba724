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
// ever gain entries at their ends. "MENU" is table 2. Table 3 holds the
// challenges' texts (challenge 1's description is its text 0); table 5 the
// trick names, by the tricks' text ids ((5 << 16) | text), every text up to
// the last id the skater's code and automats name: the melon squasher's
// trick at 9, the two manuals at 12 and 13, the eleven grind types' tricks
// within 24 to 35 (50-50 24, five-o 25, nose grind 30, the slides between),
// any grind and any lip at 38 and 39, the spins at 40 to 51.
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
    { "CHALLENGE",
      { { "CH01_DESC", "Beat my score: 5000 points in one minute !" },
        { "CH01_START", "Show me what you can do on this board." },
        { "CH01_WIN", "Nice run ! You beat my score." },
        { "CH01_LOSE", "Not this time. Try again !" },
        { "CH01_HINT", "Chain grinds and manuals into big combos." } } },
    { "TUTORIAL",
      { { "PUSH", "Hold up to push." },
        { "OLLIE", "Tap A to ollie." },
        { "GRIND", "Jump onto a rail and hold B to grind." },
        { "MANUAL", "Tilt the phone back to hold a manual." } } },
    { "TRICKS",
      { { "OLLIE", "Ollie" },
        { "NOLLIE", "Nollie" },
        { "FAKIE_OLLIE", "Fakie Ollie" },
        { "KICKFLIP", "Kickflip" },
        { "HEELFLIP", "Heelflip" },
        { "POP_SHOVE_IT", "Pop Shove-it" },
        { "VARIAL_KICKFLIP", "Varial Kickflip" },
        { "HARDFLIP", "Hardflip" },
        { "TRE_FLIP", "360 Flip" },
        { "MELON", "Melon Grab" },
        { "INDY", "Indy Grab" },
        { "NOSEGRAB", "Nosegrab" },
        { "MANUAL", "Manual" },
        { "NOSE_MANUAL", "Nose Manual" },
        { "TAILGRAB", "Tailgrab" },
        { "STALEFISH", "Stalefish" },
        { "MUTE", "Mute Grab" },
        { "METHOD", "Method" },
        { "BENIHANA", "Benihana" },
        { "AIRWALK", "Airwalk" },
        { "ROCKET_AIR", "Rocket Air" },
        { "JAPAN_AIR", "Japan Air" },
        { "MADONNA", "Madonna" },
        { "JUDO_AIR", "Judo Air" },
        { "FIFTY_FIFTY", "50-50 Grind" },
        { "FIVE_O", "5-0 Grind" },
        { "BOARDSLIDE", "Boardslide" },
        { "NOSEBLUNT", "Noseblunt Slide" },
        { "TAILSLIDE", "Tailslide" },
        { "BLUNTSLIDE", "Bluntslide" },
        { "NOSEGRIND", "Nosegrind" },
        { "LIPSLIDE", "Lipslide" },
        { "CROOKED", "Crooked Grind" },
        { "NOSESLIDE", "Noseslide" },
        { "FEEBLE", "Feeble Grind" },
        { "SMITH", "Smith Grind" },
        { "ROCK_TO_FAKIE", "Rock to Fakie" },
        { "AXLE_STALL", "Axle Stall" },
        { "ANY_GRIND", "Grind" },
        { "ANY_LIP", "Lip Trick" },
        { "SPIN_180", "180" },
        { "FS_180", "Frontside 180" },
        { "BS_180", "Backside 180" },
        { "FAKIE_180", "Fakie 180" },
        { "HALF_CAB", "Half Cab" },
        { "SPIN_360", "360" },
        { "FS_360", "Frontside 360" },
        { "BS_360", "Backside 360" },
        { "SPIN_540", "540" },
        { "SPIN_720", "720" },
        { "SPIN_900", "900" },
        { "SPIN_1080", "1080" } } },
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
