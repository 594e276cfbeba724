// The social overlay's sprite pack "ovq_res.pak", the login's advert
// picture "ad.png" and the photo library's sample picture in "photos",
// beside "_packMac" in the bundle folder (zlib records): the sprites "menu" (buttons, frames and icons
// of every screen) and "flag" (the country flags), each a ".bsprite" over its
// own ".gtx" atlas, drawn by the generator from the frame tables below
// (OverlayArt.h). Each screen adds the frames it draws to the menu table;
// frames not listed are empty.

#include "NEW_STYLE_Game/OrvixCountryCodes.h"
#include "ArtPicture.h"
#include "GlyphRasterizer.h"
#include "OverlayArt.h"
#include "OverlayPackChecks.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/JpegImageFile.h"
#include "packkit/OverlayPackWriter.h"
#include "packkit/PngImageFile.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The screens draw menu frames up to 292.
constexpr int kMenuFrames = 300;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kPanel = 0xF0202838;
// The trophy cards' face: the panel's colour, opaque.
constexpr uint32_t kCard = 0xFF202838;
constexpr uint32_t kPanelEdge = 0xFFC0C8D8;
constexpr uint32_t kButton = 0xFF3A4458;
constexpr uint32_t kButtonPressed = 0xFF6A7A98;
constexpr uint32_t kButtonEdge = 0xFFB0B8C8;
// Every page's background: dark, as the screens write their names, labels
// and texts on it in white.
constexpr uint32_t kBackdrop = 0xFF10141C;
// The height of a title line that a page writes above a button's touch zone,
// which the button's face reaches up over.
constexpr int kTitleRoom = 20;

ArtFrame Placed(int number, int x, int y, int width, int height, std::vector<ArtBox> boxes, ArtLabel label = {})
{
    ArtFrame frame{ number, width, height, std::move(boxes), std::move(label) };
    frame.x = x;
    frame.y = y;
    return frame;
}

// A button in its normal and pressed looks, frames number and number + 1,
// its symbol moved by (dx, dy) from the centre.
void AddButton(std::vector<ArtFrame>& frames, int number, int x, int y, int width, int height, const char* symbol,
               uint32_t symbolColour, int dx = 0, int dy = 0)
{
    for (const bool pressed : { false, true })
        frames.push_back(Placed(number + pressed, x, y, width, height,
                                { { 0, 0, width, height, pressed ? kButtonPressed : kButton, kButtonEdge } },
                                { symbol, 20, true, symbolColour, dx, dy }));
}

// A message box's frame: a panel with a title bar where the box stands.
ArtFrame BoxFrame(int number, int x, int y, int width, int height)
{
    return Placed(number, x, y, width, height,
                  { { 0, 0, width, height, kPanel, kPanelEdge }, { 1, 1, width - 2, 32, kTitleBar, 0 } });
}

// The loading spinner around the screen's centre, drawn tinted orange: a
// backdrop (frame 195) and twelve segments (196 to 207), one every 30
// degrees clockwise from the top.
void AddSpinner(std::vector<ArtFrame>& frames)
{
    frames.push_back(Placed(195, 192, 112, 96, 96, { { 0, 0, 96, 96, 0x60FFFFFF, kWhite } }));
    for (int i = 0; i < 12; ++i) {
        const double angle = i * 3.14159265358979 / 6;
        const int x = 240 + int(std::lround(28 * std::sin(angle))) - 5;
        const int y = 160 - int(std::lround(28 * std::cos(angle))) - 5;
        frames.push_back(Placed(196 + i, x, y, 10, 10, { { 0, 0, 10, 10, kWhite, 0 } }));
    }
}

// Avatars are 64 x 64: the default picture (frame 224), the pictures of a
// missing avatar per language row (225 to 229: EN, DE, FR, SP, IT), and the
// loading animation (232 to 239: eight squares on a ring, one lit a frame).
void AddAvatars(std::vector<ArtFrame>& frames)
{
    const std::vector<ArtBox> person = { { 0, 0, 64, 64, 0xFF50586A, kButtonEdge },
                                         { 22, 10, 20, 20, 0xFFD0D4DC, 0 },
                                         { 12, 34, 40, 26, 0xFFD0D4DC, 0 } };
    frames.push_back(Placed(224, 0, 0, 64, 64, person));
    const char* const languages[] = { "EN", "DE", "FR", "SP", "IT" };
    for (int row = 0; row < 5; ++row)
        frames.push_back(Placed(225 + row, 0, 0, 64, 64, { { 0, 0, 64, 64, 0xFF50586A, kButtonEdge } },
                                { std::string("? ") + languages[row], 14, true, kWhite }));
    constexpr int kRing[8][2] = { { 11, 0 },  { 8, 8 },   { 0, 11 },  { -8, 8 },
                                  { -11, 0 }, { -8, -8 }, { 0, -11 }, { 8, -8 } };
    for (int lit = 0; lit < 8; ++lit) {
        ArtFrame frame{ 232 + lit, 32, 32, {}, {} };
        for (int k = 0; k < 8; ++k)
            frame.boxes.push_back({ 13 + kRing[k][0], 13 + kRing[k][1], 6, 6, k == lit ? kWhite : 0x80A0A0A0, 0 });
        frames.push_back(frame);
    }
}

