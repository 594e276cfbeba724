#pragma once
// Shared pieces of the movie-host tests: the Flash layer set up on a
// recording driver in a scratch working directory, a listener that writes
// the events and FSCommands it hears into one log, and a movie of button
// clips whose script methods report back through FSCommands, so that the
// log shows the listener's and the scripts' share in order.

#include "Game/Menus/VLRenderFX.h"
#include "menufx/RenderFX.h"
#include "packkit/ActionAssembler.h"
#include "packkit/SwfShapeTags.h"
#include "packkit/SwfTimeline.h"
#include "packkit/SwfWriter.h"
#include "support/RecordingVideoDriver.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace menuhost {

namespace tags = packkit::swftags;
using A = packkit::ActionAssembler;

constexpr int kVersion = 8;
constexpr int kSide = 40; // pixels of a button's square
constexpr float kFrameMs = 1000.0f / 30;

// The events of one listener and the script methods they reach, in order:
// "focus_in btn_a c0" for an event, "script onPress btn_a" for an FSCommand.
class RecordingListener : public RenderFX::EventListener
{
public:
    void OnEvent(RenderFX::Event& event) override
    {
        static const char* const kTypes[] = { "focus_in", "focus_out", "clicked",         "?",         "press",
                                              "move",     "release",   "release_outside", "roll_over", "roll_out" };
        log.push_back(std::string(kTypes[event.type]) + " " + event.name + " c" + std::to_string(event.cursor_index));
        event.handled = handle;
    }
    void OnFSCommand(const char* command, const char* args) override
    {
        log.push_back(std::string("script ") + command + " " + args);
    }
    bool CanHandleEvent(RenderFX::Event&) override { return agree; }

    // The lines that name the character.
    std::vector<std::string> about(const std::string& name) const
    {
        std::vector<std::string> found;
        for (const std::string& line : log) {
            if (line.find(" " + name) != std::string::npos)
                found.push_back(line);
        }
        return found;
    }

    std::vector<std::string> log;
    bool agree = true;
    bool handle = false;
};

// A red square of side pixels from the origin.
inline void square(packkit::SwfWriter& w, uint16_t id, int side)
{
    tags::Shape shape;
    shape.bounds = { 0, side * 20, 0, side * 20 };
    shape.fills = { tags::solidFill(tags::Color{ 255, 0, 0, 255 }) };
    tags::ShapeRecords records(22, 1, 0);
    records.moveTo(0, 0, 1, -1, -1).lineTo(side * 20, 0).lineTo(0, side * 20).lineTo(-side * 20, 0);
    records.lineTo(0, -side * 20).end();
    tags::defineShape(w, 22, id, shape, records);
}

// clip.<handler> = function () { fscommand(handler, clip); } for every
// method a touch event calls.
inline void reportingHandlers(A& code, const std::string& clip)
{
    for (const char* handler : { "on_focus_in", "on_focus_out", "on_clicked", "onPress", "onRelease",
                                 "onReleaseOutside", "onRollOver", "onRollOut" }) {
        code.pushString(clip).getVariable().pushString(handler).defineFunction("", {});
        code.getUrl(std::string("FSCommand:") + handler, clip);
        code.endFunction().action(A::SET_MEMBER);
    }
}

inline tags::Placement placeAt(uint16_t id, uint16_t depth, const std::string& name, int x, int y)
{
    tags::Placement p = tags::place(id, depth, name);
    p.hasMatrix = true;
    p.x = x * 20;
    p.y = y * 20;
    return p;
}

enum
{
    SQUARE = 1,
    BUTTON = 2,
    ANIMATED = 3
};

// Where each button clip's square starts (pixels of the 480 x 320 stage).
struct ButtonPlace
{
    const char* name;
    int x, y;
};
constexpr ButtonPlace kButtons[] = { { "btn_play", 20, 20 }, { "btn_a", 100, 20 }, { "btn_b", 160, 20 },
                                     { "btn_x", 220, 20 },   { "plain", 280, 20 }, { "btn_anim", 340, 20 } };

