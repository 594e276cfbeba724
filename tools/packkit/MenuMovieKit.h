#pragma once
// Writes menu movies the way the game's menus expect them: 480 x 320 pixels
// at 30 frames a second, one root frame holding named clips and a first-frame
// script. The pieces:
//   - clips with labelled frames, each frame stopping;
//   - buttons "btn_*": a clip with the frames "pressed" and "released" and a
//     "hitzone" child; onPress shows "pressed", onRelease shows "released"
//     and sends fscommand(command, argument);
//   - progress clips: frame i shows a bar i / (frames - 1) of its width;
//   - text fields in a device font (the host's font file of that name),
//     bound to a variable;
//   - empty placeholder clips, where the game draws 3D views;
//   - a frame counter in a root variable;
//   - logged functions: target.name = function () { ... } that first append
//     "name(array_index,array_0,...)" and a newline to _root.calls, so tests
//     see which calls the game made with which rows, then do their work.
//   - containers: the clips made between beginContainer and endContainer
//     go into one clip (nesting), and their handlers find them by path.
// Coordinates are pixels of the container's space (the stage at the top).

#include "packkit/ActionAssembler.h"
#include "packkit/SwfWriter.h"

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

    MenuMovieKit();

    // A font without glyphs: its text draws with the host's font file.
    uint16_t deviceFont(const std::string& name);
    // A clip named `name` showing a box, with one frame per label after an
    // unlabelled first one; every frame stops, "pressed" and "down" shaded.
    void clip(const std::string& name, const Box& box, const std::vector<std::string>& labels = {},
              Fill fill = kClipFill);
    // An empty command sends nothing.
    void button(const std::string& name, const Box& box, const std::string& command, const std::string& argument,
                Fill fill = kButtonFill);
    // The clips, buttons and fields made until the matching endContainer
    // go into a clip named `name` at (x, y); containers nest.
    void beginContainer(const std::string& name, int x, int y);
    void endContainer();
    void progressClip(const std::string& name, const Box& box, int frames);
    void textField(const std::string& name, const std::string& variable, uint16_t font, int pixelSize,
                   const Box& box);
    void placeholder(const std::string& name, int x, int y);
    // The body (`work`, ActionAssembler bytes without an End) runs after the
    // log line; `arrays` of the list rows array_0 and on are logged.
    void loggedFunction(const std::string& target, const std::string& name, int arrays,
                        const std::vector<uint8_t>& work = {});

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
    void placeAt(uint16_t id, const std::string& name, int x, int y);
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
};

} // namespace packkit
