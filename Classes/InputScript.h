#pragma once
// A script of input for a scripted run of the game: one command a line,
// blank lines and text after '#' ignored. Coordinates are the game's 480 x
// 320 landscape space; frames are the view's.
//   wait N               N view frames
//   wait-state NAME      until the top state has that name and is ready
//   wait-movie           until the logo movie is over
//   wait-clip NAME       until the shown movie draws a clip of that name
//   tap-clip NAME        touch the centre of a shown clip of the shown movie
//   down ID X Y, move ID X Y, up ID   one finger, ID 0 to 9
//   key CODE down|up     an engine key code
//   pad BUTTON down|up   a button of a virtual gamepad (a, b, x, y, start,
//                        back; up, down, left, right on its d-pad), which
//                        the window's events bring in as a real one's
//   pad-stick X Y        that gamepad's left stick pushed, X to the right
//                        and Y down, each -1 to 1
//   shot FILE            a PNG of the frame
//   wait-skater-clip NAME  until the skater plays the clip of that name
//   wait-skater STATE    until the skater is in that state, as report-skater
//                        names it: ground, air, grind or bail
//   report-skater        print the skater's fixed steps, pose hash, place,
//                        state and speed
//   report-sound         print how much sound the audio device has played
//   wait-overlay N       until the overlay's top screen has state N and
//                        waits for no answer
//   wait-overlay-chat TEXT  until the overlay's chat, on top, shows a line
//                        TEXT (its words, one space apart) in its room
//   wait-overlay-closed  until no overlay is open
//   tap-overlay X Y      touch a point of the overlay's 480 x 320 screen
//   tap-overlay ITEM     touch the centre of the item of that id in the
//                        menu of the overlay's top screen
//   type TEXT            TEXT (its words, one space apart) typed into the
//                        text control being edited
//   wait-catalogue       until the catalogue is open and at rest on a cover
//                        page (VUV::settled)
//   wait-catalogue-closed  until no catalogue is open
//   tap-catalogue X Y    touch a point of the catalogue's portrait 320 x 480
//                        screen

#include <string>
#include <vector>

class InputScript
{
public:
    static constexpr long MAX_WAIT = 1000000;
    static constexpr int MAX_FINGERS = 10;
    static constexpr long MAX_KEY = 0xffff;
    // Overlay screen states are small numbers.
    static constexpr long MAX_OVERLAY_STATE = 99;
    // Overlay menu item ids are small numbers too.
    static constexpr long MAX_OVERLAY_ITEM = 0xffff;
    // A longer file is refused: a script is typed by hand.
    static constexpr long MAX_BYTES = 1 << 20;

    enum class Kind
    {
        Wait,
        WaitState,
        WaitMovie,
        WaitClip,
        TapClip,
        Down,
        Move,
        Up,
        Key,
        Pad,
        PadStick,
        Shot,
        WaitSkaterClip,
        WaitSkater,
        ReportSkater,
        ReportSound,
        WaitOverlay,
        WaitOverlayChat,
        WaitOverlayClosed,
        TapOverlay,
        TapOverlayItem,
        Type,
        WaitCatalogue,
        WaitCatalogueClosed,
        TapCatalogue,
    };

    struct Command
    {
        Kind kind = Kind::Wait;
        int line = 0;
        // wait: frames; down, move, up: the finger; key: the code; pad: the
        // button; wait-overlay: the screen state; tap-overlay ITEM: the
        // item's id.
        long number = 0;
        // The point: on the landscape screen, or tap-catalogue's on the
        // portrait one; pad-stick: the push.
        float x = 0.0f;
        float y = 0.0f;
        bool pressed = false;
        // wait-state, wait-clip, tap-clip, wait-skater-clip: the name;
        // wait-skater: the state; shot: the file; type, wait-overlay-chat:
        // the text.
        std::string text;
    };

    // The commands of the text; false on the first bad line, with error
    // naming it ("line N: ...") and no commands kept.
    bool parse(const std::string& text, std::string& error);
    // The same for a file (a regular one of at most MAX_BYTES).
    bool load(const std::string& path, std::string& error);

    const std::vector<Command>& commands() const { return m_commands; }

private:
    std::vector<Command> m_commands;
};
