/*
 * Turns the command line into the fields of a ShellOptions and holds the help text that describes
 * them. parse walks the arguments once, matches each against the known options and writes straight
 * into the object, so a field whose option is absent keeps the default from the header. Options
 * with a number go through parseWhole, ports by way of parsePort, and the text is stored only once
 * its range is checked. Rules that involve the finished set of options are tested after the walk.
 * The first problem ends parsing with false and a message for the user.
 */
#include "ShellOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The largest --frames value taken (over a year at 60 frames per second).
constexpr long MAX_FRAMES = 2000000000L;

// A whole decimal number from low to high, nothing else in the text.
bool parseWhole(const char* text, long low, long high, long& out)
{
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a value left by an earlier call would
    // make a good number look out of range.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // With "60x" end stops at the x, so the text is refused; with no digits at all end stays at
    // text. On a refusal out keeps its old value.
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high)
        return false;
    out = value;
    return true;
}

// Port 0 is refused here because a 0 in servicePort or chatPort already means that the standard
// port is kept.
bool parsePort(const char* text, int& out)
{
    long value = 0;
    if (!parseWhole(text, 1, 65535, value))
        return false;
    // The range check above keeps the value within 65535, so narrowing it to int loses nothing.
    out = int(value);
    return true;
}

} // namespace

const char* ShellOptions::usage()
{
    // The adjacent pieces join into one string literal, which the caller must not free. The
    // defaults named in it are written by hand, so a changed default in the header has to be
    // changed here too.
    return "usage: skate [options]\n"
           "  --data DIR          the folder holding the game data folder _packMac (default: data)\n"
           "  --documents DIR     where the save files go (default: $SKATE_DOCUMENTS, else\n"
           "                      the Documents folder beside the data folder; with\n"
           "                      --input-script, a fresh folder removed when the run ends)\n"
           "  --headless          draw offscreen, without a window\n"
           "  --frames N          run N frames, then quit\n"
           "  --screenshot FILE   write the last frame as a PNG file\n"
           "  --developer         keys reach the game as developer keys, and the\n"
           "                      developer cheats can be armed\n"
           "  --tilt-script FILE  tilt readings, one \"x y z\" line per reading\n"
           "  --link-host URL     the store links' redirect service (default: http://redirect.invalid)\n"
           "  --catalogue-host URL  the catalogue's service: configuration, packs, demo files\n"
           "                      (default: http://catalogue.invalid)\n"
           "  --photos DIR        the photo library: the PNG and JPEG pictures of the folder\n"
           "                      (default: none)\n"
           "  --music DIR         the music library: the songs of the folder and its folders\n"
           "                      (WAV, FLAC, Ogg Vorbis; default: $SKATE_MUSIC, else the\n"
           "                      desktop's music folder, XDG_MUSIC_DIR or ~/Music)\n"
           "  --input-script FILE play the file's input into the game, then quit (exit 1 when a\n"
           "                      step fails, 2 when a line is bad)\n"
           "  --fixed-time        the clocks advance by one frame interval a frame, so a run\n"
           "                      goes the same way each time, as fast as the machine draws\n"
           "  --sound-file FILE   with --fixed-time: the game's sound, mixed a frame at a time by\n"
           "                      its clock, goes to FILE (WAV, 16-bit stereo, 44100 Hz)\n"
           "  --service-port N    the port of the player service's hosts (default: 80)\n"
           "  --chat-port N       the port of the chat's XMPP server (default: 5222)\n"
           "  --verbose           the log shows the developer traces too (as SKATE_LOG=trace)\n"
           "  --help              this text\n"
           "In the window, as the phone's two thumbs: W A S D push the stick, L or Space is A,\n"
           "K is B, Return pauses, Escape goes back; the left mouse button is a finger, the right\n"
           "one (or Control with the left) a second one; on a gamepad the left stick or the d-pad\n"
           "pushes the stick, A and B are A and B, Start pauses, Back goes back. The arrow keys\n"
           "tilt, F5 and F6 turn the device; in a developer run the other keys are the developer's.\n";
}

