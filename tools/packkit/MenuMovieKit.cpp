#include "packkit/MenuMovieKit.h"

#include "packkit/SwfAssetTags.h"
#include "packkit/SwfEditTextTags.h"
#include "packkit/SwfFontTags.h"
#include "packkit/SwfShapeTags.h"
#include "packkit/SwfTimeline.h"

namespace packkit {

namespace {

using namespace swftags;
using A = ActionAssembler;

constexpr int kDefineShape3 = 32;
constexpr int kDefineFont2 = 48;
constexpr int kTwips = 20;
constexpr int kPressedShade = 160; // of 256

// Pushes the value of a path "a.b.c" (the first part a variable).
void pushPath(A& code, const std::string& path)
{
    size_t start = 0;
    for (bool first = true;; first = false) {
        const size_t dot = path.find('.', start);
        code.pushString(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        code.action(first ? A::GET_VARIABLE : A::GET_MEMBER);
        if (dot == std::string::npos)
            return;
        start = dot + 1;
    }
}

// Appends _root.<name> to the string on the stack.
void appendRootMember(A& code, const std::string& name)
{
    code.pushString("_root").getVariable().pushString(name).action(A::GET_MEMBER).action(A::ADD2);
}

// clip.<handler> = function () { this.gotoAndStop(label); <then> };
void gotoHandler(A& code, const std::string& clip, const char* handler, const char* label,
                 const std::vector<uint8_t>& then = {})
{
    pushPath(code, clip);
    code.pushString(handler).defineFunction("", {});
    code.pushString(label).pushInt(1).pushString("this").getVariable();
    code.pushString("gotoAndStop").action(A::CALL_METHOD).pop();
    code.raw(then);
    code.endFunction().action(A::SET_MEMBER);
}

Placement shaded(uint16_t depth, int shade)
{
    Placement look;
    look.depth = depth;
    look.move = true;
    look.hasCxform = true;
    look.cxMult = { shade, shade, shade, 256 };
    return look;
}

} // namespace

MenuMovieKit::MenuMovieKit()
{
    setBackgroundColor(m_movie, 16, 24, 64);
    // Logged functions append to it.
    m_handlers.pushString("_root").getVariable().pushString("calls").pushString("").action(A::SET_MEMBER);
}

uint16_t MenuMovieKit::deviceFont(const std::string& name)
{
    FontDefinition font;
    font.name = name;
    font.hasLayout = false;
    const uint16_t id = newId();
    defineFont2(m_movie, kDefineFont2, id, font);
    return id;
}

uint16_t MenuMovieKit::boxShape(const Box& box, uint8_t red, uint8_t green, uint8_t blue)
{
    const int w = box.width * kTwips;
    const int h = box.height * kTwips;
    Shape shape;
    shape.bounds = { 0, w, 0, h };
    shape.fills = { solidFill(Color{ red, green, blue, 255 }) };
    const uint16_t id = newId();
    defineShape(m_movie, kDefineShape3, id, shape, rectangleRecords(kDefineShape3, 0, 0, w, h).end());
    return id;
}

void MenuMovieKit::placeAt(uint16_t id, const std::string& name, int x, int y)
{
    Placement p = place(id, m_open.empty() ? newDepth() : m_open.back().nextDepth++, name);
    p.hasMatrix = true;
    p.x = x * kTwips;
    p.y = y * kTwips;
    placeObject2(m_open.empty() ? m_movie : m_open.back().body, p, kVersion);
}

std::string MenuMovieKit::pathOf(const std::string& name) const
{
    std::string path;
    for (const Container& open : m_open)
        path += open.name + ".";
    return path + name;
}

void MenuMovieKit::beginContainer(const std::string& name, int x, int y)
{
    m_open.push_back(Container{ name, x, y, SwfWriter(), 1 });
}

void MenuMovieKit::endContainer()
{
    Container done = std::move(m_open.back());
    m_open.pop_back();
    const uint16_t id = newId();
    defineSprite(m_movie, id, 1, done.body.showFrame().end());
    placeAt(id, done.name, done.x, done.y);
}

void MenuMovieKit::clip(const std::string& name, const Box& box, const std::vector<std::string>& labels, Fill fill)
{
    const uint16_t look = boxShape(box, fill.red, fill.green, fill.blue);
    SwfWriter body;
    placeObject2(body, place(look, 1), kVersion);
    const std::vector<uint8_t> stop = A().action(A::STOP).end().bytes();
    doAction(body, stop);
    body.showFrame();
    for (const std::string& label : labels) {
        frameLabel(body, label);
        const bool down = label == "pressed" || label == "down";
        placeObject2(body, shaded(1, down ? kPressedShade : 256), kVersion);
        doAction(body, stop);
        body.showFrame();
    }
    const uint16_t id = newId();
    defineSprite(m_movie, id, uint16_t(1 + labels.size()), body.end());
    placeAt(id, name, box.x, box.y);
}

void MenuMovieKit::button(const std::string& name, const Box& box, const std::string& command,
                          const std::string& argument, Fill fill)
{
    const uint16_t look = boxShape(box, fill.red, fill.green, fill.blue);
    SwfWriter hitBody;
    placeObject2(hitBody, place(look, 1), kVersion);
    const uint16_t hitzone = newId();
    defineSprite(m_movie, hitzone, 1, hitBody.showFrame().end());

    SwfWriter body;
    placeObject2(body, place(look, 1), kVersion);
    Placement zone = place(hitzone, 2, "hitzone");
    zone.hasCxform = true;
    zone.cxMult = { 256, 256, 256, 0 }; // touched, never seen
    placeObject2(body, zone, kVersion);
    const std::vector<uint8_t> stop = A().action(A::STOP).end().bytes();
    doAction(body, stop);
    body.showFrame();
    for (const char* label : { "pressed", "released" }) {
        frameLabel(body, label);
        placeObject2(body, shaded(1, label[0] == 'p' ? kPressedShade : 256), kVersion);
        doAction(body, stop);
        body.showFrame();
    }
    const uint16_t id = newId();
    defineSprite(m_movie, id, 3, body.end());
    placeAt(id, name, box.x, box.y);

    const std::string path = pathOf(name);
    gotoHandler(m_handlers, path, "onPress", "pressed");
    const std::vector<uint8_t> send =
        command.empty() ? std::vector<uint8_t>() : A().getUrl("FSCommand:" + command, argument).bytes();
    gotoHandler(m_handlers, path, "onRelease", "released", send);
}

void MenuMovieKit::progressClip(const std::string& name, const Box& box, int frames)
{
    const uint16_t bar = boxShape(box, 60, 200, 90);
    SwfWriter body;
    const std::vector<uint8_t> stop = A().action(A::STOP).end().bytes();
    for (int i = 0; i < frames; ++i) {
        Placement p = i == 0 ? place(bar, 1) : Placement();
        p.depth = 1;
        p.move = i > 0;
        p.hasMatrix = true;
        p.scaleX = double(i + 1) / frames;
        placeObject2(body, p, kVersion);
        doAction(body, stop);
        body.showFrame();
    }
    const uint16_t id = newId();
    defineSprite(m_movie, id, uint16_t(frames), body.end());
    placeAt(id, name, box.x, box.y);
}

void MenuMovieKit::textField(const std::string& name, const std::string& variable, uint16_t font, int pixelSize,
                             const Box& box)
{
    EditTextDefinition field;
    field.bounds = { 0, box.width * kTwips, 0, box.height * kTwips };
    field.readOnly = true;
    field.noSelect = true;
    field.fontId = font;
    field.textHeight = uint16_t(pixelSize * kTwips);
    field.hasColor = true;
    field.color = Color{ 255, 240, 200, 255 };
    field.variableName = variable;
    const uint16_t id = newId();
    defineEditText(m_movie, id, field);
    placeAt(id, name, box.x, box.y);
}

void MenuMovieKit::placeholder(const std::string& name, int x, int y)
{
    SwfWriter body;
    const uint16_t id = newId();
    defineSprite(m_movie, id, 1, body.showFrame().end());
    placeAt(id, name, x, y);
}

void MenuMovieKit::loggedFunction(const std::string& target, const std::string& name, int arrays,
                                  const std::vector<uint8_t>& work)
{
    A& code = m_handlers;
    pushPath(code, target);
    code.pushString(name).defineFunction("", {});
    code.pushString("_root").getVariable().pushString("calls");
    code.pushString("_root").getVariable().pushString("calls").action(A::GET_MEMBER);
    code.pushString(name + "(").action(A::ADD2);
    if (arrays > 0)
        appendRootMember(code, "array_index");
    for (int i = 0; i < arrays; ++i) {
        code.pushString(",").action(A::ADD2);
        appendRootMember(code, "array_" + std::to_string(i));
    }
    code.pushString(")\n").action(A::ADD2).action(A::SET_MEMBER);
    code.raw(work);
    code.endFunction().action(A::SET_MEMBER);
}

void MenuMovieKit::frameCounter(const std::string& variable)
{
    A& code = m_handlers;
    code.pushString("_root").getVariable().pushString(variable).pushInt(0).action(A::SET_MEMBER);
    code.pushString("_root").getVariable().pushString("onEnterFrame").defineFunction("", {});
    code.pushString("_root").getVariable().pushString(variable);
    code.pushString("_root").getVariable().pushString(variable).action(A::GET_MEMBER).action(A::INCREMENT);
    code.action(A::SET_MEMBER).endFunction().action(A::SET_MEMBER);
}

std::vector<uint8_t> MenuMovieKit::finish()
{
    A block;
    block.raw(m_handlers.bytes()).raw(m_script.bytes()).end();
    doAction(m_movie, block.bytes());
    m_movie.showFrame();
    m_movie.frame({ 0, kWidth * kTwips, 0, kHeight * kTwips }, uint16_t(kFrameRate << 8), 1);
    return m_movie.end().finish(kVersion, false);
}

} // namespace packkit