// A tick box unticked (17), ticked (16) and pressed (18), drawn at the
// box's own place.
void AddTickBoxes(std::vector<ArtFrame>& frames)
{
    frames.push_back(
        Placed(16, 0, 0, 25, 25, { { 0, 0, 25, 25, kButton, kButtonEdge } }, { "\u2714", 18, true, kOnlineColour }));
    frames.push_back(Placed(17, 0, 0, 25, 25, { { 0, 0, 25, 25, kButton, kButtonEdge } }));
    frames.push_back(Placed(18, 0, 0, 35, 35, { { 0, 0, 35, 35, kButtonPressed, kButtonEdge } }));
}

// The accept button of the conditions in each language row (209 + 3 L):
// enabled, pressed and disabled, the text part of the picture.
void AddAcceptButtons(std::vector<ArtFrame>& frames)
{
    const char* const labels[] = { "Accept", "Akzeptieren", "Accepter", "Aceptar", "Accetta" };
    const uint32_t looks[] = { kButton, kButtonPressed, 0xFF2A2E36 };
    const uint32_t texts[] = { kWhite, kWhite, 0xFF80848C };
    for (int row = 0; row < 5; ++row)
        for (int look = 0; look < 3; ++look)
            frames.push_back(Placed(209 + 3 * row + look, 355, 276, 113, 28,
                                    { { 0, 0, 113, 28, looks[look], kButtonEdge } },
                                    { labels[row], 14, true, texts[look] }));
}

// The service's emblem (31), a skateboard: the login pages show it in
// their top left corner beside their title (14); the text entry and the
// conditions draw it shrunk about their top right corner, which brings it
// to the middle of their top edge.
constexpr int kEmblemX = 4, kEmblemY = 14;

std::vector<ArtBox> Skateboard()
{
    constexpr uint32_t kDeck = 0xFFF08C28, kWheel = 0xFFC8E040;
    return { { 0, 8, 6, 6, kDeck, 0 },    { 50, 8, 6, 6, kDeck, 0 },   { 4, 12, 48, 8, kDeck, 0 },
             { 12, 20, 4, 2, kWheel, 0 }, { 40, 20, 4, 2, kWheel, 0 }, { 9, 22, 10, 8, kWheel, 0 },
             { 37, 22, 10, 8, kWheel, 0 } };
}

// The login screen's pages: their title, emblem, panels, fields, buttons
// and the conditions' scroll bar.
void AddLoginFrames(std::vector<ArtFrame>& frames)
{
    const std::vector<ArtBox> field = { { 0, 0, 366, 53, 0xFF181C24, kButtonEdge } };
    frames.push_back(Placed(14, 140, 8, 200, 44, {}, { "Skate Online", 28, true, kWhite }));
    frames.push_back(Placed(15, 25, 90, 430, 24, { { 0, 0, 430, 4, kPanelEdge, 0 } }));
    frames.push_back(Placed(31, kEmblemX, kEmblemY, 56, 30, Skateboard()));
    frames.push_back(Placed(83, 0, 0, 366, 53, field));
    frames.push_back(Placed(95, 0, 0, 6, 160, { { 0, 0, 6, 160, 0xFF30343C, kButtonEdge } }));
    frames.push_back(Placed(96, 25, 55, 430, 4, { { 0, 0, 430, 4, kPanelEdge, 0 } }));
    frames.push_back(Placed(98, 0, 0, 18, 30, { { 0, 0, 18, 30, kButtonPressed, kWhite } }));
    frames.push_back(
        Placed(108, 58, 92, 366, 110,
               { { 0, 0, 366, 53, 0xFF181C24, kButtonEdge }, { 0, 57, 366, 53, 0xFF181C24, kButtonEdge } }));
    AddTickBoxes(frames);
    for (const bool pressed : { false, true }) {
        const uint32_t fill = pressed ? kButtonPressed : kButton;
        // The title "Log in" stands at x 100 of the button: an arrow left of it.
        frames.push_back(Placed(25 + pressed, 174, 250, 163, 63, { { 0, 0, 163, 63, fill, kButtonEdge } },
                                { "\u2192", 24, true, kWhite, -50, 0 }));
        // The register and forgotten-password buttons reach up over the
        // titles the page writes above their touch zones.
        frames.push_back(Placed(27 + pressed, 406, 249 - kTitleRoom, 62, 65 + kTitleRoom,
                                { { 0, 0, 62, 65 + kTitleRoom, fill, kButtonEdge } },
                                { "+", 24, true, kWhite, 0, kTitleRoom / 2 }));
        frames.push_back(Placed(29 + pressed, 406, 249 - kTitleRoom, 62, 65 + kTitleRoom,
                                { { 0, 0, 62, 65 + kTitleRoom, fill, kButtonEdge } },
                                { "?", 24, true, kWhite, 0, kTitleRoom / 2 }));
        frames.push_back(Placed(84 + pressed, 406, 251, 62, 44, { { 0, 0, 62, 44, fill, kButtonEdge } },
                                { "\u2709", 20, true, kWhite }));
    }
    AddAcceptButtons(frames);
}

