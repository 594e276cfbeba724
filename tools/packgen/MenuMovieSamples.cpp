// The menu movies, written shape record by shape record with the SWF
// writers: "dummy.swf" (the splash the game loads at start-up) and
// "menu.swf". Coordinates are twips (20 to the pixel) of a 480 x 320 pixel
// stage.

#include "MenuMovieSamples.h"

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/ActionAssembler.h"
#include "packkit/SwfAssetTags.h"
#include "packkit/SwfButtonTags.h"
#include "packkit/SwfEditTextTags.h"
#include "packkit/SwfFilters.h"
#include "packkit/ShapePen.h"
#include "packkit/SwfFontTags.h"
#include "packkit/SwfShapeTags.h"
#include "packkit/SwfTimeline.h"
#include "packkit/SwfWriter.h"

#include <cmath>

namespace {

using namespace packkit;
using namespace packkit::swftags;

constexpr int kDefineShape3 = 32;
constexpr int kDefineMorphShape = 46;
constexpr int kVersion = 8;
constexpr uint16_t kFrameRate = 30 << 8; // 8.8 fixed point
constexpr SwfWriter::Rect kStage = { 0, 9600, 0, 6400 };

constexpr Color kNight = { 16, 24, 64, 255 };
constexpr Color kDusk = { 70, 110, 190, 255 };
constexpr Color kOrange = { 255, 150, 30, 255 };
constexpr Color kCream = { 255, 240, 200, 255 };
constexpr Color kInk = { 30, 20, 10, 255 };
constexpr Color kGreen = { 60, 200, 90, 255 };

// A rectangle with corners rounded by quadratic curves.
void roundedRect(ShapePen& pen, int x0, int y0, int x1, int y1, int r, int fill0, int line)
{
    pen.moveTo(x0 + r, y0, fill0, -1, line);
    pen.lineTo(x1 - r, y0);
    pen.curveTo(x1, y0, x1, y0 + r);
    pen.lineTo(x1, y1 - r);
    pen.curveTo(x1, y1, x1 - r, y1);
    pen.lineTo(x0 + r, y1);
    pen.curveTo(x0, y1, x0, y1 - r);
    pen.lineTo(x0, y0 + r);
    pen.curveTo(x0, y0, x0 + r, y0);
}

// A gradient whose axis runs down the box (the format's gradient square,
// -16384 to 16384 twips, turned a quarter and scaled onto it).
Matrix verticalGradient(int x0, int y0, int x1, int y1)
{
    const double scale = (y1 - y0) / 32768.0;
    return Matrix{ 0, 0, scale, -scale, (x0 + x1) / 2, (y0 + y1) / 2 };
}

LineStyle line(uint16_t width, Color color)
{
    LineStyle l;
    l.width = width;
    l.color = color;
    return l;
}

void shape(SwfWriter& w, uint16_t id, const SwfWriter::Rect& bounds, std::vector<FillStyle> fills,
           std::vector<LineStyle> lines, ShapeRecords& records)
{
    Shape s;
    s.bounds = bounds;
    s.fills = std::move(fills);
    s.lines = std::move(lines);
    defineShape(w, kDefineShape3, id, s, records.end());
}

// The loading bar: 200 twips long at ratio 0, 6000 at ratio 1, orange
// turning green.
void loadingBar(SwfWriter& w, uint16_t id)
{
    MorphShape m;
    m.startBounds = { 1800, 2000, 5200, 5500 };
    m.endBounds = { 1800, 7800, 5200, 5500 };
    m.fills = { { solidFill(kOrange), solidFill(kGreen) } };
    MorphLine edge;
    edge.start = line(30, kInk);
    edge.end = line(30, kInk);
    m.lines = { edge };
    const auto bar = [](int right, bool styled) {
        ShapeRecords r(kDefineMorphShape, 1, 1);
        ShapePen pen(r);
        pen.moveTo(1800, 5200, styled ? 1 : -1, -1, styled ? 1 : -1);
        pen.lineTo(right, 5200);
        pen.lineTo(right, 5500);
        pen.lineTo(1800, 5500);
        pen.lineTo(1800, 5200);
        return r.end();
    };
    defineMorphShape(w, kDefineMorphShape, id, m, bar(2000, true), bar(7800, false));
}

constexpr int kSplashFrames = 24;

constexpr int kDefineFont2 = 48;
constexpr int kDefineText2 = 33;
constexpr uint16_t kFontId = 10;

// The movies' embedded font: printable ASCII as plain boxes, no font file
// shipped, so the outlines draw.
void sampleSans(SwfWriter& w)
{
    defineFont2(w, kDefineFont2, kFontId, testFont());
}

// A line of static text in the sample font, its baseline at y, starting at x.
void staticText(SwfWriter& w, uint16_t id, const char* text, int height, int x, int y, Color color)
{
    TextRun run;
    run.fontId = kFontId;
    run.textHeight = height;
    run.hasColor = true;
    run.color = color;
    run.hasX = true;
    run.x = int16_t(x);
    run.hasY = true;
    run.y = int16_t(y);
    int width = 0;
    for (const char* c = text; *c; ++c) {
        const int advance = testFontAdvance(uint16_t(*c)) * height / 1024;
        run.glyphs.push_back({ testFontIndex(uint16_t(*c)), advance });
        width += advance;
    }
    defineText(w, kDefineText2, id, { x, x + width, y - height, y }, Matrix{}, { run });
}

constexpr int kDefineBitsLossless2 = 36;
constexpr uint8_t kLossless32Bit = 5;
constexpr uint8_t kClippedBitmap = 0x43; // not smoothed
constexpr int kMultiply = 3;
constexpr int kPlaceObject3 = 70;

// The badge in the top-right corner: a 4 x 4 lossless logo of four
// quarters (red, green / blue, white) in a bitmap fill of 48 x 48 pixels, of
// which a mask reveals the middle 32 x 32; below it a multiply-blended
// orange band that darkens the background.
void splashBadge(SwfWriter& w)
{
    const uint8_t quarters[2][2][4] = { { { 255, 255, 0, 0 }, { 255, 0, 255, 0 } },
                                        { { 255, 0, 0, 255 }, { 255, 255, 255, 255 } } };
    std::vector<uint8_t> argb;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            argb.insert(argb.end(), quarters[y / 2][x / 2], quarters[y / 2][x / 2] + 4);
    }
    defineBitsLossless(w, kDefineBitsLossless2, 5, kLossless32Bit, 4, 4, argb);
    ShapeRecords logo = rectangleRecords(kDefineShape3, 7600, 400, 8560, 1360);
    shape(w, 6, { 7600, 8560, 400, 1360 }, { bitmapFill(kClippedBitmap, 5, Matrix{ 240, 240, 0, 0, 7600, 400 }) }, {},
          logo);
    ShapeRecords mask = rectangleRecords(kDefineShape3, 7760, 560, 8400, 1200);
    shape(w, 7, { 7760, 8400, 560, 1200 }, { solidFill(kCream) }, {}, mask);
    ShapeRecords band = rectangleRecords(kDefineShape3, 7600, 1600, 9400, 2400);
    shape(w, 8, { 7600, 9400, 1600, 2400 }, { solidFill(kOrange) }, {}, band);
    SwfWriter body;
    placeObject2(body, place(8, 1), kVersion);
    body.showFrame().end();
    defineSprite(w, 9, 1, body);
}

} // namespace

