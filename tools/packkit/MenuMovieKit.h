#pragma once
// Writes menu movies the way the game's menus expect them: 480 x 320 pixels
// at 30 frames a second, one root frame holding named clips and a first-frame
// script. The pieces:
//   - clips with labelled frames, each frame stopping;
//   - buttons "btn_*": a clip with the frames "pressed" and "released" and a
//     "hitzone" child; onPress shows "pressed", onRelease shows "released"
//     and sends fscommand(command, argument);
//   - progress clips: frame i shows a bar i / (frames - 1) of its width;
//   - text fields in a device font (the host's font file of that name) or
//     an embedded one (its glyph outlines in the movie), bound to a
//     variable; static texts in an embedded font;
//   - captions: a button's words, a text of the string tables that the
//     root function showCaptions fetches in the current language;
//   - screens: the clips of a screen show only while it is current
//     (showScreen);
//   - empty placeholder clips, where the game draws 3D views;
//   - a frame counter in a root variable;
//   - logged functions: target.name = function () { ... } that first append
//     "name(array_index,array_0,...)" and a newline to _root.calls when the
//     host has started that log (tests set it to ""), so tests see which
//     calls the game made with which rows, then do their work. The game
//     leaves it undefined and keeps no log.
//   - containers: the clips made between beginContainer and endContainer
//     go into one clip (nesting), and their handlers find them by path.
//   - the player's effects where a menu uses them: a lossless bitmap
//     picture, a mask over the clips placed after it, a glow blended onto
//     what lies beneath ("screen"), a morph-shape sweep between screens, a
//     DefineButton2 badge (drawn; it hears no touches), and on buttons the
//     focus frames "focus_in" (lighter, the caption glowing) and
//     "focus_out".
// Coordinates are pixels of the container's space (the stage at the top).

#include "packkit/ActionAssembler.h"
#include "packkit/SwfFontTags.h"
#include "packkit/SwfShapeTags.h"
#include "packkit/SwfTimeline.h"
#include "packkit/SwfWriter.h"

#include <map>
#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

class MenuMovieKit
{
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;
    static constexpr int kFrameRate = 30;
    static constexpr int kVersion = 8;

    struct Box
    {
        int x, y, width, height;
    };

    struct Fill
    {
        uint8_t red, green, blue;
    };
    static constexpr Fill kClipFill = { 70, 110, 190 };
    static constexpr Fill kButtonFill = { 255, 150, 30 };
    static constexpr Fill kCaptionColour = { 24, 20, 40 };

    MenuMovieKit();