// The home screen: the card (114), the six button faces with their symbols
// (111, each tall enough to hold the title the screen writes under its
// touch zone; the buttons have no picture of their own but the pressed one), the
// advert's rim (292), the trophy icon (112), a lit (113) and an unlit (82)
// star, the buttons' pressed looks (115 to 120, at the buttons), the
// leaderboard bar (230, 231), the new-message notice (122, 121) and the
// reputation page (32 to 34).
void AddHomeFrames(std::vector<ArtFrame>& frames)
{
    struct Face
    {
        int pressed, x, y;
        const char* symbol;
    };
    // The touch zones are 71 high, the titles' line below them 13.
    constexpr int kFaceHeight = 84;
    const Face faces[] = { { 116, 326, 10, "\u2605" }, { 115, 252, 10, "\u263A" }, { 117, 400, 10, "\u2716" },
                           { 120, 400, 96, "\u2709" }, { 118, 252, 96, "\u2026" }, { 119, 326, 96, "\u2665" } };
    frames.push_back(Placed(122, 99, 64, 282, 200, { { 0, 0, 282, 200, kPanel, kPanelEdge } }));
    frames.push_back(Placed(32, 120, 70, 240, 180, { { 0, 0, 240, 180, kPanel, kPanelEdge } }));
    ArtFrame faceFrame = Placed(111, 252, 10, 217, 86 + kFaceHeight, {});
    for (const Face& face : faces) {
        const int left = face.x - faceFrame.x, top = face.y - faceFrame.y;
        faceFrame.boxes.push_back({ left, top, 69, kFaceHeight, kButton, kButtonEdge });
        faceFrame.moreLabels.push_back({ face.symbol, 26, true, kWhite, left + 69 / 2 - faceFrame.width / 2,
                                         top + kFaceHeight / 2 - 8 - faceFrame.height / 2 });
    }
    frames.push_back(faceFrame);
    frames.push_back(Placed(114, 10, 20, 230, 150, { { 0, 0, 230, 150, kPanel, kPanelEdge } }));
    frames.push_back(Placed(292, 0, 174, 200, 146, { { 0, 0, 200, 146, 0, kPanelEdge } }));
    for (const Face& face : faces)
        frames.push_back(Placed(face.pressed, face.x, face.y, 69, kFaceHeight,
                                { { 0, 0, 69, kFaceHeight, kButtonPressed, kWhite } },
                                { face.symbol, 26, true, kWhite, 0, -8 }));
    frames.push_back(Placed(34, 120, 150, 240, 50, {}, { "\u263A        \u2639", 30, true, kWhite }));
    frames.push_back(Placed(121, 99, 64, 282, 44, { { 1, 1, 280, 42, kTitleBar, 0 } }));
    frames.push_back(Placed(33, 120, 70, 240, 44, { { 1, 1, 238, 42, kTitleBar, 0 } }));
    frames.push_back(Placed(230, 285, 281, 195, 28, { { 0, 0, 195, 28, kButton, kButtonEdge } }));
    frames.push_back(Placed(231, 285, 281, 195, 28, { { 0, 0, 195, 28, kButtonPressed, kWhite } }));
    frames.push_back(Placed(113, 0, 0, 20, 20, {}, { "\u2605", 18, true, kGoldGlyphColour }));
    frames.push_back(Placed(82, 0, 0, 20, 20, {}, { "\u2606", 18, true, 0xFF808890 }));
    frames.push_back(Placed(112, 0, 0, 18, 18, {}, { "\u2691", 16, true, kGoldGlyphColour }));
}