std::vector<uint8_t> SplashMovie()
{
    SwfWriter w;
    setBackgroundColor(w, kNight.r, kNight.g, kNight.b);

    ShapeRecords background(kDefineShape3, 1, 0);
    ShapePen backgroundPen(background);
    backgroundPen.moveTo(0, 0, 1, -1, -1);
    backgroundPen.lineTo(9600, 0);
    backgroundPen.lineTo(9600, 6400);
    backgroundPen.lineTo(0, 6400);
    backgroundPen.lineTo(0, 0);
    shape(w, 1, kStage, { gradientFill(0x10, verticalGradient(0, 0, 9600, 6400), { { 0, kNight }, { 255, kDusk } }) },
          {}, background);

    // A ring: an outline and a hole of the same fill, outlined in ink.
    ShapeRecords logo(kDefineShape3, 1, 1);
    ShapePen logoPen(logo);
    logoPen.circle(4800, 2600, 1600, false, 1, 1);
    logoPen.circle(4800, 2600, 800, true, 1, 1);
    Matrix glow{ 3200.0 / 32768, 3200.0 / 32768, 0, 0, 4800, 2600 };
    shape(w, 2, { 3000, 6600, 800, 4400 }, { gradientFill(0x12, glow, { { 0, kCream }, { 255, kOrange } }) },
          { line(40, kInk) }, logo);

    loadingBar(w, 3);
    sampleSans(w);
    staticText(w, 4, "SKATE", 800, 3400, 5000, kCream);

    placeObject2(w, place(1, 1), kVersion);
    placeObject2(w, place(2, 2, "logo"), kVersion);
    placeObject2(w, place(4, 4, "title"), kVersion);
    Placement bar = place(3, 3, "loading_bar");
    bar.ratio = 0;
    placeObject2(w, bar, kVersion);
    splashBadge(w);
    Placement mask = place(7, 5, "badge_mask");
    mask.clipDepth = 6;
    placeObject2(w, mask, kVersion);
    placeObject2(w, place(6, 6, "badge"), kVersion);
    Placement band = place(9, 7, "badge_band");
    band.blendMode = kMultiply;
    placeObject2(w, band, kVersion, kPlaceObject3);
    w.showFrame();
    for (int frame = 1; frame < kSplashFrames; ++frame) {
        Placement step;
        step.depth = 3;
        step.move = true;
        step.ratio = int(std::lround(65535.0 * frame / (kSplashFrames - 1)));
        placeObject2(w, step, kVersion);
        w.showFrame();
    }
    w.frame(kStage, kFrameRate, kSplashFrames);
    return w.end().finish(kVersion, false);
}