    // A font without glyphs: its text draws with the host's font file.
    uint16_t deviceFont(const std::string& name);
    // A font with its glyphs (DefineFont3 units): the host's face of its
    // name draws its texts where there is one, its outlines elsewhere.
    uint16_t embeddedFont(const swftags::FontDefinition& font);
    // Buttons made from now on show a caption in `font` (embedded), centred,
    // bound to the button's member "label".
    void captionFont(uint16_t font);
    // The button `name` of the open container shows the string-table text
    // `key` ("TABLE::NAME"): the root function showCaptions() fetches it
    // with "GetString" into the button's label.
    void caption(const std::string& name, const std::string& key);
    // The same into _root.<variable>, for a heading field bound to it.
    void captionVariable(const std::string& variable, const std::string& key);
    // A static text (DefineText) named `name`, one line of UTF-8 in an
    // embedded font, its top at the box's; centred across it when `centred`.
    void staticText(const std::string& name, const std::string& text, uint16_t font, int pixelSize, const Box& box,
                    Fill colour, bool centred = false);
    // The clips made until endScreen belong to the screens `labels`: the
    // root function showScreen(label) shows them only while one of those is
    // the current one. Clips of no screen always show.
    void beginScreen(const std::vector<std::string>& labels);
    void endScreen();
    // Code that moves "mc_screen" to `label` and shows that screen, its
    // captions fetched anew (in the language now current), behind the
    // screen sweep when the movie has one and `sweep` is set.
    static std::vector<uint8_t> goToScreen(const std::string& label, bool sweep = true);
    // A clip named `name` showing a box, with one frame per label after an
    // unlabelled first one; every frame stops, "pressed" and "down" shaded.
    void clip(const std::string& name, const Box& box, const std::vector<std::string>& labels = {},
              Fill fill = kClipFill);
    // The same with a text inside it at (x, y) of the clip, in an embedded
    // font: the text shows, hides and moves with the clip.
    struct Letter
    {
        std::string text;
        uint16_t font;
        int pixelSize;
        Fill colour;
        int x, y;
    };
    void letteredClip(const std::string& name, const Box& box, const std::vector<std::string>& labels, Fill fill,
                      const Letter& letter);
    // A round clip, framed as clip's: a disc inscribed in the box, filled
    // with a radial gradient from `centre` (flat over its middle) to `edge`
    // at `alpha`, ringed by a line of `ring` `ringWidth` pixels wide.
    struct DiscLook
    {
        Fill centre, edge, ring;
        uint8_t alpha = 255;
        int ringWidth = 2;
    };
    void disc(const std::string& name, const Box& box, const std::vector<std::string>& labels, const DiscLook& look);
    // A clip named `name` showing `argb` (width x height pixels, alpha, red,
    // green, blue each) stretched over the box, from a DefineBitsLossless2.
    void picture(const std::string& name, const Box& box, int width, int height, const std::vector<uint8_t>& argb);
    // The same picture's definition, over the box's size, unplaced: a
    // button's icon. Its id.
    uint16_t pictureDefinition(const Box& box, int width, int height, const std::vector<uint8_t>& argb);
    // A mask named `name`: the next `layers` clips placed in the open
    // container show only inside the box.
    void mask(const std::string& name, const Box& box, int layers);
    // A clip named `name`: a soft disc of `colour` fading out at the box's
    // edge, blended with "screen" so that it lightens what lies beneath.
    void glow(const std::string& name, const Box& box, Fill colour);
    // The clip kSweep over the whole stage: a band of `colour` that sweeps
    // off the stage to the right (a morph shape, `frames` steps) each time
    // goToScreen changes the screen. Shows nothing at rest.
    static constexpr const char* kSweep = "mc_sweep";
    void screenSweep(Fill colour, int frames);
    // A DefineButton2 named `name`: `text` in `font` on a box of `fill`,
    // lighter when over, darker when down. Menus draw it but send it no
    // touches, so it stands as a badge.
    void badge(const std::string& name, const Box& box, const std::string& text, uint16_t font, Fill fill);
    // A clip named `name` filling the box with a vertical linear gradient
    // from `top` to `bottom`, at `alpha` (0 to 255): a screen's backdrop.
    void backdrop(const std::string& name, const Box& box, Fill top, Fill bottom, uint8_t alpha = 255);
    // `then` (ActionAssembler bytes without an End) runs after the command;
    // an empty command sends nothing. An `icon` (a picture's definition)
    // shows on the button in place of a caption, and hides with it.
    void button(const std::string& name, const Box& box, const std::string& command, const std::string& argument,
                const std::vector<uint8_t>& then = {}, Fill fill = kButtonFill, uint16_t icon = 0);
    // A button that shows nothing (its frames and handlers as button's,
    // no command): a touch area for what other clips draw.
    void touchArea(const std::string& name, const Box& box);
    // The same with an argument computed at the release: `argument` pushes it.
    void buttonWithArgument(const std::string& name, const Box& box, const std::string& command,
                            const std::vector<uint8_t>& argument, const std::vector<uint8_t>& then = {});
    // The settings every menu with options shows, in rows from `top`: the
    // effects and music volumes ("btn_sfx_down", "btn_sfx_up",
    // "btn_music_down", "btn_music_up": "setVolume_SFX" and "setVolume_Music"
    // with the volume 10 lower or higher), "btn_invert" ("toggleYInvert"),
    // "btn_left_handed" ("toggleLeftHanded"), "btn_orientation"
    // ("SetOrientation" "NORMAL" from automatic, else "AUTO") and
    // "btn_music_type" ("setMusicType" "1" from the soundtrack, else "0"),
    // each keeping its root variable ("volumeSFX", "volumeMusic",
    // "isYAxisInverted", "areControlsFlipped", "currentOrientation",
    // "musicType") as the game would, and fields showing them in `font`:
    // the volumes as figures, the other states in words (stateWords); an
    // embedded font also writes "-" and "+" on the volume buttons.
    void settingsScreen(uint16_t font, int top);
    // The state _root.<variable> in words: the string-table text `whenOne`
    // ("TABLE::NAME") while it is 1, else `otherwise`, fetched with
    // "GetString" into _root.<variable>_word in the current language when
    // the state changes and with the captions.
    void stateWords(const std::string& variable, const std::string& whenOne, const std::string& otherwise);
    // `code` runs at the end of every showScreen, after the screen's clips
    // were shown or hidden: a clip that shows only at times hides again.
    void afterScreens(const std::vector<uint8_t>& code);
    // The clips, buttons and fields made until the matching endContainer
    // go into a clip named `name` at (x, y); containers nest.
    void beginContainer(const std::string& name, int x, int y);
    void endContainer();
    void progressClip(const std::string& name, const Box& box, int frames);
    // A field's lines are set to its left, right or centre, as
    // DefineEditText stores it.
    enum class Align : uint8_t
    {
        kLeft = 0,
        kRight = 1,
        kCentre = 2,
    };
    // An HTML field is multi-line and wraps. The field's alignment is the
    // one its lines take: HTML text cannot change it.
    void textField(const std::string& name, const std::string& variable, uint16_t font, int pixelSize, const Box& box,
                   bool html = false, Align align = Align::kLeft);
    void placeholder(const std::string& name, int x, int y);
    // The body (`work`, ActionAssembler bytes without an End) runs after the
    // log line; `arrays` of the list rows array_0 and on are logged.
    void loggedFunction(const std::string& target, const std::string& name, int arrays,
                        const std::vector<uint8_t>& work = {});
    // The same logging the arguments the game passed (up to maxArguments,
    // numbers and booleans as their texts): "name(a,b,c)".
    void loggedFunctionWithArguments(const std::string& target, const std::string& name, int maxArguments,
                                     const std::vector<uint8_t>& work = {});