// The chat screen: its tab strip (2) and message list (181),
// the buttons at their touch zones (invite 169, new room 171, leave the
// room 173, leave the chat 175, colour 166, each with its pressed look; the
// text field 178), the caret (177), the tab separator (168), the
// scrollbar's track (182), the stranger's mark (241), the palette (284)
// with its selection (259) and the eight swatches in the chat's colours
// (260 to 267), and the message bubbles, own and others': top (285, 286),
// bottom (287, 288) and middle (289, 290) pieces.
void AddChatFrames(std::vector<ArtFrame>& frames)
{
    const uint32_t swatches[] = { 0xFF692500, 0xFF00167E, 0xFF005483, 0xFF006A0E,
                                  0xFF928000, 0xFF810259, 0xFF000000, 0xFFA30001 };
    frames.push_back(Placed(2, 136, 19, 344, 32, { { 0, 0, 344, 32, kTitleBar, kPanelEdge } }));
    frames.push_back(Placed(181, 62, 68, 328, 204, { { 0, 0, 328, 204, 0xFFE4E8EE, kPanelEdge } }));
    AddButton(frames, 169, 12, 88, 42, 44, "+", kWhite);
    AddButton(frames, 171, 12, 135, 42, 44, "#", kWhite);
    AddButton(frames, 173, 12, 182, 42, 44, "\u2190", kWhite);
    AddButton(frames, 175, 12, 228, 42, 44, "\u2716", kWhite);
    AddButton(frames, 166, 9, 275, 46, 34, "\u25CF", kGoldGlyphColour);
    frames.push_back(Placed(178, 64, 277, 336, 30, { { 0, 0, 336, 30, 0xFFF4F6F8, kButtonEdge } }));
    frames.push_back(Placed(177, 0, 0, 2, 22, { { 0, 0, 2, 22, 0xFF202020, 0 } }));
    frames.push_back(Placed(168, 0, 0, 2, 32, { { 0, 0, 2, 32, kPanelEdge, 0 } }));
    frames.push_back(Placed(182, 0, 0, 8, 186, { { 0, 0, 8, 186, 0xFF30343C, kButtonEdge } }));
    frames.push_back(Placed(241, 0, 0, 14, 14, { { 0, 0, 14, 14, 0xFFF06050, 0 } }, { "+", 12, true, kWhite }));
    frames.push_back(Placed(284, 100, 59, 283, 199, { { 0, 0, 283, 199, kPanel, kPanelEdge } }));
    frames.push_back(Placed(259, 0, 0, 47, 47, { { 0, 0, 47, 47, 0, kWhite } }));
    for (int i = 0; i < 8; ++i)
        frames.push_back(Placed(260 + i, 0, 0, 35, 35, { { 0, 0, 35, 35, swatches[i], kButtonEdge } }));
    const uint32_t bubbles[] = { 0xFFD8E6F8, 0xFFFFFFFF };
    for (int look = 0; look < 2; ++look) {
        const uint32_t fill = bubbles[look];
        frames.push_back(Placed(285 + look, 75, 0, 300, 9, { { 0, 0, 300, 9, fill, 0 } }));
        frames.push_back(Placed(287 + look, 75, 0, 300, 23, { { 0, 0, 300, 23, fill, 0 } }));
        frames.push_back(Placed(289 + look, 75, 0, 300, 9, { { 0, 0, 300, 9, fill, 0 } }));
    }
}

// The chat invitation pop-up: its panel (102), the title bar (103), refuse (104, 105) and accept (106, 107).
void AddInvitationFrames(std::vector<ArtFrame>& frames)
{
    frames.push_back(Placed(102, 100, 70, 280, 205, { { 0, 0, 280, 205, kPanel, kPanelEdge } }));
    frames.push_back(Placed(103, 101, 71, 278, 32, { { 0, 0, 278, 32, kTitleBar, 0 } }));
    AddButton(frames, 104, 107, 223, 63, 45, "\u2718", 0xFFF06050);
    AddButton(frames, 106, 314, 223, 63, 45, "\u2714", kOnlineColour);
}