namespace {

constexpr uint16_t kPlayLabel = 11;
constexpr uint16_t kPlayButton = 12;
constexpr uint16_t kBackClip = 13;
constexpr uint16_t kRowShape = 14;
constexpr uint16_t kRowClip = 15;

// A clip over the button background that stops at once and shows itself
// darker at the label "pressed" and plain again at "released".
void labelledButtonClip(SwfWriter& w, uint16_t id)
{
    SwfWriter body;
    placeObject2(body, place(2, 1), kVersion);
    doAction(body, ActionAssembler().action(ActionAssembler::STOP).end().bytes());
    body.showFrame();
    const char* const labels[] = { "pressed", "released" };
    for (int i = 0; i < 2; ++i) {
        frameLabel(body, labels[i]);
        Placement look;
        look.depth = 1;
        look.move = true;
        look.hasCxform = true;
        const int multiplier = i == 0 ? 160 : 256;
        look.cxMult = { multiplier, multiplier, multiplier, 256 };
        placeObject2(body, look, kVersion);
        body.showFrame();
    }
    defineSprite(w, id, 3, body.end());
}

// The button "Play": the background plain when up, lighter when the finger
// is over it, darker when down, its label "PLAY" in every state; a release
// sends the command "play".
void playButton(SwfWriter& w)
{
    staticText(w, kPlayLabel, "PLAY", 400, -600, 150, kInk);
    std::vector<ButtonRecord> records(5);
    const uint8_t states[] = { BUTTON_UP, BUTTON_OVER, BUTTON_DOWN, BUTTON_HIT, BUTTON_VISIBLE };
    for (int i = 0; i < 5; ++i) {
        records[i].states = states[i];
        records[i].characterId = i == 4 ? kPlayLabel : 2;
        records[i].depth = uint16_t(i == 4 ? 2 : 1);
    }
    records[1].cxAdd = { 40, 40, 40, 0 };
    records[2].cxMult = { 150, 150, 150, 256 };
    ButtonCondition release;
    release.conditions = 0x0008;
    release.actions = ActionAssembler().getUrl("FSCommand:play", "").end().bytes();
    defineButton2(w, kPlayButton, records, { release });
}

// A row of the list: a dusk bar of 50 x 15 pixels, exported as "list_row".
void listRow(SwfWriter& w)
{
    ShapeRecords bar = rectangleRecords(kDefineShape3, 0, 0, 1000, 300);
    shape(w, kRowShape, { 0, 1000, 0, 300 }, { solidFill(kDusk) }, {}, bar);
    SwfWriter body;
    placeObject2(body, place(kRowShape, 1), kVersion);
    defineSprite(w, kRowClip, 1, body.showFrame().end());
    exportAssets(w, { { kRowClip, "list_row" } });
}

Placement halfSize(uint16_t id, uint16_t depth, const char* name, int x, int y)
{
    Placement p = place(id, depth, name);
    p.hasMatrix = true;
    p.x = x;
    p.y = y;
    p.scaleX = 0.5;
    p.scaleY = 0.5;
    return p;
}

// clip.onPress = function () { this.gotoAndStop("pressed"); };
// clip.onRelease = function () { this.gotoAndStop("released"); fscommand(command); };
// The release handler's extra statements, if any, follow the command.
void buttonClipHandlers(ActionAssembler& code, const char* clip, const char* command,
                        void (*onRelease)(ActionAssembler&) = nullptr)
{
    using A = ActionAssembler;
    for (const char* handler : { "onPress", "onRelease" }) {
        const bool release = handler[2] == 'R';
        code.pushString(clip).getVariable().pushString(handler).defineFunction("", {});
        code.pushString(release ? "released" : "pressed").pushInt(1).pushString("this").getVariable();
        code.pushString("gotoAndStop").action(A::CALL_METHOD).pop();
        if (release)
            code.getUrl(std::string("FSCommand:") + command, "");
        if (release && onRelease)
            onRelease(code);
        code.endFunction().action(A::SET_MEMBER);
    }
}

// createEmptyMovieClip("options_panel", 300);
// panel_loader = new MovieClipLoader(); panel_events = new Object();
// panel_events.onLoadComplete = function () { _root.status = "Options"; };
// panel_loader.addListener(panel_events);
void optionsPanelLoader(ActionAssembler& code)
{
    using A = ActionAssembler;
    code.pushInt(300).pushString("options_panel").pushInt(2).pushString("this").getVariable();
    code.pushString("createEmptyMovieClip").action(A::CALL_METHOD).pop();
    code.pushString("panel_loader").pushInt(0).pushString("MovieClipLoader").action(A::NEW_OBJECT).setVariable();
    code.pushString("panel_events").pushInt(0).pushString("Object").action(A::NEW_OBJECT).setVariable();
    code.pushString("panel_events").getVariable().pushString("onLoadComplete").defineFunction("", {});
    code.pushString("_root").getVariable().pushString("status").pushString("Options").action(A::SET_MEMBER);
    code.endFunction().action(A::SET_MEMBER);
    code.pushString("panel_events").getVariable().pushInt(1).pushString("panel_loader").getVariable();
    code.pushString("addListener").action(A::CALL_METHOD).pop();
}

// _root.panel_loader.loadClip("menu_panel.swf", _root.options_panel);
void loadOptionsPanel(ActionAssembler& code)
{
    using A = ActionAssembler;
    code.pushString("_root").getVariable().pushString("options_panel").action(A::GET_MEMBER);
    code.pushString("menu_panel.swf").pushInt(2).pushString("_root").getVariable().pushString("panel_loader");
    code.action(A::GET_MEMBER).pushString("loadClip").action(A::CALL_METHOD).pop();
}

// Three rows attached from "list_row" at the right edge, and an underline
// below the title drawn into an empty clip:
// for (i = 0; i < 3; ++i) { r = attachMovie("list_row", "row" + i, 100 + i); r._x = 425; r._y = 100 + 20 * i; }
// createEmptyMovieClip("underline", 200).lineStyle(2, 0xFF9620, 100), moveTo(160, 86), lineTo(320, 86);
void listAndUnderline(ActionAssembler& code)
{
    using A = ActionAssembler;
    for (int i = 0; i < 3; ++i) {
        code.pushInt(100 + i).pushString("row" + std::to_string(i)).pushString("list_row").pushInt(3);
        code.pushString("this").getVariable().pushString("attachMovie").action(A::CALL_METHOD);
        code.action(A::PUSH_DUPLICATE).pushString("_x").pushInt(425).action(A::SET_MEMBER);
        code.pushString("_y").pushInt(100 + 20 * i).action(A::SET_MEMBER);
    }
    code.pushInt(200).pushString("underline").pushInt(2).pushString("this").getVariable();
    code.pushString("createEmptyMovieClip").action(A::CALL_METHOD).storeRegister(0).pop();
    code.pushInt(100).pushInt(0xFF9620).pushInt(2).pushInt(3).pushRegister(0).pushString("lineStyle");
    code.action(A::CALL_METHOD).pop();
    code.pushInt(86).pushInt(160).pushInt(2).pushRegister(0).pushString("moveTo").action(A::CALL_METHOD).pop();
    code.pushInt(86).pushInt(320).pushInt(2).pushRegister(0).pushString("lineTo").action(A::CALL_METHOD).pop();
}

} // namespace