    // The music-library pages: the list clips "mc_playlist" (the library's
    // lists) and "mc_master_playlist", each with the rows "btn_row_0" to
    // "btn_row_17" (a release sends "add_playlist", "remove_playlist" or
    // "advance_playlist" with the row's list number, by the row's state),
    // "btn_page_up" and "btn_page_down" ("change_page" 18 rows on or back),
    // "btn_back" ("backsection": from a group's songs to its list) and
    // "btn_exit" ("iPod_exit": the game closes the pages) and the logged
    // list functions the game calls, ExitPlaylist (the pages closed) doing
    // `onExit`, the way off the page; the tabs "btn_playlists", "btn_artists",
    // "btn_songs" and "btn_master" that open the lists; and the logged root
    // functions "FillArray_ArrId", "FillArray_ArrNames" and
    // "FillArray_ArrPlaylist" that copy array_0 to array_17 into the rows'
    // members "row", "label" (their text) and "state" of the list whose
    // reset_position ran last. A list's reset_position asks for page 0
    // ("change_page" "0") on the list's next frame. The two lists lie in one
    // place and only the one reset last shows, the one whose rows the game
    // serves; the tab touched last (or My list, when the game opens it) is
    // drawn as it is over a light bar, "mc_tab_marker", the others darker
    // (their Color, "colour", at 72 %). A
    // list's create_list shows only the page's rows, and _root.list_empty
    // when there is none.
    void musicPages(uint16_t font, const std::vector<uint8_t>& onExit);