// Fields are set as their options are met: when an option is repeated the last value wins, and
// after a false return the options before the bad one have already taken effect.
bool ShellOptions::parse(int argc, const char* const* argv, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        const bool hasValue = i + 1 < argc;
        // Takes the next argument as it stands, even one that starts with dashes: "--data
        // --headless" makes the data folder "--headless" and leaves headless false.
        auto value = [&](std::string& out) {
            if (!hasValue) {
                error = std::string(option) + " needs a value";
                return false;
            }
            // Moving i here keeps the loop from reading the value as an option: for "--frames 60"
            // i goes from 1 to 2, and the loop then goes on at 3.
            out = argv[++i];
            return true;
        };
        if (std::strcmp(option, "--data") == 0) {
            if (!value(dataFolder))
                return false;
        } else if (std::strcmp(option, "--documents") == 0) {
            if (!value(documentsFolder))
                return false;
        } else if (std::strcmp(option, "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(option, "--frames") == 0) {
            std::string text;
            if (!value(text))
                return false;
            // An explicit 0 is refused; running without a limit is asked for by leaving --frames
            // out. The upper limit also fits a 32-bit long.
            if (!parseWhole(text.c_str(), 1, MAX_FRAMES, frames)) {
                error = "--frames needs a whole number from 1 to 2000000000, not \"" + text + "\"";
                return false;
            }
        } else if (std::strcmp(option, "--screenshot") == 0) {
            if (!value(screenshot))
                return false;
        } else if (std::strcmp(option, "--developer") == 0) {
            developer = true;
        } else if (std::strcmp(option, "--tilt-script") == 0) {
            if (!value(tiltScript))
                return false;
        } else if (std::strcmp(option, "--link-host") == 0) {
            if (!value(linkHost))
                return false;
        } else if (std::strcmp(option, "--catalogue-host") == 0) {
            if (!value(catalogueHost))
                return false;
        } else if (std::strcmp(option, "--photos") == 0) {
            if (!value(photosFolder))
                return false;
        } else if (std::strcmp(option, "--music") == 0) {
            if (!value(musicFolder))
                return false;
        } else if (std::strcmp(option, "--input-script") == 0) {
            if (!value(inputScript))
                return false;
        } else if (std::strcmp(option, "--fixed-time") == 0) {
            fixedTime = true;
        } else if (std::strcmp(option, "--verbose") == 0) {
            verbose = true;
        } else if (std::strcmp(option, "--sound-file") == 0) {
            if (!value(soundFile))
                return false;
        } else if (std::strcmp(option, "--service-port") == 0 || std::strcmp(option, "--chat-port") == 0) {
            std::string text;
            if (!value(text))
                return false;
            // The character after the two dashes tells the options apart: 's' in --service-port,
            // 'c' in --chat-port. Another option added to this branch would need a different test.
            if (!parsePort(text.c_str(), option[2] == 's' ? servicePort : chatPort)) {
                error = std::string(option) + " needs a port from 1 to 65535, not \"" + text + "\"";
                return false;
            }
        } else if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0) {
            // Only a flag is set and parsing goes on, so a bad option after --help still makes
            // parse return false.
            help = true;
        } else {
            // Arguments without dashes end up here as well, since no option takes a bare word
            // except as its value.
            error = std::string("unknown option ") + option;
            return false;
        }
    }
    // The default is "data", so this catches an empty value given to --data. Like the check below
    // it waits for the end of the loop, which lets --sound-file come before --fixed-time.
    if (dataFolder.empty()) {
        error = "--data needs a folder";
        return false;
    }
    // Only a run on the frames' clock mixes its sound by hand.
    if (!soundFile.empty() && !fixedTime) {
        error = "--sound-file needs --fixed-time";
        return false;
    }
    return true;
}