// A text field of the menu in the sample font.
EditTextDefinition menuField(int x0, int y0, int x1, int y1, uint16_t height, Color color)
{
    EditTextDefinition field;
    field.bounds = { x0, x1, y0, y1 };
    field.fontId = kFontId;
    field.textHeight = height;
    field.hasColor = true;
    field.color = color;
    return field;
}

// The menu's texts: an HTML title the first frame's script fills, a status
// line bound to _root.status, a bordered input field for the player's name
// and a caption with a glow.
void menuTexts(SwfWriter& w, uint16_t firstId, uint16_t firstDepth)
{
    EditTextDefinition title = menuField(2400, 900, 7200, 1700, 560, kCream);
    title.readOnly = true;
    title.html = true;
    title.hasLayout = true;
    title.align = 2;
    EditTextDefinition status = menuField(1600, 4500, 8000, 4900, 240, kCream);
    status.readOnly = true;
    status.variableName = "_root.status";
    status.hasText = true;
    status.initialText = "Loading";
    EditTextDefinition name = menuField(3200, 4950, 6400, 5350, 240, kInk);
    name.border = true;
    name.maxLength = 12;
    name.variableName = "player_name";
    name.hasText = true;
    name.initialText = "Skater";
    EditTextDefinition caption = menuField(1600, 1700, 8000, 2100, 240, kGreen);
    caption.readOnly = true;
    caption.hasText = true;
    caption.initialText = "Pick a mode";
    caption.hasLayout = true;
    caption.align = 2;

    const EditTextDefinition* fields[] = { &title, &status, &name, &caption };
    const char* const names[] = { "title", "status_text", "name_input", "caption" };
    for (int i = 0; i < 4; ++i) {
        defineEditText(w, uint16_t(firstId + i), *fields[i]);
        Placement place = swftags::place(firstId + i, uint16_t(firstDepth + i), names[i]);
        if (fields[i] == &caption) {
            SwfWriter glow;
            glowFilter(glow, FilterColor{ 255, 150, 30, 255 }, 4, 4, FilterStrength{ 0, 10 });
            place.filterCount = 1;
            place.filterBytes = glow.bytes();
        }
        placeObject2(w, place, kVersion, 70);
    }
}