// The centre of a button's square.
inline std::pair<float, float> centre(const char* name)
{
    for (const ButtonPlace& b : kButtons) {
        if (std::string(b.name) == name)
            return { float(b.x + kSide / 2), float(b.y + kSide / 2) };
    }
    return { -1.0f, -1.0f };
}

// The buttons of kButtons at 30 frames a second: "btn_anim" rests on its
// first frame and plays "released" to a stop two frames on; "btn_x" is
// disabled; "plain" gets its handlers only from the root function "arm";
// every other clip reports its methods. The root function "go" sends the
// command "play" with the argument "now".
inline std::vector<uint8_t> ButtonsMovie()
{
    packkit::SwfWriter w;
    square(w, SQUARE, kSide);
    packkit::SwfWriter button;
    tags::placeObject2(button, tags::place(SQUARE, 1), kVersion);
    tags::defineSprite(w, BUTTON, 1, button.showFrame().end());
    packkit::SwfWriter animated;
    tags::placeObject2(animated, tags::place(SQUARE, 1), kVersion);
    tags::doAction(animated, A().action(A::STOP).end().bytes());
    animated.showFrame();
    tags::frameLabel(animated, "released");
    animated.showFrame();
    tags::doAction(animated, A().action(A::STOP).end().bytes());
    tags::defineSprite(w, ANIMATED, 3, animated.showFrame().end());
    uint16_t depth = 1;
    for (const ButtonPlace& b : kButtons)
        tags::placeObject2(w, placeAt(std::string(b.name) == "btn_anim" ? ANIMATED : BUTTON, depth++, b.name, b.x, b.y),
                           kVersion);
    A code;
    for (const char* clip : { "btn_play", "btn_a", "btn_b", "btn_anim" })
        reportingHandlers(code, clip);
    code.pushString("btn_x").getVariable().pushString("enabled").pushBool(false).action(A::SET_MEMBER);
    code.pushString("arm").defineFunction("", {});
    reportingHandlers(code, "plain");
    code.endFunction().setVariable();
    code.pushString("go").defineFunction("", {}).getUrl("FSCommand:play", "now").endFunction().setVariable();
    tags::doAction(w, code.end().bytes());
    w.showFrame();
    w.frame({ 0, 9600, 0, 6400 }, 30 << 8, 1);
    return w.end().finish(kVersion, false);
}

// The Flash layer on a recording driver for each test, in a scratch working
// directory that holds the movies.
class MenuHostTest : public ::testing::Test
{
protected:
    MenuHostTest() : folder(testsupport::ScratchFolder::Entered)
    {
        RenderFX::InitializationParameters params;
        params.driver = &driver;
        params.glyph_cache_width = 256;
        params.glyph_cache_height = 256;
        RenderFX::Initialize(params);
    }
    ~MenuHostTest() override
    {
        fx.reset();
        RenderFX::Finalize();
    }

    // Writes the movie as name and loads it into fx with the listener.
    void load(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        fx = std::make_unique<VLRenderFX>();
        ASSERT_TRUE(fx->Load(name.c_str(), nullptr));
        fx->Update(0, false);
        fx->SetEventListener(&listener);
        fx->SetViewport(0, 0, 480, 320);
    }

    void touch(int cursor, float x, float y, int state)
    {
        RenderFX::Cursor c;
        c.x = x;
        c.y = y;
        c.state = state;
        fx->UpdateCursor(c, cursor);
    }
    void tap(const char* name, int cursor = 0)
    {
        const auto at = centre(name);
        touch(cursor, at.first, at.second, 1);
        touch(cursor, at.first, at.second, 0);
    }

    testsupport::ScratchFolder folder;
    testsupport::RecordingVideoDriver driver;
    RecordingListener listener;
    std::unique_ptr<VLRenderFX> fx;
};

} // namespace menuhost
