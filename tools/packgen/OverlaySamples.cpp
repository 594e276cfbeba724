// The social overlay's string pack "ovq_str.pak", beside "_packMac" in the
// bundle folder: strings 0 to 242 of the tables "EN", "DE", "FR", "IT" and
// "SP" (".off" and ".bin" records, zlib-packed). English holds every text,
// written for this project from each string's use in the overlay's screens;
// the other languages repeat it behind their code ("[DE] Log in"). Strings
// that screens use as formats carry exactly the conversions they pass.
// Strings no screen shows yet hold plausible captions. The fonts and sprites
// are OverlayFontSamples.cpp and OverlayArtSamples.cpp.

#include "OverlayPackChecks.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/OverlayPackWriter.h"
#include "packkit/OverlayStringTableWriter.h"

#include <string>

namespace {

// The country names of the profile's country list (its codes 1 to 83 in
// this order: US, AR, AU, ...), strings 52 to 134.
const char* const kCountries[] = {
    "United States",
    "Argentina",
    "Australia",
    "Austria",
    "Belgium",
    "Botswana",
    "Brazil",
    "Bulgaria",
    "Central African Republic",
    "Cameroon",
    "Canada",
    "Chile",
    "Colombia",
    "Croatia",
    "Czech Republic",
    "Denmark",
    "Dominican Republic",
    "Finland",
    "France",
    "Ecuador",
    "Egypt",
    "El Salvador",
    "Estonia",
    "Germany",
    "Greece",
    "Guatemala",
    "Guinea",
    "Honduras",
    "Hong Kong",
    "Hungary",
    "India",
    "Indonesia",
    "Ireland",
    "Italy",
    "Ivory Coast",
    "Jamaica",
    "Japan",
    "Jordan",
    "Kenya",
    "Latvia",
    "Liechtenstein",
    "Lithuania",
    "Luxembourg",
    "Macao",
    "Macedonia",
    "Madagascar",
    "Malaysia",
    "Mali",
    "Malta",
    "Mauritius",
    "Mexico",
    "Moldova",
    "Montenegro",
    "Netherlands",
    "New Zealand",
    "Nicaragua",
    "Niger",
    "Norway",
    "Panama",
    "Paraguay",
    "Peru",
    "Philippines",
    "Poland",
    "Portugal",
    "Puerto Rico",
    "Romania",
    "Russia",
    "American Samoa",
    "Senegal",
    "Singapore",
    "South Africa",
    "Spain",
    "Slovenia",
    "Sweden",
    "Switzerland",
    "Taiwan",
    "Thailand",
    "Turkey",
    "United Arab Emirates",
    "United Kingdom",
    "Uruguay",
    "British Virgin Islands",
    "Venezuela",
};
constexpr int kFirstCountry = 52;
static_assert(sizeof kCountries / sizeof kCountries[0] == 83, "the country list has 83 entries");

struct Text
{
    int id;
    const char* english;
};

// Every string but the country names, by id. Where a screen formats a
// string, the comment says with what.
const Text kTexts[] = {
    { 0, "Back" },
    { 1, "Online" },
    { 2, "Log out" },
    { 3, "OK" },
    { 4, "User name" },
    { 5, "Password" },
    { 6, "Log in" },
    { 7, "Forgot?" }, // over the forgotten password's button, a line of its width
    { 8, "Enter your user name: your password will be sent to your e-mail address." },
    { 9, "Welcome" },
    { 10, "Choose a user name" },
    { 11, "E-mail" },
    { 12, "Choose a password" },
    { 13, "Repeat the password" },
    { 14, "Send me news by e-mail" },
    { 15, "Register" },
    { 16, "Language" },
    { 17, "The service is closed for maintenance. Please try again later." }, // error 97
    { 18, "An e-mail address cannot hold blanks." }, // error 55
    { 19, "Yes" },
    { 20, "No" },
    { 21, "Cancel" },
    { 22, "Error" },
    { 23, "New message" },
    { 24, "Unread messages: %d" }, // the count, which reads right for one as for many
    { 25, "Messages" },
    { 26, "Message" },
    { 27, "Inbox" },
    { 28, "News" },
    { 29, "Friends" },
    { 30, "Playing %s" }, // the game the friend plays
    { 31, "Online" },
    { 32, "Offline" },
    { 33, "Away" },
    { 34, "Busy" },
    { 35, "Chat" },
    { 36, "Profile" },
    { 37, "Remove this friend?" },
    { 38, "Please confirm" },
    { 39, "Mailbox" },
    { 40, "From:" },
    { 41, "To:" },
    { 42, "Send" },
    { 43, "E-mail:" },
    { 44, "User name:" },
    { 45, "Password:" },
    { 46, "Remember me" },
    { 47, "Change password" },
    { 48, "Current password" },
    { 49, "New password" },
    { 50, "Repeat the new password" },
    { 51, "Change" },
    { 135, "My profile" },
    { 136, "Network error. Check your connection and try again." }, // any other error
    { 137, "The service did not answer in time. Please try again." }, // error 41, time-outs
    { 138, "Please enter your user name." }, // error 46
    { 139, "Please enter your password." }, // error 47
    { 140, "Please choose a password." }, // error 1004
    { 141, "There is no account with this user name." }, // error 48
    { 142, "The password is wrong." }, // error 49
    { 143, "Please try again later." },
    { 144, "This user name is taken. Please choose another one." }, // error 60
    { 145, "This e-mail address belongs to another account." }, // error 62
    { 146, "This player is your friend already." }, // error 63
    { 147, "Your friend list is full." }, // error 65
    { 148, "Something went wrong." },
    { 149, "The two passwords differ." }, // error 1000
    { 150, "Receiver" },
    { 151, "Hi! Shall we be friends?" }, // sent with friend requests
    { 152, "Friend request" },
    { 153, "Accept" },
    { 154, "Please enter your current password." }, // error 1001
    { 155, "Please enter a new password." }, // error 1002
    { 156, "Trophy score" },
    { 157, "Trophies" },
    { 158, "Compare" },
    { 159, "Come and chat with me!" }, // a chat invitation, in the friend's language
    { 160, "%s has left the room." }, // the nick
    { 161, "Room" },
    { 162, "The chat was disconnected (error %d)." }, // the connection's error code
    { 163, "Rooms" },
    { 164, "Participants" },
    { 165, "Invite" },
    { 166, "Chat invitation " }, // followed by the number of pending invitations
    { 167, "Rate this player" },
    { 168, "Add a friend" },
    { 169, "Reputation" },
    { 170, "vote" }, // after a count of 1
    { 171, "votes" }, // after any other count
    { 172, "%s has joined the room." }, // the nick
    { 173, "Room full" },
    { 174, "You have been disconnected from the service." },
    { 175, "You cannot add yourself as a friend." },
    { 176, "There is no player of this name." }, // error 67
    { 177, "Delete this message?" },
    { 178, "Your message has been sent." },
    { 179, "Please enter a receiver." },
    { 180, "Reply" },
    { 181, "Delete" },
    { 182, "Refresh" },
    { 183, "Sent messages" },
    { 184, "Please enter your e-mail address." }, // error 54
    { 185, "This player has not answered your friend request yet." }, // error 69
    { 186, "Your password has been sent to your e-mail address." },
    { 187, "Away" },
    { 188, "Please write a message." },
    { 189, "Game invitation " }, // followed by the number of pending invitations
    { 190, "Please use only letters, digits and '_'." }, // error 1003
    { 191, "Your password has been changed." },
    { 192, "This room is full." },
    { 193, "How do you want to play?" },
    { 194, "Free skate" },
    { 195, "Challenge" },
    // The game, twice (two lines, clear of the question's buttons).
    { 196, "Your %s trophies are unbound. Bind %s trophies here?" },
    { 197, "Another account has your %s trophies. Bind %s's here?" },
    { 198, "Thank you for your vote!" },
    { 199, "Leave this room?" },
    { 200, "Leave the chat?" },
    { 201, "Play with a friend" },
    { 202, "Add %s as a friend?" }, // the name
    { 203, "I have read and accept the terms of use" },
    { 204, "Welcome to the chat!" },
    { 205, "Your account has been made. Log in now?" },
    { 206, "You cannot have more than 8 rooms open." },
    { 207, "This player takes no friend requests." }, // error 70
    { 208, "The room took too long to answer." },
    { 209, "Terms of use" },
    { 210, "This player is not your friend any more." },
    { 211, "Your photo becomes your new avatar." },
    { 212, "This avatar is not ready yet." },
    { 213, "This avatar cannot be chosen." },
    { 214, "Delete this avatar?" },
    { 215, "You have 10 photos already. Replace one of them?" },
    { 216, "Choose the photo to replace" },
    { 217, "This message does not exist any more." }, // error 93
    { 218, "Leaderboard" },
    { 219, "Delete" },
    { 220, "Edit" },
    { 221, "Profile" },
    { 222, "Avatar" },
    { 223, "Chat" },
    { 224, "Trophies" },
    { 225, "Write" },
    { 226, "Reply" },
    { 227, "Delete" },
    { 228, "Country" },
    { 229, "Online" },
    { 230, "Offline" },
    { 231, "Games" },
    { 232, "Loading..." },
    { 233, "Sent" },
    { 234, "Received" },
    { 235, "Comparison" },
    { 236, "Choose an avatar" },
    { 237, "Choose your country" },
    { 238, "Photo" },
    { 239, "Colours" },
    { 240, "Friends" },
    { 241, "Notice" },
    { 242, "Your account has logged in from another place." },
};

const char* const kLanguages[] = { "EN", "DE", "FR", "IT", "SP" };

// The English text of every id, in order.
std::vector<std::string> EnglishTexts()
{
    std::vector<std::string> texts(kOverlayStringCount);
    for (int i = 0; i < 83; ++i)
        texts[kFirstCountry + i] = kCountries[i];
    for (const Text& text : kTexts)
        texts[text.id] = text.english;
    return texts;
}

// The tables of every language; false, with the run failed, when a string
// lacks its text in one of them.
bool StringPack(PackFolder& folder, std::vector<uint8_t>& bytes)
{
    const std::vector<std::string> english = EnglishTexts();
    packkit::OverlayPackWriter pack(packkit::OverlayPackWriter::ZLIB);
    for (const std::string language : kLanguages) {
        const std::string tag = language == "EN" ? "" : "[" + language + "] ";
        std::vector<std::string> texts;
        for (const std::string& text : english)
            texts.push_back(text.empty() ? text : tag + text);
        const std::string missing = MissingString(language, texts);
        if (!missing.empty())
            return folder.fail("ovq_str.pak: " + missing);
        packkit::OverlayStringTableWriter table;
        for (const std::string& text : texts)
            table.add(text);
        pack.add(language + ".off", table.offsets());
        pack.add(language + ".bin", table.texts());
    }
    bytes = pack.bytes();
    return true;
}

} // namespace

void WriteOverlaySamples(PackFolder& folder)
{
    std::vector<uint8_t> bytes;
    if (StringPack(folder, bytes))
        folder.addBesidePack("ovq_str.pak", bytes);
}