// version_label = "v" + String(Math.floor(1.5)) + "." + "2010-01".substr(2, 2);
// new Color(btn_play).setRGB(0xFF8000);
// title.htmlText = "<b>SKATE <font color='#FF9620'>MENU</font></b>";
// status = "Ready";
// then the handlers of "btn_options" and "btn_back", the list, the underline
// and the loader of the options panel.
std::vector<uint8_t> MenuFirstFrameScript()
{
    using A = ActionAssembler;
    A code;
    code.pushString("version_label").pushString("v");
    code.pushDouble(1.5).pushInt(1).pushString("Math").getVariable().pushString("floor").action(A::CALL_METHOD);
    code.pushInt(1).pushString("String").action(A::CALL_FUNCTION).action(A::ADD2);
    code.pushString(".").action(A::ADD2);
    code.pushInt(2).pushInt(2).pushInt(2).pushString("2010-01").pushString("substr").action(A::CALL_METHOD);
    code.action(A::ADD2).setVariable();
    code.pushInt(0xFF8000).pushInt(1).pushString("btn_play").getVariable().pushInt(1).pushString("Color");
    code.action(A::NEW_OBJECT).pushString("setRGB").action(A::CALL_METHOD).pop();
    code.pushString("title").getVariable().pushString("htmlText");
    code.pushString("<b>SKATE <font color='#FF9620'>MENU</font></b>").action(A::SET_MEMBER);
    code.pushString("status").pushString("Ready").setVariable();
    buttonClipHandlers(code, "btn_options", "options", loadOptionsPanel);
    buttonClipHandlers(code, "btn_back", "back");
    listAndUnderline(code);
    optionsPanelLoader(code);
    return code.end().bytes();
}