// The friends screen: the list's title bar (93), row line (94) and arrows
// (152 above, 154 below), the add button (128, 129), the detail page's
// card (80), delete button (77, 78), stars (81 lit; 82 unlit is the home
// screen's) and trophy (79), the list's trophy (268) and stars (269, 270),
// the state pictures (90 offline, 91 online), the play-mode panel (272)
// and its buttons (273 to 276), and per language row (EN, DE, FR, SP, IT)
// the detail page's invite, chat, write and compare buttons with their
// labels (37 + 8 L to 40 + 8 L, pressed 41 + 8 L to 44 + 8 L).
void AddFriendsFrames(std::vector<ArtFrame>& frames)
{
    frames.push_back(Placed(93, 0, 0, 480, 56, { { 0, 0, 480, 56, kTitleBar, kPanelEdge } }));
    frames.push_back(Placed(94, 30, -1, 400, 1, { { 0, 0, 400, 1, kPanelEdge, 0 } }));
    frames.push_back(Placed(152, 228, 60, 24, 14, {}, { "\u25B2", 12, true, kWhite }));
    frames.push_back(Placed(154, 228, 204, 24, 14, {}, { "\u25BC", 12, true, kWhite }));
    for (const bool pressed : { false, true })
        frames.push_back(Placed(128 + pressed, 412, 43, 50, 50,
                                { { 0, 0, 50, 50, pressed ? kButtonPressed : kButton, kButtonEdge } },
                                { "+", 26, true, kWhite }));
    frames.push_back(Placed(80, 10, 8, 460, 160, { { 0, 0, 460, 160, kPanel, kPanelEdge } }));
    for (const bool pressed : { false, true })
        frames.push_back(Placed(77 + pressed, 400, 20, 69, 50,
                                { { 0, 0, 69, 50, pressed ? kButtonPressed : kButton, kButtonEdge } },
                                { "\u2716", 22, true, 0xFFF06050 }));
    frames.push_back(Placed(81, 0, 0, 20, 20, {}, { "\u2605", 18, true, kGoldGlyphColour }));
    frames.push_back(Placed(79, 0, 0, 18, 18, {}, { "\u2691", 16, true, kGoldGlyphColour }));
    frames.push_back(Placed(268, 0, 0, 16, 16, {}, { "\u2691", 14, true, kGoldGlyphColour }));
    frames.push_back(Placed(269, 0, 0, 14, 14, {}, { "\u2605", 13, true, kGoldGlyphColour }));
    frames.push_back(Placed(270, 0, 0, 14, 14, {}, { "\u2606", 13, true, 0xFF808890 }));
    frames.push_back(Placed(90, 0, 0, 16, 16, { { 2, 2, 12, 12, 0xFF808890, kWhite } }));
    frames.push_back(Placed(91, 0, 0, 16, 16, { { 2, 2, 12, 12, kOnlineColour, kWhite } }));
    frames.push_back(Placed(272, 69, 59, 344, 194, { { 0, 0, 344, 194, kPanel, kPanelEdge } }));
    for (const int x : { 78, 244 })
        for (const bool pressed : { false, true })
            frames.push_back(Placed((x == 78 ? 273 : 275) + pressed, x, 187, 158, 37,
                                    { { 0, 0, 158, 37, pressed ? kButtonPressed : kButton, kButtonEdge } }));
    const char* const labels[5][4] = { { "Play", "Chat", "Message", "Compare" },
                                       { "Spielen", "Chat", "Nachricht", "Vergleichen" },
                                       { "Jouer", "Discuter", "Message", "Comparer" },
                                       { "Jugar", "Chat", "Mensaje", "Comparar" },
                                       { "Gioca", "Chat", "Messaggio", "Confronta" } };
    const int places[4][2] = { { 105, 175 }, { 277, 175 }, { 105, 242 }, { 277, 242 } };
    for (int row = 0; row < 5; ++row)
        for (int button = 0; button < 4; ++button)
            for (const bool pressed : { false, true })
                frames.push_back(Placed(37 + 8 * row + button + 4 * pressed, places[button][0], places[button][1], 165,
                                        64, { { 0, 0, 165, 64, pressed ? kButtonPressed : kButton, kButtonEdge } },
                                        { labels[row][button], 16, true, kWhite }));
}

