#include "packkit/MenuMovieKit.h"

#include "packkit/SwfAssetTags.h"
#include "packkit/SwfEditTextTags.h"
#include "packkit/SwfFontTags.h"
#include "packkit/SwfShapeTags.h"
#include "packkit/SwfTimeline.h"
#include "packkit/Utf8.h"

#include <algorithm>

namespace packkit {

namespace {

using namespace swftags;
using A = ActionAssembler;

constexpr int kDefineShape3 = 32;
constexpr int kDefineFont2 = 48;
constexpr int kDefineFont3 = 75;
constexpr int kDefineText = 11;
constexpr int kCaptionAlignCentre = 2;
constexpr int kTwips = 20;
constexpr int kFontEm = 1024 * kTwips; // DefineFont3 units to the em
constexpr int kPressedShade = 160; // of 256
// The music pages' tabs, and the rows a list page shows.
constexpr int kTabHeight = 28;
constexpr int kListRows = 18;
constexpr int kRowHeight = 13;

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

int captionSize(const MenuMovieKit::Box& box)
{
    return std::min(18, box.height / 2);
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

uint16_t MenuMovieKit::embeddedFont(const FontDefinition& font)
{
    const uint16_t id = newId();
    defineFont2(m_movie, kDefineFont3, id, font);
    m_fonts[id] = font;
    return id;
}

void MenuMovieKit::captionFont(uint16_t font)
{
    m_captionFont = font;
}

void MenuMovieKit::caption(const std::string& name, const std::string& key)
{
    m_captions.push_back(Caption{ "_root." + pathOf(name), "label", key });
}

void MenuMovieKit::captionVariable(const std::string& variable, const std::string& key)
{
    m_captions.push_back(Caption{ "_root", variable, key });
}

uint16_t MenuMovieKit::captionField(const Box& box)
{
    // Half the button's height, at most 18 pixels; buttonBody puts it on the
    // middle line.
    const int size = captionSize(box);
    EditTextDefinition field;
    field.bounds = { 0, box.width * kTwips, 0, size * 3 / 2 * kTwips };
    field.readOnly = field.noSelect = true;
    field.fontId = m_captionFont;
    field.textHeight = uint16_t(size * kTwips);
    field.hasColor = true;
    field.color = Color{ kCaptionColour.red, kCaptionColour.green, kCaptionColour.blue, 255 };
    field.hasLayout = true;
    field.align = kCaptionAlignCentre;
    field.variableName = "label";
    const uint16_t id = newId();
    defineEditText(m_movie, id, field);
    return id;
}

void MenuMovieKit::staticText(const std::string& name, const std::string& text, uint16_t font, int pixelSize,
                              const Box& box, Fill colour, bool centred)
{
    const FontDefinition& def = m_fonts.at(font);
    TextRun run;
    run.fontId = font;
    run.textHeight = pixelSize * kTwips;
    run.hasColor = true;
    run.color = Color{ colour.red, colour.green, colour.blue, 255 };
    int width = 0;
    for (char32_t code : DecodeUtf8(text)) {
        const auto glyph = std::find_if(def.glyphs.begin(), def.glyphs.end(),
                                        [code](const FontGlyph& g) { return g.code == code; });
        if (glyph == def.glyphs.end())
            continue;
        const int advance = glyph->advance * run.textHeight / kFontEm;
        run.glyphs.emplace_back(int(glyph - def.glyphs.begin()), advance);
        width += advance;
    }
    run.hasX = run.hasY = true;
    run.x = int16_t(centred ? (box.width * kTwips - width) / 2 : 0);
    run.y = int16_t(def.ascent * run.textHeight / kFontEm);
    const uint16_t id = newId();
    defineText(m_movie, kDefineText, id, { 0, box.width * kTwips, 0, box.height * kTwips }, Matrix(), { run }, 16,
               16);
    placeAt(id, name, box.x, box.y);
}

void MenuMovieKit::beginScreen(const std::vector<std::string>& labels)
{
    m_screenLabels = labels;
}

void MenuMovieKit::endScreen()
{
    m_screenLabels.clear();
}

std::vector<uint8_t> MenuMovieKit::goToScreen(const std::string& label)
{
    A code;
    code.pushString(label).pushInt(1);
    pushPath(code, "_root.mc_screen");
    code.pushString("gotoAndStop").action(A::CALL_METHOD).pop();
    for (const char* function : { "showScreen", "showCaptions" }) {
        code.pushString(label).pushInt(1).pushString("_root").getVariable().pushString(function);
        code.action(A::CALL_METHOD).pop();
    }
    return code.bytes();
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
    if (m_open.empty() && !m_screenLabels.empty())
        m_screenClips.emplace_back(name, m_screenLabels);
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

void MenuMovieKit::backdrop(const std::string& name, const Box& box, Fill top, Fill bottom, uint8_t alpha)
{
    const int w = box.width * kTwips;
    const int h = box.height * kTwips;
    // The gradient square (32768 twips across) turned a quarter to run down
    // the box.
    const double scale = double(h) / 32768;
    Matrix turn;
    turn.scaleX = turn.scaleY = 0;
    turn.rotateSkew0 = scale;
    turn.rotateSkew1 = -scale;
    turn.translateX = w / 2;
    turn.translateY = h / 2;
    Shape shape;
    shape.bounds = { 0, w, 0, h };
    shape.fills = { gradientFill(0x10, turn,
                                 { { 0, Color{ top.red, top.green, top.blue, alpha } },
                                   { 255, Color{ bottom.red, bottom.green, bottom.blue, alpha } } }) };
    const uint16_t look = newId();
    defineShape(m_movie, kDefineShape3, look, shape, rectangleRecords(kDefineShape3, 0, 0, w, h).end());
    SwfWriter body;
    placeObject2(body, place(look, 1), kVersion);
    const uint16_t id = newId();
    defineSprite(m_movie, id, 1, body.showFrame().end());
    placeAt(id, name, box.x, box.y);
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

uint16_t MenuMovieKit::buttonBody(const Box& box, uint16_t label, Fill fill)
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
    if (label) {
        placeObject2(body, place(label, 3), kVersion);
    } else if (m_captionFont >= 0) {
        Placement caption = place(captionField(box), 3);
        caption.hasMatrix = true;
        caption.y = (box.height - captionSize(box) * 3 / 2) / 2 * kTwips;
        placeObject2(body, caption, kVersion);
    }
    const std::vector<uint8_t> stop = A().action(A::STOP).end().bytes();
    doAction(body, stop);
    body.showFrame();
    for (const char* frame : { "pressed", "released" }) {
        frameLabel(body, frame);
        placeObject2(body, shaded(1, frame[0] == 'p' ? kPressedShade : 256), kVersion);
        doAction(body, stop);
        body.showFrame();
    }
    const uint16_t id = newId();
    defineSprite(m_movie, id, 3, body.end());
    return id;
}

void MenuMovieKit::button(const std::string& name, const Box& box, const std::string& command,
                          const std::string& argument, const std::vector<uint8_t>& then, Fill fill)
{
    placeAt(buttonBody(box, 0, fill), name, box.x, box.y);
    pressHandlers(pathOf(name),
                  command.empty() ? then : A().getUrl("FSCommand:" + command, argument).raw(then).bytes());
}

void MenuMovieKit::buttonWithArgument(const std::string& name, const Box& box, const std::string& command,
                                      const std::vector<uint8_t>& argument, const std::vector<uint8_t>& then)
{
    placeAt(buttonBody(box), name, box.x, box.y);
    pressHandlers(pathOf(name), A().pushString("FSCommand:" + command).raw(argument).getUrl2().raw(then).bytes());
}

void MenuMovieKit::pressHandlers(const std::string& path, const std::vector<uint8_t>& onRelease)
{
    gotoHandler(m_handlers, path, "onPress", "pressed");
    gotoHandler(m_handlers, path, "onRelease", "released", onRelease);
}

void MenuMovieKit::settingsScreen(uint16_t font, int top)
{
    constexpr int kSize = 36;
    constexpr int kGap = 8;
    // _root.<variable> + step, pushed.
    const auto shifted = [](const std::string& variable, int step) {
        A code;
        code.pushString("_root").getVariable().pushString(variable).action(A::GET_MEMBER);
        code.pushInt(step).action(A::ADD2);
        return code.bytes();
    };
    // _root.<variable> = <the value `value` pushes>.
    const auto store = [](const std::string& variable, const std::vector<uint8_t>& value) {
        A code;
        code.pushString("_root").getVariable().pushString(variable).raw(value).action(A::SET_MEMBER);
        return code.bytes();
    };
    // 1 - _root.<variable>, pushed.
    const auto flipped = [](const std::string& variable) {
        A code;
        code.pushInt(1).pushString("_root").getVariable().pushString(variable).action(A::GET_MEMBER);
        return code.action(A::SUBTRACT).bytes();
    };
    // One of two words as _root.<variable> is 1 or not, pushed.
    const auto choice = [](const std::string& variable, const std::string& ifOne, const std::string& otherwise) {
        A code;
        code.pushString("_root").getVariable().pushString(variable).action(A::GET_MEMBER);
        code.pushInt(1).action(A::EQUALS2).ifTrue("one");
        code.pushString(otherwise).jump("done");
        code.label("one").pushString(ifOne).label("done");
        return code.bytes();
    };
    struct Volume
    {
        const char* button;
        const char* command;
        const char* variable;
    };
    const Volume volumes[] = { { "btn_sfx", "setVolume_SFX", "volumeSFX" },
                               { "btn_music", "setVolume_Music", "volumeMusic" } };
    int x = kGap;
    for (const Volume& volume : volumes) {
        for (int step : { -10, 10 }) {
            const std::string name = std::string(volume.button) + (step < 0 ? "_down" : "_up");
            buttonWithArgument(name, { x, top, kSize, kSize }, volume.command, shifted(volume.variable, step),
                               store(volume.variable, shifted(volume.variable, step)));
            if (m_fonts.count(font))
                staticText("txt_" + name, step < 0 ? "-" : "+", font, 24, { x, top + 4, kSize, kSize }, kCaptionColour,
                           true);
            x += kSize + kGap;
        }
        textField(std::string("txt_") + volume.variable, volume.variable, font, 14, { x, top, 2 * kSize, kSize });
        x += 2 * kSize + kGap;
    }
    struct Toggle
    {
        const char* button;
        const char* command;
        const char* variable;
    };
    const Toggle toggles[] = { { "btn_invert", "toggleYInvert", "isYAxisInverted" },
                               { "btn_left_handed", "toggleLeftHanded", "areControlsFlipped" } };
    // Two toggles a row, each a wide button and its value beside it.
    constexpr int kToggleWidth = 120;
    constexpr int kValueWidth = 80;
    const auto toggleBox = [&](int index) {
        return Box{ kGap + (index % 2) * (kToggleWidth + kValueWidth + 2 * kGap),
                    top + (1 + index / 2) * (kSize + kGap), kToggleWidth, kSize };
    };
    const auto valueBox = [&](const Box& toggle) {
        return Box{ toggle.x + kToggleWidth + kGap, toggle.y + 8, kValueWidth, kSize - 8 };
    };
    for (int i = 0; i < 2; ++i) {
        const Toggle& toggle = toggles[i];
        const Box box = toggleBox(i);
        button(toggle.button, box, toggle.command, "", store(toggle.variable, flipped(toggle.variable)));
        textField(std::string("txt_") + toggle.variable, toggle.variable, font, 14, valueBox(box));
    }
    buttonWithArgument("btn_orientation", toggleBox(2), "SetOrientation",
                       choice("currentOrientation", "NORMAL", "AUTO"),
                       store("currentOrientation", flipped("currentOrientation")));
    textField("txt_currentOrientation", "currentOrientation", font, 14, valueBox(toggleBox(2)));
    // The game answers with the new "musicType" itself.
    buttonWithArgument("btn_music_type", toggleBox(3), "setMusicType", choice("musicType", "0", "1"));
    textField("txt_musicType", "musicType", font, 14, valueBox(toggleBox(3)));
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
                             const Box& box, bool html)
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
    field.html = field.multiline = field.wordWrap = html;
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

namespace {

// target.name = function (parameters) { _root.calls = _root.calls + "name(" ...
void beginLoggedFunction(A& code, const std::string& target, const std::string& name,
                         const std::vector<std::string>& parameters)
{
    pushPath(code, target);
    code.pushString(name).defineFunction("", parameters);
    code.pushString("_root").getVariable().pushString("calls");
    code.pushString("_root").getVariable().pushString("calls").action(A::GET_MEMBER);
    code.pushString(name + "(").action(A::ADD2);
}

// ... + ")\n"; <work> };
void endLoggedFunction(A& code, const std::vector<uint8_t>& work)
{
    code.pushString(")\n").action(A::ADD2).action(A::SET_MEMBER);
    code.raw(work);
    code.endFunction().action(A::SET_MEMBER);
}

} // namespace

void MenuMovieKit::loggedFunction(const std::string& target, const std::string& name, int arrays,
                                  const std::vector<uint8_t>& work)
{
    A& code = m_handlers;
    beginLoggedFunction(code, target, name, {});
    if (arrays > 0)
        appendRootMember(code, "array_index");
    for (int i = 0; i < arrays; ++i) {
        code.pushString(",").action(A::ADD2);
        appendRootMember(code, "array_" + std::to_string(i));
    }
    endLoggedFunction(code, work);
}

void MenuMovieKit::loggedFunctionWithArguments(const std::string& target, const std::string& name, int maxArguments,
                                               const std::vector<uint8_t>& work)
{
    A& code = m_handlers;
    std::vector<std::string> parameters;
    for (int i = 0; i < maxArguments; ++i)
        parameters.push_back("p" + std::to_string(i));
    beginLoggedFunction(code, target, name, parameters);
    for (int i = 0; i < maxArguments; ++i) {
        // Labels are the assembler's own: one function on several targets needs one each.
        const std::string passed = target + "." + name + "_passed_" + std::to_string(i);
        code.pushString(parameters[i]).getVariable().pushUndefined().action(A::STRICT_EQUALS).ifTrue(passed);
        if (i > 0)
            code.pushString(",").action(A::ADD2);
        code.pushString(parameters[i]).getVariable().action(A::ADD2);
        code.label(passed);
    }
    endLoggedFunction(code, work);
}

void MenuMovieKit::musicPages(uint16_t font)
{
    listClip("mc_playlist", 8, font);
    listClip("mc_master_playlist", kWidth / 2 + 4, font);

    static const char* const kTabs[][2] = {
        { "btn_playlists", "playlist" },
        { "btn_artists", "artists" },
        { "btn_songs", "songs" },
        { "btn_master", "masterplaylist" },
    };
    const int tabWidth = kWidth / 4;
    for (int tab = 0; tab < 4; ++tab)
        button(kTabs[tab][0], { tab * tabWidth, 0, tabWidth - 4, kTabHeight - 4 }, kTabs[tab][1], "true");

    // A row's command by its state: 0 not in the master playlist, 1 in it,
    // 2 a group, 3 add all.
    A& code = m_handlers;
    code.pushString("_root").getVariable().pushString("row_commands");
    for (const char* command : { "add_playlist", "advance_playlist", "remove_playlist", "add_playlist" })
        code.pushString(command);
    code.pushInt(4).action(A::INIT_ARRAY).action(A::SET_MEMBER);

    // Each copies array_i into member `field` of row i of the list shown
    // last (_root.list, set by its reset_position).
    static const char* const kFills[][2] = {
        { "FillArray_ArrId", "row" },
        { "FillArray_ArrNames", "label" },
        { "FillArray_ArrPlaylist", "state" },
    };
    for (const auto& [function, field] : kFills) {
        A copy;
        for (int row = 0; row < kListRows; ++row) {
            pushPath(copy, "_root.list.btn_row_" + std::to_string(row));
            copy.pushString(field);
            pushPath(copy, "_root.array_" + std::to_string(row));
            copy.action(A::SET_MEMBER);
        }
        loggedFunction("_root", function, kListRows, copy.bytes());
    }
}

void MenuMovieKit::listClip(const std::string& name, int x, uint16_t font)
{
    const int width = kWidth / 2 - 12;
    const int controlsY = kRowHeight * kListRows + 4;
    const int controlWidth = width / 4 - 2;
    static const char* const kControls[] = { "btn_page_up", "btn_page_down", "btn_back", "btn_exit" };

    EditTextDefinition label;
    label.bounds = { 0, width * kTwips, 0, kRowHeight * kTwips };
    label.readOnly = true;
    label.noSelect = true;
    label.fontId = font;
    label.textHeight = uint16_t((kRowHeight - 3) * kTwips);
    label.hasColor = true;
    label.color = Color{ 20, 20, 40, 255 };
    label.variableName = "label";
    const uint16_t labelId = newId();
    defineEditText(m_movie, labelId, label);

    SwfWriter body;
    uint16_t depth = 1;
    const auto placeIn = [&](uint16_t id, const std::string& child, int childX, int childY) {
        Placement p = place(id, depth++, child);
        p.hasMatrix = true;
        p.x = childX * kTwips;
        p.y = childY * kTwips;
        placeObject2(body, p, kVersion);
    };
    const uint16_t row = buttonBody({ 0, 0, width, kRowHeight - 1 }, labelId);
    for (int i = 0; i < kListRows; ++i)
        placeIn(row, "btn_row_" + std::to_string(i), 0, i * kRowHeight);
    const uint16_t control = buttonBody({ 0, 0, controlWidth, 20 });
    for (int i = 0; i < 4; ++i)
        placeIn(control, kControls[i], i * (controlWidth + 2), controlsY);
    doAction(body, A().action(A::STOP).end().bytes());
    const uint16_t id = newId();
    defineSprite(m_movie, id, 1, body.showFrame().end());
    placeAt(id, name, x, kTabHeight);

    // Rows send their command with their list number.
    for (int i = 0; i < kListRows; ++i) {
        A send;
        send.pushString("FSCommand:");
        send.pushString("_root").getVariable().pushString("row_commands").action(A::GET_MEMBER);
        send.pushString("this").getVariable().pushString("state").action(A::GET_MEMBER).action(A::GET_MEMBER);
        send.action(A::ADD2);
        send.pushString("this").getVariable().pushString("row").action(A::GET_MEMBER);
        pressHandlers(name + ".btn_row_" + std::to_string(i), send.getUrl2(0).bytes());
    }
    // The pages step by kListRows rows from the list's first row, `page`.
    for (int step : { -kListRows, kListRows }) {
        A page;
        page.pushString("this").getVariable().pushString("_parent").action(A::GET_MEMBER).pushString("page");
        page.pushString("this").getVariable().pushString("_parent").action(A::GET_MEMBER).pushString("page");
        page.action(A::GET_MEMBER).pushInt(step).action(A::ADD2).action(A::SET_MEMBER);
        page.pushString("FSCommand:change_page");
        page.pushString("this").getVariable().pushString("_parent").action(A::GET_MEMBER).pushString("page");
        page.action(A::GET_MEMBER).getUrl2(0);
        pressHandlers(name + "." + kControls[step < 0 ? 0 : 1], page.bytes());
    }
    pressHandlers(name + ".btn_back", A().getUrl("FSCommand:backsection", "").bytes());
    pressHandlers(name + ".btn_exit", A().getUrl("FSCommand:iPod_exit", "true").bytes());

    static const char* const kListFunctions[] = { "create_list",     "refreshData", "refreshButtonsState",
                                                  "update_position", "ResetMenu",   "ExitPlaylist" };
    A reset;
    reset.pushString("this").getVariable().pushString("page").pushInt(0).action(A::SET_MEMBER);
    reset.pushString("_root").getVariable().pushString("list").pushString("this").getVariable().action(A::SET_MEMBER);
    loggedFunction(name, "reset_position", 0, reset.bytes());
    for (const char* function : kListFunctions)
        loggedFunction(name, function, 0);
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

void MenuMovieKit::captionsFunction()
{
    A& code = m_handlers;
    code.pushString("_root").getVariable().pushString("showCaptions").defineFunction("", {});
    for (const Caption& caption : m_captions) {
        code.pushString("FSCommand:GetString").pushString(caption.key).getUrl2(0);
        pushPath(code, caption.target);
        code.pushString(caption.member);
        pushPath(code, "_root.retval");
        code.action(A::SET_MEMBER);
    }
    code.endFunction().action(A::SET_MEMBER);
}

void MenuMovieKit::screensFunction()
{
    A& code = m_handlers;
    code.pushString("_root").getVariable().pushString("showScreen").defineFunction("", { "label" });
    for (const auto& [clip, labels] : m_screenClips) {
        pushPath(code, "_root." + clip);
        code.pushString("_visible").pushBool(false);
        for (const std::string& label : labels)
            code.pushString("label").getVariable().pushString(label).action(A::EQUALS2).action(A::OR);
        code.action(A::SET_MEMBER);
    }
    code.endFunction().action(A::SET_MEMBER);
}

std::vector<uint8_t> MenuMovieKit::finish()
{
    if (!m_captions.empty())
        captionsFunction();
    if (!m_screenClips.empty())
        screensFunction();
    A block;
    block.raw(m_handlers.bytes()).raw(m_script.bytes()).end();
    doAction(m_movie, block.bytes());
    m_movie.showFrame();
    m_movie.frame({ 0, kWidth * kTwips, 0, kHeight * kTwips }, uint16_t(kFrameRate << 8), 1);
    return m_movie.end().finish(kVersion, false);
}

} // namespace packkit