std::vector<uint8_t> MenuMovie()
{
    SwfWriter w;
    setBackgroundColor(w, kNight.r, kNight.g, kNight.b);
    sampleSans(w);

    ShapeRecords panel(kDefineShape3, 1, 1);
    ShapePen panelPen(panel);
    roundedRect(panelPen, 1200, 800, 8400, 5600, 300, 1, 1);
    shape(w, 1, { 1180, 8420, 780, 5620 }, { solidFill(Color{ 10, 10, 30, 180 }) }, { line(40, kCream) }, panel);

    // A button's background, drawn about its own origin.
    ShapeRecords button(kDefineShape3, 1, 1);
    ShapePen buttonPen(button);
    roundedRect(buttonPen, -1600, -400, 1600, 400, 200, 1, 1);
    shape(w, 2, { -1620, 1620, -420, 420 },
          { gradientFill(0x10, verticalGradient(-1600, -400, 1600, 400), { { 0, kCream }, { 255, kOrange } }) },
          { line(30, kInk) }, button);

    const char* const names[] = { "btn_play", "btn_options" };
    SwfWriter playBody;
    placeObject2(playBody, place(2, 1), kVersion);
    defineSprite(w, 3, 1, playBody.showFrame().end());
    labelledButtonClip(w, 4);
    labelledButtonClip(w, kBackClip);
    playButton(w);
    listRow(w);
    placeObject2(w, place(1, 1), kVersion);
    for (int i = 0; i < 2; ++i) {
        Placement button = place(3 + i, uint16_t(2 + i), names[i]);
        button.hasMatrix = true;
        button.x = 4800;
        button.y = 2400 + 1400 * i;
        placeObject2(w, button, kVersion);
    }
    menuTexts(w, 5, 4);
    placeObject2(w, halfSize(kPlayButton, 8, "Play", 2600, 6000), kVersion);
    placeObject2(w, halfSize(kBackClip, 9, "btn_back", 7000, 6000), kVersion);
    doAction(w, MenuFirstFrameScript());
    w.showFrame();
    w.frame(kStage, kFrameRate, 1);
    return w.end().finish(kVersion, false);
}

std::vector<uint8_t> MenuPanelMovie()
{
    SwfWriter w;
    sampleSans(w);
    ShapeRecords panel(kDefineShape3, 1, 1);
    ShapePen panelPen(panel);
    roundedRect(panelPen, 2400, 2000, 7200, 4400, 300, 1, 1);
    shape(w, 1, { 2380, 7220, 1980, 4420 }, { solidFill(kDusk) }, { line(40, kOrange) }, panel);
    staticText(w, 2, "OPTIONS", 560, 3300, 3400, kCream);
    placeObject2(w, place(1, 1), kVersion);
    placeObject2(w, place(2, 2, "panel_title"), kVersion);
    w.showFrame();
    w.frame(kStage, kFrameRate, 1);
    return w.end().finish(kVersion, false);
}

void WriteMenuMovieSamples(PackFolder& pack)
{
    pack.add("dummy.swf", SplashMovie());
    pack.add("menu.swf", MenuMovie());
    pack.add("menu_panel.swf", MenuPanelMovie());
    pack.add("Loader.swf", LoaderMovie());
    pack.add("Tricks.swf", TricksMovie());
}