// The messages screen: the heading band (127), the receiver field (130),
// the text panel (131), the read (150) and unread (151) marks, the row
// selection (271), the inbox's write, delete, sent-box and refresh buttons
// (156 to 163, with their pressed looks) and the reading view's reply and
// add-friend buttons (86 to 89); the arrows, row line, scroll-bar track and
// thumb, delete and pick buttons are the friends' and chat's frames.
void AddMessageFrames(std::vector<ArtFrame>& frames)
{
    frames.push_back(Placed(127, 0, 0, 480, 50, { { 0, 0, 480, 50, kTitleBar, kPanelEdge } }));
    frames.push_back(Placed(130, 103, 66, 272, 26, { { 0, 0, 272, 26, 0xFF181C24, kButtonEdge } }));
    frames.push_back(Placed(131, 100, 110, 292, 170, { { 0, 0, 292, 170, 0xFF181C24, kButtonEdge } }));
    frames.push_back(Placed(150, 0, 0, 30, 24, {}, { "\u2709", 18, false, 0xFF808890 }));
    frames.push_back(Placed(151, 0, 0, 30, 24, {}, { "\u2709", 18, true, kGoldGlyphColour }));
    frames.push_back(Placed(271, 0, 0, 480, 46, { { 0, 0, 480, 46, 0xFF3A5070, 0 } }));
    // The write, delete and sent-box buttons reach up over the titles the
    // inbox writes above their touch zones.
    struct Face
    {
        int frame, x, y, width, height;
        const char* symbol;
        bool titled;
    };
    const Face faces[] = { { 156, 255, 250, 60, 60, "\u270E", true }, { 158, 332, 250, 60, 60, "\u2716", true },
                           { 160, 408, 250, 60, 60, "\u21E8", true }, { 162, 408, 20, 60, 35, "\u21BB", false },
                           { 86, 408, 250, 60, 60, "\u21B6", false }, { 88, 408, 180, 60, 60, "+", false } };
    for (const Face& face : faces) {
        const int room = face.titled ? kTitleRoom : 0;
        AddButton(frames, face.frame, face.x, face.y - room, face.width, face.height + room, face.symbol, kWhite, 0,
                  room / 2);
    }
}

// The profile screen: the pickers' grid panel (1), the photo cell (3), the
// page arrows (4 to 7, at their touch zones) and dots (12, 13 lit), the
// password page's change button (99, 100), the main page's edit buttons per
// language row (EN, DE, FR, SP, IT: 137 + L, pressed 142 + L, both drawn at
// the button's place), the delete mark (240), the marks of avatars that
// cannot be chosen (277, 278) and the replace page's panel (279).
void AddProfileFrames(std::vector<ArtFrame>& frames)
{
    frames.push_back(Placed(1, 48, 86, 384, 160, { { 0, 0, 384, 160, 0x60101820, kPanelEdge } }));
    frames.push_back(Placed(3, 0, 0, 64, 64, { { 0, 0, 64, 64, kButton, kButtonEdge } }, { "+", 36, true, kWhite }));
    AddButton(frames, 4, 25, 145, 20, 40, "\u25C0", kWhite);
    AddButton(frames, 6, 433, 145, 20, 40, "\u25B6", kWhite);
    frames.push_back(Placed(12, 0, 0, 10, 10, { { 1, 1, 8, 8, 0xFF606878, 0 } }));
    frames.push_back(Placed(13, 0, 0, 10, 10, { { 0, 0, 10, 10, kWhite, 0 } }));
    for (const bool pressed : { false, true })
        frames.push_back(Placed(99 + pressed, 368, 277, 113, 38,
                                { { 0, 0, 113, 38, pressed ? kButtonPressed : kButton, kButtonEdge } }));
    const char* const labels[] = { "Change", "\u00C4ndern", "Modifier", "Cambiar", "Cambia" };
    for (int row = 0; row < 5; ++row) {
        frames.push_back(Placed(137 + row, 0, 0, 79, 26, { { 0, 0, 79, 26, kButton, kButtonEdge } },
                                { labels[row], 13, true, kWhite }));
        frames.push_back(Placed(142 + row, 0, 0, 93, 40, { { 0, 0, 93, 40, kButtonPressed, kWhite } },
                                { labels[row], 13, true, kWhite }));
    }
    frames.push_back(
        Placed(240, 0, 0, 22, 22, { { 0, 0, 22, 22, 0xFFE04040, kWhite } }, { "\u2716", 14, true, kWhite }));
    frames.push_back(Placed(277, 0, 0, 64, 64, { { 0, 0, 64, 64, 0x80000000, 0 } }, { "\u231B", 28, true, kWhite }));
    frames.push_back(
        Placed(278, 0, 0, 64, 64, { { 0, 0, 64, 64, 0x80000000, 0 } }, { "\u2716", 28, true, 0xFFF06050 }));
    frames.push_back(Placed(279, 30, 40, 420, 220, { { 0, 0, 420, 220, kPanel, kPanelEdge } }));
}