    // _root.<variable> starts at 0 and counts the root's frames (its
    // onEnterFrame), so tests see whether the movie advanced.
    void frameCounter(const std::string& variable);

    // The root's first-frame script, run after the buttons' handlers.
    ActionAssembler& script() { return m_script; }
    std::vector<uint8_t> finish();

private:
    uint16_t newId() { return m_nextId++; }
    uint16_t newDepth() { return m_nextDepth++; }
    uint16_t boxShape(const Box& box, uint8_t red, uint8_t green, uint8_t blue);
    // A character placed inside a clip at (x, y) pixels of it.
    struct Inset
    {
        uint16_t id;
        int x, y;
    };
    // A sprite showing the shape `look` (and the inset above it), a frame
    // per label after an unlabelled first one, each stopping; "pressed" and
    // "down" shaded.
    void framedClip(uint16_t look, const std::string& name, const Box& box, const std::vector<std::string>& labels,
                    const Inset* inset = nullptr);
    // A static text's definition (DefineText) over the box's size; its id.
    uint16_t textDefinition(const std::string& text, uint16_t font, int pixelSize, const Box& box, Fill colour,
                            bool centred = false);
    // A sprite holding the box filled with `fill`; its id.
    uint16_t filledClip(const Box& box, const swftags::FillStyle& fill);
    // A caption field for a button of that box, bound to "label".
    uint16_t captionField(const Box& box);
    // showCaptions and showScreen, when any caption or screen was made.
    void captionsFunction();
    void stateWordsFunctions();
    void screensFunction();
    void placeAt(uint16_t id, const std::string& name, int x, int y);
    // A placement at the open container's next depth, written at once.
    void placeWith(swftags::Placement p, const std::string& name, int x, int y, int tagCode);
    // The depth the next clip of the open container takes.
    uint16_t nextDepth() const;
    // One glyph run of `text` in an embedded font; its width in twips.
    swftags::TextRun textRun(const std::string& text, uint16_t font, int pixelSize, Fill colour, int& width) const;
    // A button's sprite: its look, "hitzone", the "pressed" and "released"
    // frames, and the label (a text) when not 0.
    uint16_t buttonBody(const Box& box, uint16_t label = 0, Fill fill = kButtonFill);
    // onPress shows "pressed"; onRelease shows "released", then runs
    // `onRelease` (ActionAssembler bytes without an End).
    void pressHandlers(const std::string& path, const std::vector<uint8_t>& onRelease);
    void listClip(const std::string& name, int x, uint16_t font, const std::vector<uint8_t>& onExit);
    // The dotted path of a clip of that name in the open container.
    std::string pathOf(const std::string& name) const;

    struct Container
    {
        std::string name;
        int x, y;
        SwfWriter body;
        uint16_t nextDepth;
    };

    SwfWriter m_movie;
    std::vector<Container> m_open;
    ActionAssembler m_handlers;
    ActionAssembler m_script;
    uint16_t m_nextId = 1;
    uint16_t m_nextDepth = 1;
    std::map<uint16_t, swftags::FontDefinition> m_fonts;
    int m_captionFont = -1;
    struct Caption
    {
        std::string target, member, key;
    };
    std::vector<Caption> m_captions;
    // Each screen clip's screens, in the order made.
    std::vector<std::pair<std::string, std::vector<std::string>>> m_screenClips;
    std::vector<std::string> m_screenLabels; // of the open screen; empty: none
    struct StateWord
    {
        std::string variable, whenOne, otherwise;
    };
    std::vector<StateWord> m_stateWords;
    // Run at the end of showScreen (the music pages' one list shown).
    std::vector<uint8_t> m_afterScreens;
    // The root block's constant pool, which its functions share.
    std::vector<std::string> m_constants;
};

} // namespace packkit