// The trophy screen, drawn in perspective at each card's left edge: the
// card (147, opaque: the cards behind it must not show through), the
// selected trophy's frame (148), the grid's scroll track (149) and a locked
// trophy (258).
void AddTrophyFrames(std::vector<ArtFrame>& frames)
{
    frames.push_back(
        Placed(147, 0, 0, 326, 262, { { 0, 0, 326, 262, kCard, kPanelEdge }, { 6, 108, 314, 150, 0xFF182030, 0 } }));
    frames.push_back(
        Placed(148, 0, 0, 62, 62, { { 0, 0, 62, 62, 0, kGoldGlyphColour }, { 1, 1, 60, 60, 0, kGoldGlyphColour } }));
    frames.push_back(Placed(149, 0, 0, 6, 144, { { 0, 0, 6, 144, 0xFF30405A, kPanelEdge } }));
    frames.push_back(
        Placed(258, 0, 0, 54, 50, { { 0, 0, 54, 50, 0xFF3A4458, 0xFF808890 } }, { "?", 24, true, 0xFF808890 }));
}

// The friend comparison: the common-game page's list (281) with its even
// rows (191) and bar (282), the game page's trophy list (280) with its even
// rows (192) and bar (283), and a player's won (193) and missing (194)
// trophy marks.
void AddComparisonFrames(std::vector<ArtFrame>& frames)
{
    frames.push_back(Placed(281, 20, 166, 420, 124, { { 0, 0, 420, 124, 0xFF182030, kPanelEdge } }));
    frames.push_back(Placed(280, 20, 136, 420, 148, { { 0, 0, 420, 148, 0xFF182030, kPanelEdge } }));
    frames.push_back(Placed(191, 0, 0, 400, 30, { { 0, 0, 400, 30, 0x30FFFFFF, 0 } }));
    frames.push_back(Placed(192, 0, 0, 400, 48, { { 0, 0, 400, 48, 0x30FFFFFF, 0 } }));
    frames.push_back(Placed(282, 436, 164, 4, 120, { { 0, 0, 4, 120, 0xFF30405A, kPanelEdge } }));
    frames.push_back(Placed(283, 436, 138, 4, 144, { { 0, 0, 4, 144, 0xFF30405A, kPanelEdge } }));
    frames.push_back(Placed(193, 0, 0, 24, 24, {}, { "\u2714", 20, true, kOnlineColour }));
    frames.push_back(Placed(194, 0, 0, 24, 24, {}, { "\u2718", 20, true, 0xFF808890 }));
}

std::vector<ArtFrame> MenuFrames()
{
    // The pages' background, also drawn tinted as the shade over what is on
    // screen.
    std::vector<ArtFrame> frames = { Placed(0, 0, 0, 480, 320, { { 0, 0, 480, 320, kBackdrop, 0 } }) };
    // Every screen's back (8, 9) and go (10, 11) buttons; the back button's
    // title stands in its top right corner, its arrow below left of it. The
    // text entry draws the back button 160 higher, over the chat's invite
    // button (12, 88, 42, 44), which it covers whole.
    AddButton(frames, 8, 12, 248, 62, 47, "\u25C0", kWhite, -14, 7);
    AddButton(frames, 10, 406, 251, 62, 44, "\u25B6", kWhite);
    // The message box: a notice (20) and a confirmation (132) with its yes
    // (133, 134) and no (135, 136) buttons.
    frames.push_back(BoxFrame(20, 99, 85, 280, 150));
    frames.push_back(BoxFrame(132, 99, 75, 280, 165));
    AddButton(frames, 133, 276, 182, 63, 45, "\u2714", kOnlineColour);
    AddButton(frames, 135, 141, 182, 63, 45, "\u2718", 0xFFF06050);
    AddSpinner(frames);
    AddAvatars(frames);
    AddLoginFrames(frames);
    AddHomeFrames(frames);
    AddChatFrames(frames);
    AddInvitationFrames(frames);
    AddFriendsFrames(frames);
    AddMessageFrames(frames);
    AddProfileFrames(frames);
    AddTrophyFrames(frames);
    AddComparisonFrames(frames);
    return frames;
}

// Made-up flags: two bands whose colours come from the country's code,
// framed, with the code on them; 78 x 53, the size the screens scale from.
constexpr int kFlagWidth = 78, kFlagHeight = 53;
const uint32_t kBands[] = { 0xFFC0392B, 0xFF2E86C1, 0xFF27AE60, 0xFFD4AC0D, 0xFF8E44AD, 0xFFE67E22, 0xFF16A085 };
constexpr int kBandColours = sizeof kBands / sizeof kBands[0];

std::vector<ArtFrame> FlagFrames()
{
    std::vector<ArtFrame> frames;
    for (int i = 1; i <= orvix::kCountryCount; ++i) {
        const char* code = orvix::kCountryCodes[i - 1];
        const int topColour = code[0] % kBandColours;
        const int bottomColour = (topColour + 1 + code[1] % (kBandColours - 1)) % kBandColours;
        const uint32_t top = kBands[topColour], bottom = kBands[bottomColour];
        ArtFrame frame{ i, kFlagWidth, kFlagHeight, {}, {} };
        frame.boxes = { { 0, 0, kFlagWidth, kFlagHeight / 2, top, 0 },
                        { 0, kFlagHeight / 2, kFlagWidth, kFlagHeight - kFlagHeight / 2, bottom, 0 },
                        { 0, 0, kFlagWidth, kFlagHeight, 0, 0xFF202020 } };
        frame.label = { code, 22, true, 0xFFFFFFFF };
        frames.push_back(frame);
    }
    return frames;
}

// The advert the login screen shows when the service names one: 200 x 146,
// a framed gradient with a line of text.
std::vector<uint8_t> AdvertPicture()
{
    constexpr int kWidth = 200, kHeight = 146;
    ArtPicture picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        picture.fill(0, y, kWidth, 1, 0xFF000000u | uint32_t(40 + y) << 16 | uint32_t(60 + y / 2) << 8 | 140u);
    picture.outline(0, 0, kWidth, kHeight, kWhite);
    GlyphRasterizer face;
    if (face.open(kDejaVuSansBold, 20))
        picture.label(face, DecodeUtf8("Skate more!"), kWidth / 2, kHeight / 2, kWhite);
    return packkit::PngImageFile::encode(kWidth, kHeight, picture.rgba());
}

// The desktop photo library's picture, a JPEG as a camera takes them: 320 x
// 240, an evening sky over a ramp, with a caption.
std::vector<uint8_t> SamplePhoto()
{
    constexpr int kWidth = 320, kHeight = 240;
    ArtPicture picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        picture.fill(0, y, kWidth, 1, 0xFF000000u | uint32_t(250 - y / 2) << 16 | uint32_t(140 - y / 3) << 8 | 90u);
    picture.fill(0, 170, kWidth, 70, 0xFF505860);
    for (int x = 0; x < 120; ++x)
        picture.fill(180 + x, 170 - x / 2, 1, x / 2, 0xFF8C6A48);
    GlyphRasterizer face;
    if (face.open(kDejaVuSansBold, 22))
        picture.label(face, DecodeUtf8("Skate park"), kWidth / 2, 40, kWhite);
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(kWidth) * kHeight * 3);
    for (size_t i = 0; i < picture.rgba().size(); i += 4)
        rgb.insert(rgb.end(), picture.rgba().begin() + long(i), picture.rgba().begin() + long(i) + 3);
    return packkit::JpegImageFile::encode(kWidth, kHeight, rgb);
}

bool AddSprite(packkit::OverlayPackWriter& pack, const std::string& name, const std::vector<ArtFrame>& frames,
               int frameCount, int atlasWidth, std::string& error)
{
    ArtSprite art;
    if (!DrawArtSprite(frames, frameCount, atlasWidth, art, error)) {
        error = name + ": " + error;
        return false;
    }
    pack.add(name + ".bsprite", art.sprite);
    pack.add(name + ".gtx", art.atlas.bytes());
    return true;
}

} // namespace

void WriteOverlayArtSamples(PackFolder& folder)
{
    const std::vector<ArtFrame> menu = MenuFrames();
    const std::string missing = MissingMenuFrame(menu);
    if (!missing.empty()) {
        folder.fail("ovq_res.pak: " + missing);
        return;
    }
    packkit::OverlayPackWriter pack(packkit::OverlayPackWriter::ZLIB);
    std::string error;
    if (!AddSprite(pack, "menu", menu, kMenuFrames, 1024, error) ||
        !AddSprite(pack, "flag", FlagFrames(), orvix::kCountryCount + 1, 1024, error)) {
        folder.fail("ovq_res.pak: " + error);
        return;
    }
    folder.addBesidePack("ovq_res.pak", pack.bytes());
    folder.addBesidePack("ad.png", AdvertPicture());
    folder.addToPhotosFolder("skate_park.jpg", SamplePhoto());
}
