/*
 * Builds a Flash menu movie piece by piece. Definitions go straight into m_movie, placements go to
 * the stage or to the innermost open container, and script gathers in m_handlers and m_script.
 * Captions, state words and the clips of each screen are only noted along the way; finish turns
 * them into script functions, joins all script into one action block and closes the movie's single
 * frame. It must therefore come last, after each container is closed. Fonts have to be defined
 * before the text that uses them.
 */
#include "packkit/MenuMovieKit.h"

#include "packkit/SwfAssetTags.h"
#include "packkit/SwfButtonTags.h"
#include "packkit/SwfEditTextTags.h"
#include "packkit/ShapePen.h"
#include "packkit/SwfFilters.h"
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
constexpr int kFocusLight = 40; // added to each channel
constexpr int kPlaceObject3 = 70;
constexpr int kDefineMorphShape = 46;
constexpr int kDefineBitsLossless2 = 36;
constexpr uint8_t kLossless32Bit = 5;
constexpr uint8_t kClippedBitmap = 0x41; // smoothed
constexpr int kBlendScreen = 4;
// The music pages' tabs, and the rows a list page shows.
constexpr int kTabHeight = 28;
constexpr int kListRows = 18;
constexpr int kRowHeight = 13;

// Pushes the value of a path "a.b.c" (the first part a variable).
void pushPath(A& code, const std::string& path)
{
    // Splits at the dots: "_root.list.page" pushes "_root" with GetVariable, then "list" and
    // "page" with GetMember each, leaving one value on the stack. Only the first part can be a
    // variable, because the later ones are looked up in the object just pushed.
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
    // The value below is a string, so Add2 joins text and a number is turned into its digits
    // instead of being summed.
    code.pushString("_root").getVariable().pushString(name).action(A::GET_MEMBER).action(A::ADD2);
}

// clip.<handler> = function () { this.gotoAndStop(label); <then> };
void gotoHandler(A& code, const std::string& clip, const char* handler, const char* label,
                 const std::vector<uint8_t>& then = {})
{
    // The clip is looked up when the block runs, not when the handler is called, so it must
    // already be on stage in that frame. SetMember needs object, name and value in this order; the
    // unnamed function leaves itself on the stack as the value.
    pushPath(code, clip);
    code.pushString(handler).defineFunction("", {});
    // Arguments lie deepest, then their count, the object and the method name. CallMethod leaves
    // an answer behind, which pop removes so that `then` starts with the stack as the function
    // found it.
    code.pushString(label).pushInt(1).pushString("this").getVariable();
    code.pushString("gotoAndStop").action(A::CALL_METHOD).pop();
    code.raw(then);
    code.endFunction().action(A::SET_MEMBER);
}

int captionSize(const MenuMovieKit::Box& box)
{
    // Half the height up to a limit: a box 20 high gives 10, one 36 or higher gives 18. Fields,
    // their placing and badges all take the size from here so that they agree.
    return std::min(18, box.height / 2);
}

Placement shaded(uint16_t depth, int shade)
{
    // Changes what already lies at the depth, without naming a character. A colour transform
    // replaces the one before it, so a shade of 256 restores the drawn colours after a darker
    // frame. The alpha multiplier stays at 256, so the clip never turns see-through.
    Placement look;
    look.depth = depth;
    look.move = true;
    look.hasCxform = true;
    look.cxMult = { shade, shade, shade, 256 };
    return look;
}

Placement lit(uint16_t depth)
{
    Placement look = shaded(depth, 256);
    look.cxAdd = { kFocusLight, kFocusLight, kFocusLight, 0 };
    return look;
}

// The caption at `depth` glowing (a warm glow round its letters), or not.
Placement captionGlow(uint16_t depth, bool on)
{
    Placement p;
    p.depth = depth;
    p.move = true;
    p.filterCount = on ? 1 : 0;
    if (on) {
        SwfWriter glow;
        glowFilter(glow, { 255, 236, 150, 255 }, 4, 4, { 0, 2, 0x20 });
        p.filterBytes = glow.bytes();
    }
    return p;
}

// A gradient square (32768 twips across) scaled onto a box w x h twips
// whose middle is (x, y); turned a quarter when `vertical`.
Matrix gradientSquare(int w, int h, bool vertical)
{
    // A gradient runs along x from -16384 to 16384. Turned a quarter, those ends land on y = 0 and
    // y = h, which puts the first colour at the top. The vertical case scales both directions by
    // h, which is harmless because a linear gradient does not vary across its run. The translation
    // moves the square's centre to the middle of the box.
    Matrix m;
    if (vertical) {
        const double scale = double(h) / 32768;
        m.scaleX = m.scaleY = 0;
        m.rotateSkew0 = scale;
        m.rotateSkew1 = -scale;
    } else {
        m.scaleX = double(w) / 32768;
        m.scaleY = double(h) / 32768;
    }
    m.translateX = w / 2;
    m.translateY = h / 2;
    return m;
}

Color colourOf(MenuMovieKit::Fill fill, uint8_t alpha = 255)
{
    return Color{ fill.red, fill.green, fill.blue, alpha };
}

// clip.<method>(arguments...), its answer dropped; `arguments` pushes
// them last first.
void callOn(A& code, const std::string& clip, const char* method, int count, const std::vector<uint8_t>& arguments)
{
    // CallMethod takes the name, the object, the count and then the arguments from the top of the
    // stack, so the argument code has to run first and push its last argument first.
    code.raw(arguments).pushInt(count);
    pushPath(code, clip);
    code.pushString(method).action(A::CALL_METHOD).pop();
}

// One bar of the volume display. The variable's name serves twice: as the member of _root that
// holds the volume and as the member of the drawing clip that remembers the volume last drawn.
struct VolumeBar
{
    const char* variable;
    MenuMovieKit::Box box;
};

// A box filled with a colour through the drawing API, `width` pushed by
// `widthCode` (pixels).
void drawnBox(A& code, const std::string& clip, const MenuMovieKit::Box& box, uint32_t rgb,
              const std::vector<uint8_t>& widthCode)
{
    callOn(code, clip, "beginFill", 2, A().pushInt(100).pushInt(int32_t(rgb)).bytes());
    callOn(code, clip, "moveTo", 2, A().pushInt(box.y).pushInt(box.x).bytes());
    // Walks round from the top left: a box at (8, 40) of 64 x 8 goes to (72, 40), (72, 48) and (8,
    // 48), and the line after the loop returns to (8, 40). The width code is run for two corners,
    // so it must push the same value both times and change nothing.
    for (int corner = 0; corner < 3; ++corner) {
        A to;
        to.pushInt(corner == 0 ? box.y : box.y + box.height);
        if (corner == 2)
            to.pushInt(box.x);
        else
            to.raw(widthCode).pushInt(box.x).action(A::ADD2);
        callOn(code, clip, "lineTo", 2, to.bytes());
    }
    callOn(code, clip, "lineTo", 2, A().pushInt(box.y).pushInt(box.x).bytes());
    callOn(code, clip, "endFill", 0, {});
}

// clip.onEnterFrame draws each volume (0 to 100) as a bar over a dark
// track with the drawing API, again only when a volume changed.
void volumeBarsScript(A& code, const std::string& clip, const std::vector<VolumeBar>& bars)
{
    pushPath(code, clip);
    code.pushString("onEnterFrame").defineFunction("", {});
    const std::string drawn = clip + ".drawn";
    for (const VolumeBar& bar : bars) {
        // Compares the copy kept in the clip with the volume in _root. The copy is undefined at
        // first, so the bars are drawn as soon as a volume has a value, while an unset volume
        // counts as unchanged.
        code.pushString("this").getVariable().pushString(bar.variable).action(A::GET_MEMBER);
        pushPath(code, std::string("_root.") + bar.variable);
        code.action(A::EQUALS2).action(A::NOT).ifTrue(clip + ".changed");
    }
    code.jump(drawn);
    code.label(clip + ".changed");
    // clear wipes the whole clip, so one changed volume means that all bars are drawn again.
    callOn(code, "this", "clear", 0, {});
    for (const VolumeBar& bar : bars) {
        code.pushString("this").getVariable().pushString(bar.variable);
        pushPath(code, std::string("_root.") + bar.variable);
        code.action(A::SET_MEMBER);
        drawnBox(code, "this", bar.box, 0x1E1A30, A().pushInt(bar.box.width).bytes());
        A filled;
        // Uses the copy stored just above, which is why the store comes first. Volume 50 on a bar
        // 64 wide gives 50 * 64 / 100 = 32 pixels.
        filled.pushString("this").getVariable().pushString(bar.variable).action(A::GET_MEMBER);
        filled.pushInt(bar.box.width).action(A::MULTIPLY).pushInt(100).action(A::DIVIDE);
        drawnBox(code, "this", bar.box, 0x3CC85A, filled.bytes());
    }
    code.label(drawn);
    code.endFunction().action(A::SET_MEMBER);
}

} // namespace

MenuMovieKit::MenuMovieKit()
{
    setBackgroundColor(m_movie, 16, 24, 64);
}

uint16_t MenuMovieKit::deviceFont(const std::string& name)
{
    // Holds a name and no glyphs. The font is not entered in m_fonts, so it serves text fields but
    // not static text, which has to measure glyphs.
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
    // The copy lets textRun find glyph indices and advances later; the definition already written
    // to the movie cannot be asked for them.
    m_fonts[id] = font;
    return id;
}

void MenuMovieKit::captionFont(uint16_t font)
{
    // Applies to buttons made from now on, as buttonBody reads it while defining a button. A
    // negative value there means that buttons get no caption field.
    m_captionFont = font;
}

void MenuMovieKit::caption(const std::string& name, const std::string& key)
{
    // The path is taken from the containers open at this moment, so call it while the same ones
    // are open as when the clip was placed. The text itself is fetched when showCaptions runs,
    // which lets a language change take effect.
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
    // The field is one and a half times the letter size high, in whole pixels before the change to
    // twips: size 18 gives 27 pixels, 540 twips. buttonBody repeats this sum to centre the field,
    // so the two must change together.
    field.bounds = { 0, box.width * kTwips, 0, size * 3 / 2 * kTwips };
    field.readOnly = field.noSelect = true;
    field.fontId = m_captionFont;
    field.textHeight = uint16_t(size * kTwips);
    field.hasColor = true;
    field.color = Color{ kCaptionColour.red, kCaptionColour.green, kCaptionColour.blue, 255 };
    field.hasLayout = true;
    field.align = kCaptionAlignCentre;
    // The name is looked up in the clip that holds the field, so buttons sharing one definition
    // can still show different captions. caption writes this same member.
    field.variableName = "label";
    const uint16_t id = newId();
    defineEditText(m_movie, id, field);
    return id;
}

void MenuMovieKit::staticText(const std::string& name, const std::string& text, uint16_t font, int pixelSize,
                              const Box& box, Fill colour, bool centred)
{
    placeAt(textDefinition(text, font, pixelSize, box, colour, centred), name, box.x, box.y);
}

uint16_t MenuMovieKit::textDefinition(const std::string& text, uint16_t font, int pixelSize, const Box& box,
                                      Fill colour, bool centred)
{
    int width = 0;
    TextRun run = textRun(text, font, pixelSize, colour, width);
    // textRun has to run first, as it sets the width. In a box of 2000 twips a text of 800 starts
    // at 600; a text wider than the box gets a negative start and overhangs both sides equally.
    run.x = int16_t(centred ? (box.width * kTwips - width) / 2 : 0);
    const uint16_t id = newId();
    defineText(m_movie, kDefineText, id, { 0, box.width * kTwips, 0, box.height * kTwips }, Matrix(), { run }, 16, 16);
    return id;
}

TextRun MenuMovieKit::textRun(const std::string& text, uint16_t font, int pixelSize, Fill colour, int& width) const
{
    // The font must come from embeddedFont: for another id `at` throws std::out_of_range.
    const FontDefinition& def = m_fonts.at(font);
    TextRun run;
    run.fontId = font;
    run.textHeight = pixelSize * kTwips;
    run.hasColor = true;
    run.color = colourOf(colour);
    width = 0;
    for (char32_t code : DecodeUtf8(text)) {
        const auto glyph =
            std::find_if(def.glyphs.begin(), def.glyphs.end(), [code](const FontGlyph& g) { return g.code == code; });
        // A character the font lacks is left out and takes no room, so the measured width still
        // matches what is drawn.
        if (glyph == def.glyphs.end())
            continue;
        // Scales from font units to twips: an advance of 10240 at 18 pixels (360 twips) is 10240 *
        // 360 / 20480 = 180 twips, or 9 pixels. Rounding each advance before adding keeps the sum
        // equal to the advances stored in the run.
        const int advance = glyph->advance * run.textHeight / kFontEm;
        run.glyphs.emplace_back(int(glyph - def.glyphs.begin()), advance);
        width += advance;
    }
    run.hasX = run.hasY = true;
    // Text is placed by its baseline, so moving down by the ascent puts the top of the letters at
    // the top of the box.
    run.y = int16_t(def.ascent * run.textHeight / kFontEm);
    return run;
}

void MenuMovieKit::afterScreens(const std::vector<uint8_t>& code)
{
    // Adds to the code that ends showScreen, after the clips' visibility is set; pieces run in the
    // order given. showScreen is made only if some clip was placed between beginScreen and
    // endScreen, and without it this code is not written.
    m_afterScreens.insert(m_afterScreens.end(), code.begin(), code.end());
}

void MenuMovieKit::beginScreen(const std::vector<std::string>& labels)
{
    // Clips placed on the stage from here to endScreen are shown while the current label is one of
    // these. A second call simply replaces the labels for the clips that follow.
    m_screenLabels = labels;
}

void MenuMovieKit::endScreen()
{
    m_screenLabels.clear();
}

std::vector<uint8_t> MenuMovieKit::goToScreen(const std::string& label, bool sweep)
{
    A code;
    // Moves the screen clip first, then lets showScreen set which clips are visible, and then
    // refreshes the words. The label is pushed anew for each call because CallMethod consumes its
    // arguments.
    code.pushString(label).pushInt(1);
    pushPath(code, "_root.mc_screen");
    code.pushString("gotoAndStop").action(A::CALL_METHOD).pop();
    // Both functions are called alike. showCaptions declares no parameter and ignores the label.
    for (const char* function : { "showScreen", "showCaptions" }) {
        code.pushString(label).pushInt(1).pushString("_root").getVariable().pushString(function);
        code.action(A::CALL_METHOD).pop();
    }
    // Nothing happens where the movie has no sweep.
    if (sweep) {
        // Calls gotoAndPlay(2): the first number is the argument and the second the count. Frame 1
        // of the sweep is its resting state, so play has to start one frame later.
        code.pushInt(2).pushInt(1);
        pushPath(code, std::string("_root.") + kSweep);
        code.pushString("gotoAndPlay").action(A::CALL_METHOD).pop();
    }
    return code.bytes();
}

uint16_t MenuMovieKit::boxShape(const Box& box, uint8_t red, uint8_t green, uint8_t blue)
{
    const int w = box.width * kTwips;
    const int h = box.height * kTwips;
    Shape shape;
    // The shape starts at its own origin and ignores box.x and box.y; the position belongs to the
    // placement, so one shape can be used in several places.
    shape.bounds = { 0, w, 0, h };
    shape.fills = { solidFill(Color{ red, green, blue, 255 }) };
    const uint16_t id = newId();
    defineShape(m_movie, kDefineShape3, id, shape, rectangleRecords(kDefineShape3, 0, 0, w, h).end());
    return id;
}

void MenuMovieKit::placeAt(uint16_t id, const std::string& name, int x, int y)
{
    // The depth 0 is a placeholder that placeWith overwrites.
    placeWith(place(id, 0, name), name, x, y, 26);
}

void MenuMovieKit::placeWith(Placement p, const std::string& name, int x, int y, int tagCode)
{
    // Later placements lie above earlier ones. The stage and each container count their depths
    // separately, as depths matter only among the children of one clip.
    p.depth = m_open.empty() ? newDepth() : m_open.back().nextDepth++;
    p.hasMatrix = true;
    p.x = x * kTwips;
    p.y = y * kTwips;
    placeObject2(m_open.empty() ? m_movie : m_open.back().body, p, kVersion, tagCode);
    // Clips inside a container are not recorded, since hiding the container hides them too.
    if (m_open.empty() && !m_screenLabels.empty())
        m_screenClips.emplace_back(name, m_screenLabels);
}

uint16_t MenuMovieKit::nextDepth() const
{
    // Tells the depth the next placement will get without using it up; mask relies on this.
    return m_open.empty() ? m_nextDepth : m_open.back().nextDepth;
}

std::string MenuMovieKit::pathOf(const std::string& name) const
{
    // With containers "a" and "b" open, "btn" gives "a.b.btn". An empty name gives "a.b.", dot
    // included, which musicPages uses as a prefix. The result has no "_root." in front.
    std::string path;
    for (const Container& open : m_open)
        path += open.name + ".";
    return path + name;
}

void MenuMovieKit::beginContainer(const std::string& name, int x, int y)
{
    // Name and position wait here until endContainer, because a sprite can be placed only once its
    // content is complete. Its own depths start at 1.
    m_open.push_back(Container{ name, x, y, SwfWriter(), 1 });
}

void MenuMovieKit::endContainer()
{
    // Needs an open container. It is taken off the stack before placeAt runs, so the finished
    // sprite lands in its parent or on the stage and not in itself. The characters inside were
    // defined in m_movie as they were made, so they precede the sprite that uses them.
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
    placeAt(filledClip(box,
                       gradientFill(0x10, gradientSquare(w, h, true),
                                    { { 0, colourOf(top, alpha) }, { 255, colourOf(bottom, alpha) } })),
            name, box.x, box.y);
}

uint16_t MenuMovieKit::filledClip(const Box& box, const FillStyle& fill)
{
    const int w = box.width * kTwips;
    const int h = box.height * kTwips;
    Shape shape;
    shape.bounds = { 0, w, 0, h };
    shape.fills = { fill };
    const uint16_t look = newId();
    defineShape(m_movie, kDefineShape3, look, shape, rectangleRecords(kDefineShape3, 0, 0, w, h).end());
    // Wraps the shape in a sprite of one frame, because a bare shape is no movie clip and could
    // not be reached by script through its name.
    SwfWriter body;
    placeObject2(body, place(look, 1), kVersion);
    const uint16_t id = newId();
    defineSprite(m_movie, id, 1, body.showFrame().end());
    return id;
}

void MenuMovieKit::clip(const std::string& name, const Box& box, const std::vector<std::string>& labels, Fill fill)
{
    framedClip(boxShape(box, fill.red, fill.green, fill.blue), name, box, labels);
}

void MenuMovieKit::letteredClip(const std::string& name, const Box& box, const std::vector<std::string>& labels,
                                Fill fill, const Letter& letter)
{
    // The text is laid out from the clip's own corner; the letter's x and y are added when
    // framedClip places it, so they are relative to the clip and not to the stage.
    const Box at = { 0, 0, box.width, box.height };
    const Inset inset{ textDefinition(letter.text, letter.font, letter.pixelSize, at, letter.colour), letter.x,
                       letter.y };
    framedClip(boxShape(box, fill.red, fill.green, fill.blue), name, box, labels, &inset);
}

void MenuMovieKit::disc(const std::string& name, const Box& box, const std::vector<std::string>& labels,
                        const DiscLook& look)
{
    const int w = box.width * kTwips;
    const int h = box.height * kTwips;
    const int line = look.ringWidth * kTwips;
    Shape shape;
    shape.bounds = { 0, w, 0, h };
    // The centre colour holds up to ratio 110 of 255 and then blends into the edge colour, which
    // leaves a flat middle.
    shape.fills = { gradientFill(0x12, gradientSquare(w, h, false),
                                 { { 0, colourOf(look.centre, look.alpha) },
                                   { 110, colourOf(look.centre, look.alpha) },
                                   { 255, colourOf(look.edge, look.alpha) } }) };
    LineStyle ring;
    ring.width = uint16_t(line);
    ring.color = colourOf(look.ring);
    shape.lines = { ring };
    // The records start with one fill and one line style, so the circle's style numbers of 1 refer
    // to the gradient and the ring.
    ShapeRecords records(kDefineShape3, 1, 1);
    // The ring's outer edge meets the box's.
    ShapePen(records).circle(w / 2, h / 2, std::min(w, h) / 2 - line / 2, false, 1, 1);
    const uint16_t id = newId();
    defineShape(m_movie, kDefineShape3, id, shape, records.end());
    framedClip(id, name, box, labels);
}

void MenuMovieKit::framedClip(uint16_t look, const std::string& name, const Box& box,
                              const std::vector<std::string>& labels, const Inset* inset)
{
    // Frame 1 is the resting look and each label adds one frame. The shape stays at depth 1
    // throughout and the inset at depth 2, so the shading of later frames leaves the inset's
    // colours alone.
    SwfWriter body;
    placeObject2(body, place(look, 1), kVersion);
    if (inset) {
        Placement part = place(inset->id, 2);
        part.hasMatrix = true;
        part.x = inset->x * kTwips;
        part.y = inset->y * kTwips;
        placeObject2(body, part, kVersion);
    }
    // Each frame needs its own stop; otherwise the clip would play on through the labels after a
    // gotoAndStop or at the start.
    const std::vector<uint8_t> stop = A().action(A::STOP).end().bytes();
    doAction(body, stop);
    body.showFrame();
    for (const std::string& label : labels) {
        frameLabel(body, label);
        const bool down = label == "pressed" || label == "down";
        // Also written for labels that are not darkened, because a transform set in one frame
        // lasts into the following ones until it is replaced.
        placeObject2(body, shaded(1, down ? kPressedShade : 256), kVersion);
        doAction(body, stop);
        body.showFrame();
    }
    const uint16_t id = newId();
    // The frame count must equal the showFrame calls above: the resting frame plus one for each
    // label.
    defineSprite(m_movie, id, uint16_t(1 + labels.size()), body.end());
    placeAt(id, name, box.x, box.y);
}

uint16_t MenuMovieKit::buttonBody(const Box& box, uint16_t label, Fill fill)
{
    // The same box serves as the visible look at depth 1 and, inside a sprite of its own, as the
    // touched zone at depth 2. The zone keeps its size and place whatever frame the button shows.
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
    // A given label or icon takes precedence over the caption field. With neither a label nor a
    // caption font, depth 3 stays empty.
    if (label) {
        placeObject2(body, place(label, 3), kVersion);
    } else if (m_captionFont >= 0) {
        Placement caption = place(captionField(box), 3);
        caption.hasMatrix = true;
        // Centres the field in whole pixels: for a box 36 high the field is 27, and (36 - 27) / 2
        // = 4 pixels, or 80 twips.
        caption.y = (box.height - captionSize(box) * 3 / 2) / 2 * kTwips;
        placeObject2(body, caption, kVersion);
    }
    // Guards the glow below: it alters what lies at depth 3, which exists only if one of the two
    // branches above placed something.
    const bool captioned = label || m_captionFont >= 0;
    const std::vector<uint8_t> stop = A().action(A::STOP).end().bytes();
    doAction(body, stop);
    body.showFrame();
    // The player shows these as the finger presses, lifts, comes and goes.
    const struct
    {
        const char* label;
        Placement look;
        int glow; // -1: the caption as it is
    } frames[] = {
        { "pressed", shaded(1, kPressedShade), -1 },
        { "released", shaded(1, 256), -1 },
        { "focus_in", lit(1), 1 },
        { "focus_out", shaded(1, 256), 0 },
    };
    // Presses change the box alone and leave a glow in place, while gaining or losing the focus
    // sets both box and caption. Frame 1 plus these four make the five frames counted below.
    for (const auto& frame : frames) {
        frameLabel(body, frame.label);
        placeObject2(body, frame.look, kVersion);
        // Filters exist in the PlaceObject3 tag and not in PlaceObject2, hence the other tag code
        // for this one placement.
        if (captioned && frame.glow >= 0)
            placeObject2(body, captionGlow(3, frame.glow == 1), kVersion, kPlaceObject3);
        doAction(body, stop);
        body.showFrame();
    }
    const uint16_t id = newId();
    defineSprite(m_movie, id, uint16_t(1 + std::size(frames)), body.end());
    return id;
}

void MenuMovieKit::button(const std::string& name, const Box& box, const std::string& command,
                          const std::string& argument, const std::vector<uint8_t>& then, Fill fill, uint16_t icon)
{
    // The body is placed before the handlers are written, and pathOf sees the same open containers
    // both times, so script path and placement agree. With an empty command the release runs
    // `then` alone.
    placeAt(buttonBody(box, icon, fill), name, box.x, box.y);
    pressHandlers(pathOf(name),
                  command.empty() ? then : A().getUrl("FSCommand:" + command, argument).raw(then).bytes());
}

void MenuMovieKit::touchArea(const std::string& name, const Box& box)
{
    // A complete button whose alpha multiplier is 0 over the whole clip, so the look and any
    // caption vanish while the handlers still work.
    Placement p = place(buttonBody(box), 0, name);
    p.hasCxform = true;
    p.cxMult = { 256, 256, 256, 0 }; // touched, never seen, like a hitzone
    placeWith(p, name, box.x, box.y, 26);
    pressHandlers(pathOf(name), {});
}

void MenuMovieKit::buttonWithArgument(const std::string& name, const Box& box, const std::string& command,
                                      const std::vector<uint8_t>& argument, const std::vector<uint8_t>& then)
{
    placeAt(buttonBody(box), name, box.x, box.y);
    // The address is pushed first and the argument second, the order GetUrl2 expects. The argument
    // code runs at each release, so it can read the state of that moment, and `then` follows once
    // the command is sent.
    pressHandlers(pathOf(name), A().pushString("FSCommand:" + command).raw(argument).getUrl2().raw(then).bytes());
}

void MenuMovieKit::pressHandlers(const std::string& path, const std::vector<uint8_t>& onRelease)
{
    // Paths without "_root." work here because finish puts these handlers in the main timeline's
    // block, where the first part of the path is found as a variable. The code for the release
    // runs after the clip has moved to its "released" frame.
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
    // 0 when _root.<variable> is 1, else 1 (also while the game has not
    // set it: it sets only what a saved profile holds), pushed.
    const auto flipped = [](const std::string& variable) {
        A code;
        code.pushString("_root").getVariable().pushString(variable).action(A::GET_MEMBER);
        // Not leaves a boolean, which ToNumber turns into 0 or 1: 1 becomes 0, while 0 and
        // undefined become 1.
        return code.pushInt(1).action(A::EQUALS2).action(A::NOT).action(A::TO_NUMBER).bytes();
    };
    // One of two words as _root.<variable> is 1 or not, pushed.
    const auto choice = [](const std::string& variable, const std::string& ifOne, const std::string& otherwise) {
        A code;
        code.pushString("_root").getVariable().pushString(variable).action(A::GET_MEMBER);
        // The labels live in this local assembler and are settled in the bytes it returns, so each
        // use can repeat "one" and "done". Both branches push exactly one string before they meet.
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
    std::vector<VolumeBar> bars;
    // Lays out one row from left to right. The first volume has its buttons at x = 8 and 52 and
    // its field at 96, 72 wide; the second volume starts at 176.
    for (const Volume& volume : volumes) {
        for (int step : { -10, 10 }) {
            const std::string name = std::string(volume.button) + (step < 0 ? "_down" : "_up");
            // The new value is worked out twice, for the command and again for the store. Volume
            // 50 sends 60 and then stores 60, provided the command itself leaves the variable
            // alone.
            buttonWithArgument(name, { x, top, kSize, kSize }, volume.command, shifted(volume.variable, step),
                               store(volume.variable, shifted(volume.variable, step)));
            // The signs are static text, which needs the glyphs of an embedded font. With a device
            // font they are left out, as textRun would throw.
            if (m_fonts.count(font))
                staticText("txt_" + name, step < 0 ? "-" : "+", font, 24, { x, top + 4, kSize, kSize }, kCaptionColour,
                           true);
            x += kSize + kGap;
        }
        textField(std::string("txt_") + volume.variable, volume.variable, font, 14, { x, top, 2 * kSize, kSize });
        bars.push_back({ volume.variable, { x, top + kSize - 12, 2 * kSize - kGap, 8 } });
        x += 2 * kSize + kGap;
    }
    placeholder("mc_volume_bars", 0, 0);
    // The clip has to be placed before this call's script runs, and the full path keeps the labels
    // that volumeBarsScript derives from it unique.
    volumeBarsScript(m_handlers, "_root." + pathOf("mc_volume_bars"), bars);
    struct Toggle
    {
        const char* button;
        const char* command;
        const char* variable;
    };
    const Toggle toggles[] = { { "btn_invert", "toggleYInvert", "isYAxisInverted" },
                               { "btn_left_handed", "toggleLeftHanded", "areControlsFlipped" } };
    // The movie's own 0 until the game says otherwise: it sets only what a
    // saved profile holds.
    for (const char* state : { "isYAxisInverted", "areControlsFlipped", "currentOrientation", "musicType" })
        m_script.raw(store(state, A().pushInt(0).bytes()));

    // Two toggles a row, each a wide button and its value beside it.
    constexpr int kToggleWidth = 120;
    constexpr int kValueWidth = 80;
    // Counts two to a row beneath the volumes: index 0 lies at (8, top + 44), index 1 at (224, top
    // + 44) and index 2 at (8, top + 88).
    const auto toggleBox = [&](int index) {
        return Box{ kGap + (index % 2) * (kToggleWidth + kValueWidth + 2 * kGap),
                    top + (1 + index / 2) * (kSize + kGap), kToggleWidth, kSize };
    };
    const auto valueBox = [&](const Box& toggle) {
        return Box{ toggle.x + kToggleWidth + kGap, toggle.y + 8, kValueWidth, kSize - 8 };
    };
    // Each state in words (stateWords), in _root.<variable>_word.
    const auto words = [&](const char* variable, const Box& toggle) {
        textField(std::string("txt_") + variable, std::string(variable) + "_word", font, 14, valueBox(toggle));
    };
    for (int i = 0; i < 2; ++i) {
        const Toggle& toggle = toggles[i];
        const Box box = toggleBox(i);
        button(toggle.button, box, toggle.command, "", store(toggle.variable, flipped(toggle.variable)));
        words(toggle.variable, box);
    }
    // The argument is chosen before the store flips the state, so it names the state being
    // entered: from 1 it sends "NORMAL" and stores 0, otherwise it sends "AUTO" and stores 1.
    buttonWithArgument("btn_orientation", toggleBox(2), "SetOrientation",
                       choice("currentOrientation", "NORMAL", "AUTO"),
                       store("currentOrientation", flipped("currentOrientation")));
    words("currentOrientation", toggleBox(2));
    // The game answers with the new "musicType" itself.
    buttonWithArgument("btn_music_type", toggleBox(3), "setMusicType", choice("musicType", "0", "1"));
    words("musicType", toggleBox(3));
}

void MenuMovieKit::stateWords(const std::string& variable, const std::string& whenOne, const std::string& otherwise)
{
    // Only noted here; finish writes the functions. The word appears in _root.<variable>_word, the
    // name that the settings fields show.
    m_stateWords.push_back({ variable, whenOne, otherwise });
}

// _root.showStateWords() fetches each state's word in the current language;
// mc_state_words's onEnterFrame runs it when a state changed, and
// showCaptions after the captions. The watcher belongs to no screen: a
// hidden clip hears no onEnterFrame, and the states' words may show on
// any screen.
void MenuMovieKit::stateWordsFunctions()
{
    m_screenLabels.clear();
    placeholder("mc_state_words", 0, 0);
    A& code = m_handlers;
    code.pushString("_root").getVariable().pushString("showStateWords").defineFunction("", {});
    for (const StateWord& word : m_stateWords) {
        const std::string one = "showStateWords.one_" + word.variable;
        const std::string asked = "showStateWords.asked_" + word.variable;
        // The address goes on the stack first, then one of the two keys by branch, so both paths
        // reach GetUrl2 with the same two values.
        code.pushString("FSCommand:GetString");
        pushPath(code, "_root." + word.variable);
        code.pushInt(1).action(A::EQUALS2).ifTrue(one);
        code.pushString(word.otherwise).jump(asked);
        code.label(one).pushString(word.whenOne).label(asked);
        // _root.retval is read straight after the command, and the script never sets it itself, so
        // the host has to answer before GetUrl2 returns.
        code.getUrl2(0);
        code.pushString("_root").getVariable().pushString(word.variable + "_word");
        pushPath(code, "_root.retval");
        code.action(A::SET_MEMBER);
    }
    code.endFunction().action(A::SET_MEMBER);

    // The watcher runs every frame, so it takes the states' names from the
    // block's constant pool, read once with the movie: a name pushed as text
    // is made again at each push, a long one in a block of the heap.
    for (const StateWord& word : m_stateWords)
        m_constants.push_back(word.variable);
    // <owner> and the name of state `index`, for a GetMember or SetMember.
    const auto pushState = [&](const char* owner, uint16_t index) {
        code.pushString(owner).getVariable().pushConstant(index);
    };
    pushPath(code, "_root.mc_state_words");
    code.pushString("onEnterFrame").defineFunction("", {});
    // The loop index doubles as the index in the constant pool. That holds because finish writes
    // m_constants as the pool unchanged; a constant of another kind added to it would be watched
    // as a state too.
    for (uint16_t i = 0; i < m_constants.size(); ++i) {
        pushState("this", i);
        code.action(A::GET_MEMBER);
        pushState("_root", i);
        // The watcher's own copies are undefined at first, so a state that is already 0 counts as
        // changed and gets its word.
        code.action(A::GET_MEMBER).action(A::STRICT_EQUALS).action(A::NOT).ifTrue("stateWords.changed");
    }
    code.jump("stateWords.same");
    code.label("stateWords.changed");
    // Copies all states before the one call below, so several changes in a frame fetch the words
    // once and the next frame finds nothing new.
    for (uint16_t i = 0; i < m_constants.size(); ++i) {
        pushState("this", i);
        pushState("_root", i);
        code.action(A::GET_MEMBER).action(A::SET_MEMBER);
    }
    code.pushInt(0).pushString("_root").getVariable().pushString("showStateWords").action(A::CALL_METHOD).pop();
    code.label("stateWords.same");
    code.endFunction().action(A::SET_MEMBER);
}

void MenuMovieKit::progressClip(const std::string& name, const Box& box, int frames)
{
    const uint16_t bar = boxShape(box, 60, 200, 90);
    SwfWriter body;
    const std::vector<uint8_t> stop = A().action(A::STOP).end().bytes();
    for (int i = 0; i < frames; ++i) {
        // The first frame puts the bar in place and the later ones only alter it at the same
        // depth. With 10 frames the widths run from 0.1 to 1.0; the bar grows to the right because
        // its shape starts at x = 0.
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
                             const Box& box, bool html, Align align)
{
    EditTextDefinition field;
    field.bounds = { 0, box.width * kTwips, 0, box.height * kTwips };
    field.readOnly = true;
    field.noSelect = true;
    field.fontId = font;
    field.textHeight = uint16_t(pixelSize * kTwips);
    field.hasColor = true;
    field.color = Color{ 255, 240, 200, 255 };
    // The variable is looked up in the clip holding the field: a bare name refers to _root only if
    // the field lies on the stage.
    field.variableName = variable;
    // HTML text is the case that may run over several lines, so the one flag turns on line breaks
    // and wrapping too.
    field.html = field.multiline = field.wordWrap = html;
    field.hasLayout = align != Align::kLeft;
    field.align = uint8_t(align);
    const uint16_t id = newId();
    defineEditText(m_movie, id, field);
    placeAt(id, name, box.x, box.y);
}

void MenuMovieKit::picture(const std::string& name, const Box& box, int width, int height,
                           const std::vector<uint8_t>& argb)
{
    placeAt(pictureDefinition(box, width, height, argb), name, box.x, box.y);
}

uint16_t MenuMovieKit::pictureDefinition(const Box& box, int width, int height, const std::vector<uint8_t>& argb)
{
    const uint16_t bitmap = newId();
    defineBitsLossless(m_movie, kDefineBitsLossless2, bitmap, kLossless32Bit, uint16_t(width), uint16_t(height), argb);
    // The picture's width and height must be above zero, as the box is divided by them. A picture
    // 64 wide in a box of 32 pixels gets 640 / 64 = 10 twips to the pixel.
    const int w = box.width * kTwips;
    const int h = box.height * kTwips;
    Shape shape;
    shape.bounds = { 0, w, 0, h };
    // Bitmap matrices count twips per pixel: one pixel of the picture is
    // (w / width) twips wide.
    shape.fills = { bitmapFill(kClippedBitmap, bitmap, Matrix{ double(w) / width, double(h) / height, 0, 0, 0, 0 }) };
    const uint16_t id = newId();
    defineShape(m_movie, kDefineShape3, id, shape, rectangleRecords(kDefineShape3, 0, 0, w, h).end());
    return id;
}

void MenuMovieKit::mask(const std::string& name, const Box& box, int layers)
{
    Placement p = place(boxShape(box, 255, 255, 255), 0, name);
    // The mask cuts the depths above its own up to clipDepth. If it gets depth 5, two layers make
    // 7, so the next two placements are masked. No placement may come between this line and
    // placeWith, which takes the depth foreseen here.
    p.clipDepth = nextDepth() + layers;
    placeWith(p, name, box.x, box.y, 26);
}

void MenuMovieKit::glow(const std::string& name, const Box& box, Fill colour)
{
    const int w = box.width * kTwips;
    const int h = box.height * kTwips;
    // The blend applies to clips: the disc goes into one.
    const uint16_t id = filledClip(
        box,
        gradientFill(0x12, gradientSquare(w, h, false),
                     { { 0, colourOf(colour) }, { 120, colourOf(colour, 140) }, { 255, colourOf(colour, 0) } }));
    Placement p = place(id, 0, name);
    p.blendMode = kBlendScreen;
    // A blend mode, like a filter, can be stored only in the PlaceObject3 tag.
    placeWith(p, name, box.x, box.y, kPlaceObject3);
}

void MenuMovieKit::screenSweep(Fill colour, int frames)
{
    const int w = kWidth * kTwips;
    const int h = kHeight * kTwips;
    // The band covers the stage at ratio 0 and has left it, a sliver at
    // the right edge, fully faded, at ratio 1.
    MorphShape morph;
    morph.startBounds = { 0, w, 0, h };
    morph.endBounds = { w - kTwips, w, 0, h };
    morph.fills = { { solidFill(colourOf(colour, 200)), solidFill(colourOf(colour, 0)) } };
    // Draws the rectangle from `left` to the right edge. Start and end use the same four edges in
    // the same order, which a morph needs to pair them up; the end passes no styles, as those come
    // from the start.
    const auto band = [&](int left, bool styled) {
        ShapeRecords r(kDefineMorphShape, 1, 0);
        r.moveTo(left, 0, styled ? 1 : -1, -1, -1);
        r.lineTo(w - left, 0);
        r.lineTo(0, h);
        r.lineTo(left - w, 0);
        r.lineTo(0, -h);
        return r.end();
    };
    const uint16_t shape = newId();
    defineMorphShape(m_movie, kDefineMorphShape, shape, morph, band(0, true), band(w - kTwips, false));

    // Frame 1 rests at the end; frames 2 on step the ratio and the last stops.
    SwfWriter body;
    const std::vector<uint8_t> stop = A().action(A::STOP).end().bytes();
    for (int i = 0; i <= frames; ++i) {
        Placement p = i == 0 ? place(shape, 1) : Placement();
        p.depth = 1;
        p.move = i > 0;
        // Spreads the ratio over frames 2 to the last: with 5 steps it is 0, 16383, 32767, 49151
        // and 65535. The max avoids a division by zero for a single step. Frame 1 has the end
        // ratio, where the band is fully faded, so nothing shows at rest.
        p.ratio = i == 0 ? 65535 : 65535 * (i - 1) / std::max(frames - 1, 1);
        placeObject2(body, p, kVersion);
        if (i == 0 || i == frames)
            doAction(body, stop);
        body.showFrame();
    }
    const uint16_t id = newId();
    defineSprite(m_movie, id, uint16_t(frames + 1), body.end());
    // goToScreen looks for the sweep directly under _root, so no container may be open here. It
    // covers what was placed on the stage before it; later placements lie above the band.
    placeAt(id, kSweep, 0, 0);
}

void MenuMovieKit::badge(const std::string& name, const Box& box, const std::string& text, uint16_t font, Fill fill)
{
    const uint16_t look = boxShape(box, fill.red, fill.green, fill.blue);
    const int size = captionSize(box);
    int width = 0;
    TextRun run = textRun(text, font, size, kCaptionColour, width);
    run.x = int16_t((box.width * kTwips - width) / 2);
    run.y = int16_t(run.y + (box.height - size * 5 / 4) / 2 * kTwips);
    const uint16_t words = newId();
    defineText(m_movie, kDefineText, words, { 0, box.width * kTwips, 0, box.height * kTwips }, Matrix(), { run }, 16,
               16);
    // Up plain, over lighter, down darker; the hit area is the box.
    const uint8_t states[] = { BUTTON_UP | BUTTON_HIT, BUTTON_OVER, BUTTON_DOWN, BUTTON_VISIBLE };
    std::vector<ButtonRecord> records(std::size(states));
    // The first three records use the one box shape at depth 1 for different states, and the last
    // holds the words at depth 2 above it. The transforms after the loop rely on this order:
    // record 1 is the over state and record 2 the down state.
    for (size_t i = 0; i < records.size(); ++i) {
        const bool text = states[i] == BUTTON_VISIBLE;
        records[i].states = states[i];
        records[i].characterId = text ? words : look;
        records[i].depth = uint16_t(text ? 2 : 1);
    }
    records[1].cxAdd = { kFocusLight, kFocusLight, kFocusLight, 0 };
    records[2].cxMult = { kPressedShade, kPressedShade, kPressedShade, 256 };
    const uint16_t id = newId();
    defineButton2(m_movie, id, records, {});
    placeAt(id, name, box.x, box.y);
}

void MenuMovieKit::placeholder(const std::string& name, int x, int y)
{
    // An empty sprite of one frame, which gives scripts a clip to hang a handler on, to draw in or
    // to store members in.
    SwfWriter body;
    const uint16_t id = newId();
    defineSprite(m_movie, id, 1, body.showFrame().end());
    placeAt(id, name, x, y);
}

namespace {

// The label past a logged function's log line; labels are the assembler's
// own, so one function on several targets needs one each.
std::string unloggedLabel(const std::string& target, const std::string& name)
{
    return target + "." + name + "_unlogged";
}

// target.name = function (parameters) {
//     if (_root.calls !== undefined) _root.calls = _root.calls + "name(" ...
// The log is kept only where the host started it (tests do), so a played
// movie neither grows nor copies it.
void beginLoggedFunction(A& code, const std::string& target, const std::string& name,
                         const std::vector<std::string>& parameters)
{
    // Leaves the target and the name beneath the function, for the SetMember in endLoggedFunction.
    // The two calls must come in pairs, with the same target and name, or the jump finds no label.
    pushPath(code, target);
    code.pushString(name).defineFunction("", parameters);
    code.pushString("_root").getVariable().pushString("calls").action(A::GET_MEMBER);
    code.pushUndefined().action(A::STRICT_EQUALS).ifTrue(unloggedLabel(target, name));
    // Puts _root and the member name below the growing text, ready for the later assignment. Code
    // added between begin and end may therefore only append to the string on top.
    code.pushString("_root").getVariable().pushString("calls");
    code.pushString("_root").getVariable().pushString("calls").action(A::GET_MEMBER);
    code.pushString(name + "(").action(A::ADD2);
}

// ... + ")\n"; <work> };
void endLoggedFunction(A& code, const std::string& target, const std::string& name, const std::vector<uint8_t>& work)
{
    code.pushString(")\n").action(A::ADD2).action(A::SET_MEMBER);
    // The skipping jump left before anything of the log was pushed, and the assignment above has
    // used it up, so both ways arrive with the same stack. The work runs whether or not a log is
    // kept.
    code.label(unloggedLabel(target, name));
    code.raw(work);
    code.endFunction().action(A::SET_MEMBER);
}

} // namespace

void MenuMovieKit::loggedFunction(const std::string& target, const std::string& name, int arrays,
                                  const std::vector<uint8_t>& work)
{
    A& code = m_handlers;
    beginLoggedFunction(code, target, name, {});
    // Logs what the host placed in _root before the call: index 0 with values 5 and 7 gives
    // "name(0,5,7)" and a line end.
    if (arrays > 0)
        appendRootMember(code, "array_index");
    for (int i = 0; i < arrays; ++i) {
        code.pushString(",").action(A::ADD2);
        appendRootMember(code, "array_" + std::to_string(i));
    }
    endLoggedFunction(code, target, name, work);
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
        // A parameter the caller did not pass is undefined and is left out of the log together
        // with its comma. Two arguments of a possible four therefore give "name(a,b)". The stack
        // holds the same text on both ways to the label.
        code.pushString(parameters[i]).getVariable().pushUndefined().action(A::STRICT_EQUALS).ifTrue(passed);
        if (i > 0)
            code.pushString(",").action(A::ADD2);
        code.pushString(parameters[i]).getVariable().action(A::ADD2);
        code.label(passed);
    }
    endLoggedFunction(code, target, name, work);
}

namespace {

// A row's position is its tab number, used for the button's place, for markMusicTab and for
// kMasterTab. Each row pairs the button's name with the command it sends.
const char* const kMusicTabs[][2] = {
    { "btn_playlists", "playlist" },
    { "btn_artists", "artists" },
    { "btn_songs", "songs" },
    { "btn_master", "masterplaylist" },
};
constexpr int kMasterTab = 3;
const char* const kMusicLists[] = { "mc_playlist", "mc_master_playlist" };
constexpr int kTabWidth = MenuMovieKit::kWidth / 4;
constexpr const char* kTabMarker = "mc_tab_marker";

// _root.markMusicTab(n) on the stack's code: the chosen tab drawn as it is
// over the marker, the others darker, their words still crisp.
std::vector<uint8_t> markMusicTab(int tab)
{
    A code;
    code.pushInt(tab).pushInt(1).pushString("_root").getVariable().pushString("markMusicTab");
    return code.action(A::CALL_METHOD).pop().bytes();
}

void defineMarkMusicTab(A& code, const std::string& prefix)
{
    // Percent of each drawn colour an unmarked tab keeps: darker, never
    // see-through, so its dark words stay as clear as on the marked one.
    constexpr int kDimmed = 72;
    // Each tab's Color, made while it shows as drawn: a transform set later
    // scales the drawn colours.
    for (const auto& tab : kMusicTabs) {
        // Stores new Color(tab) in the tab's own member `colour`. NewObject takes the class name
        // from the top, then the count and the arguments, so the clip is pushed first, above the
        // object and name kept for SetMember.
        const std::string path = "_root." + prefix + tab[0];
        pushPath(code, path);
        code.pushString("colour");
        pushPath(code, path);
        code.pushInt(1).pushString("Color").action(A::NEW_OBJECT).action(A::SET_MEMBER);
    }
    code.pushString("_root").getVariable().pushString("markMusicTab").defineFunction("", { "tab" });
    for (int tab = 0; tab < 4; ++tab) {
        const std::string chosen = "markMusicTab.chosen_" + std::to_string(tab);
        const std::string done = "markMusicTab.done_" + std::to_string(tab);
        // The name goes on the stack before the branch and either branch adds one number, so
        // DefineLocal finds a pair. The variable is local to the call and leaves nothing on the
        // timeline.
        code.pushString("shade");
        code.pushString("tab").getVariable().pushInt(tab).action(A::EQUALS2).ifTrue(chosen);
        code.pushInt(kDimmed).jump(done);
        code.label(chosen).pushInt(100).label(done);
        code.action(A::DEFINE_LOCAL);
        for (const char* channel : { "ra", "ga", "ba" })
            code.pushString(channel).pushString("shade").getVariable();
        // Three pairs of name and value become one object, which is the single argument of
        // setTransform.
        code.pushInt(3).action(A::INIT_OBJECT).pushInt(1);
        pushPath(code, "_root." + prefix + kMusicTabs[tab][0] + ".colour");
        code.pushString("setTransform").action(A::CALL_METHOD).pop();
    }
    // The marker stands in the same clip as the tabs, so its _x is simply the tab number times the
    // tab width, which matches where musicPages puts the buttons.
    pushPath(code, "_root." + prefix + kTabMarker);
    code.pushString("_x").pushString("tab").getVariable().pushInt(kTabWidth).action(A::MULTIPLY);
    code.action(A::SET_MEMBER);
    code.endFunction().action(A::SET_MEMBER);
}

// _root.showOpenList(): of the two lists, which lie in one place, only the
// one the game opened last (_root.list) stays shown: the one the rows'
// touches act on. Before the game opens one, both keep what the screen
// gave them.
void defineShowOpenList(A& code, const std::string& prefix)
{
    code.pushString("_root").getVariable().pushString("showOpenList").defineFunction("", {});
    for (const char* list : kMusicLists) {
        const std::string kept = std::string("showOpenList.kept_") + list;
        pushPath(code, "_root.list");
        // Does nothing while _root.list is unset, and passes over the open list. The function only
        // hides; showing is left to showScreen and to the list's reset_position, which must run
        // before it.
        code.pushUndefined().action(A::STRICT_EQUALS).ifTrue(kept);
        pushPath(code, "_root.list");
        pushPath(code, "_root." + prefix + list);
        code.action(A::EQUALS2).ifTrue(kept);
        pushPath(code, "_root." + prefix + list);
        code.pushString("_visible").pushBool(false).action(A::SET_MEMBER);
        code.label(kept);
    }
    code.endFunction().action(A::SET_MEMBER);
}

} // namespace

void MenuMovieKit::musicPages(uint16_t font, const std::vector<uint8_t>& onExit)
{
    // Both lists lie in one place, across the screen; one shows at a time.
    listClip(kMusicLists[0], 8, font, onExit);
    listClip(kMusicLists[1], 8, font, onExit);

    // The tab sends its command first and then marks itself, as markMusicTab is passed as the code
    // that follows the command.
    for (int tab = 0; tab < 4; ++tab)
        button(kMusicTabs[tab][0], { tab * kTabWidth, 0, kTabWidth - 4, kTabHeight - 4 }, kMusicTabs[tab][1], "true",
               markMusicTab(tab));
    // A light bar joins the marked tab (at first My list, which the game
    // opens) to the list beneath.
    clip(kTabMarker, { kMasterTab * kTabWidth, kTabHeight - 4, kTabWidth - 4, 3 }, {}, { 255, 240, 200 });
    // The containers open here, as a prefix ending in a dot, or nothing on the stage. The two
    // functions join it directly to the clip names.
    const std::string prefix = pathOf("");
    defineMarkMusicTab(m_handlers, prefix);
    defineShowOpenList(m_handlers, prefix);
    // A screen shown anew shows the open list alone again.
    afterScreens(A().pushInt(0)
                     .pushString("_root")
                     .getVariable()
                     .pushString("showOpenList")
                     .action(A::CALL_METHOD)
                     .pop()
                     .bytes());

    // A row's command by its state: 0 not in the master playlist, 1 in it,
    // 2 a group, 3 add all.
    A& code = m_handlers;
    // InitArray takes element 0 from the top of the stack, so the commands are pushed from state 3
    // down to state 0. "remove_playlist" thus becomes element 1 and "advance_playlist" element 2.
    // Adding a state means pushing its command first and raising the count.
    code.pushString("_root").getVariable().pushString("row_commands");
    for (const char* command : { "add_playlist", "advance_playlist", "remove_playlist", "add_playlist" })
        code.pushString(command);
    code.pushInt(4).action(A::INIT_ARRAY).action(A::SET_MEMBER);

    // Each copies array_i into member `field` of row i of the list shown
    // last (_root.list, set by its reset_position); rows past the page's
    // curr_buffer get "", as the arrays there hold whatever was sent last.
    static const char* const kFills[][2] = {
        { "FillArray_ArrId", "row" },
        { "FillArray_ArrNames", "label" },
        { "FillArray_ArrPlaylist", "state" },
    };
    for (const auto& [function, field] : kFills) {
        // Each row pushes its button and the member name, then one value by branch, and assigns
        // it. With curr_buffer at 5, rows 0 to 4 take their array values and rows 5 to 17 an empty
        // string.
        A copy;
        for (int row = 0; row < kListRows; ++row) {
            const std::string name = std::string(function) + ".row_" + std::to_string(row);
            pushPath(copy, "_root.list.btn_row_" + std::to_string(row));
            copy.pushString(field);
            copy.pushInt(row);
            pushPath(copy, "_root.list.curr_buffer");
            copy.action(A::LESS2).ifTrue(name + ".on_page");
            copy.pushString("").jump(name + ".copied");
            copy.label(name + ".on_page");
            pushPath(copy, "_root.array_" + std::to_string(row));
            copy.label(name + ".copied");
            copy.action(A::SET_MEMBER);
        }
        loggedFunction("_root", function, kListRows, copy.bytes());
    }
}

void MenuMovieKit::listClip(const std::string& name, int x, uint16_t font, const std::vector<uint8_t>& onExit)
{
    const int width = kWidth - 2 * x;
    // The controls lie beneath the full list whatever the number of filled rows: 13 * 18 + 4 = 238
    // pixels down in the clip.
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
    // One definition serves all rows. Each placed copy is a clip of its own with its own `label`,
    // `row` and `state`, so the fill functions can treat them separately. The body is a pixel
    // lower than the row height, which leaves a thin line between rows.
    const uint16_t row = buttonBody({ 0, 0, width, kRowHeight - 1 }, labelId);
    for (int i = 0; i < kListRows; ++i)
        placeIn(row, "btn_row_" + std::to_string(i), 0, i * kRowHeight);
    const uint16_t control = buttonBody({ 0, 0, controlWidth, 20 });
    for (int i = 0; i < 4; ++i)
        placeIn(control, kControls[i], i * (controlWidth + 2), controlsY);
    // The empty list's word, centred where its rows would be.
    EditTextDefinition empty = label;
    empty.bounds = { 0, width * kTwips, 0, 2 * kRowHeight * kTwips };
    empty.textHeight = uint16_t(kRowHeight * kTwips);
    empty.color = Color{ 255, 240, 200, 255 };
    empty.hasLayout = true;
    empty.align = uint8_t(Align::kCentre);
    empty.variableName = "empty_text";
    const uint16_t emptyId = newId();
    defineEditText(m_movie, emptyId, empty);
    placeIn(emptyId, "txt_empty", 0, 3 * kRowHeight);
    doAction(body, A().action(A::STOP).end().bytes());
    const uint16_t id = newId();
    defineSprite(m_movie, id, 1, body.showFrame().end());
    placeAt(id, name, x, kTabHeight);

    // Rows send their command with their list number.
    for (int i = 0; i < kListRows; ++i) {
        // Builds the address from _root.row_commands[this.state], so state 1 sends
        // "FSCommand:remove_playlist", and passes this.row as the argument. The choice is made at
        // release, since the state of a row changes with each page.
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
        // `this` is the button inside its handler, so the page number is kept in _parent, the list
        // clip. The page is stored before it is sent: from 0, the down button stores 18 and asks
        // for 18.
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

    static const char* const kListFunctions[] = { "refreshData", "refreshButtonsState", "update_position",
                                                  "ResetMenu" };
    // A list the game opens takes the other's place: shown while the
    // music screen shows.
    A reset;
    // Makes the list visible if it or either of the music lists is visible now. With the playlist
    // showing, opening the master list thus shows it too; with the music screen hidden all are
    // false and it stays hidden. This has to precede showOpenList, which may hide the other list
    // and lose that information.
    reset.pushString("this").getVariable().pushString("_visible");
    reset.pushString("this").getVariable().pushString("_visible").action(A::GET_MEMBER);
    for (const char* list : kMusicLists) {
        pushPath(reset, "_root." + pathOf(list));
        reset.pushString("_visible").action(A::GET_MEMBER).action(A::OR);
    }
    reset.action(A::SET_MEMBER);
    reset.pushString("this").getVariable().pushString("page").pushInt(0).action(A::SET_MEMBER);
    // showOpenList compares the lists with _root.list, so this assignment must come before the
    // call below.
    reset.pushString("_root").getVariable().pushString("list").pushString("this").getVariable().action(A::SET_MEMBER);
    reset.pushString("this").getVariable().pushString("pending").pushBool(true).action(A::SET_MEMBER);
    reset.pushInt(0).pushString("_root").getVariable().pushString("showOpenList").action(A::CALL_METHOD).pop();
    // Opening the master list marks its tab here too, so the mark is right even if no tab was
    // touched.
    if (name == kMusicLists[1])
        reset.raw(markMusicTab(kMasterTab));
    loggedFunction(name, "reset_position", 0, reset.bytes());
    // A reset list asks for its page on its next frame, once the game has
    // finished opening it.
    A& code = m_handlers;
    pushPath(code, name);
    code.pushString("onEnterFrame").defineFunction("", {});
    code.pushString("this").getVariable().pushString("pending").action(A::GET_MEMBER).action(A::NOT);
    code.ifTrue(name + ".asked");
    // The flag is cleared before the command goes out. The request is made once, and a reset that
    // happens while the command is handled sets the flag again instead of being lost.
    code.pushString("this").getVariable().pushString("pending").pushBool(false).action(A::SET_MEMBER);
    code.pushString("FSCommand:change_page");
    code.pushString("this").getVariable().pushString("page").action(A::GET_MEMBER).getUrl2(0);
    code.label(name + ".asked");
    code.endFunction().action(A::SET_MEMBER);
    for (const char* function : kListFunctions)
        loggedFunction(name, function, 0);
    // The game closes the pages (after "iPod_exit") with ExitPlaylist.
    loggedFunction(name, "ExitPlaylist", 0, onExit);
    // create_list shows the page's curr_buffer rows alone, blank until the
    // game fills them: an empty list shows no row of the list before it,
    // but the word _root.list_empty.
    A create;
    // Chooses the word by branch: an empty string if curr_buffer is above 0, otherwise
    // _root.list_empty. Both ways leave one value for the assignment to this.empty_text.
    create.pushString("this").getVariable().pushString("empty_text");
    create.pushString("this").getVariable().pushString("curr_buffer").action(A::GET_MEMBER).pushInt(0);
    create.action(A::GREATER).ifTrue(name + ".rows");
    pushPath(create, "_root.list_empty");
    create.jump(name + ".worded");
    create.label(name + ".rows").pushString("");
    create.label(name + ".worded").action(A::SET_MEMBER);
    // Row i is visible while i is below curr_buffer: with 3, rows 0 to 2 show and the rest are
    // hidden. The labels are cleared for all rows, which is why create_list must run before the
    // names are filled in.
    for (int i = 0; i < kListRows; ++i) {
        const std::string row = "btn_row_" + std::to_string(i);
        create.pushString("this").getVariable().pushString(row).action(A::GET_MEMBER).pushString("_visible");
        create.pushInt(i).pushString("this").getVariable().pushString("curr_buffer").action(A::GET_MEMBER);
        create.action(A::LESS2).action(A::SET_MEMBER);
        create.pushString("this").getVariable().pushString(row).action(A::GET_MEMBER).pushString("label");
        create.pushString("").action(A::SET_MEMBER);
    }
    loggedFunction(name, "create_list", 0, create.bytes());
}

void MenuMovieKit::frameCounter(const std::string& variable)
{
    A& code = m_handlers;
    // Starts at 0 so that the increment has a number to work on. The counter takes _root's one
    // onEnterFrame handler: a second call would replace it, leaving the first variable at 0.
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
        // Asks for each key and reads the answer from _root.retval at once, before the next
        // command can overwrite it. The target's path is resolved at each run, so a caption
        // follows the clip now at that path.
        code.pushString("FSCommand:GetString").pushString(caption.key).getUrl2(0);
        pushPath(code, caption.target);
        code.pushString(caption.member);
        pushPath(code, "_root.retval");
        code.action(A::SET_MEMBER);
    }
    // The call is written only when stateWordsFunctions will define the function. It may be
    // defined later in the block, since the name is looked up when showCaptions runs.
    if (!m_stateWords.empty())
        code.pushInt(0).pushString("_root").getVariable().pushString("showStateWords").action(A::CALL_METHOD).pop();
    code.endFunction().action(A::SET_MEMBER);
}

void MenuMovieKit::screensFunction()
{
    A& code = m_handlers;
    code.pushString("_root").getVariable().pushString("showScreen").defineFunction("", { "label" });
    for (const auto& [clip, labels] : m_screenClips) {
        pushPath(code, "_root." + clip);
        // Starts from false and ORs in one comparison for each label, leaving a single value for
        // _visible. A clip with the labels "main" and "pause" shows for either one. Clips placed
        // outside a screen are not listed and keep their visibility.
        code.pushString("_visible").pushBool(false);
        for (const std::string& label : labels)
            code.pushString("label").getVariable().pushString(label).action(A::EQUALS2).action(A::OR);
        code.action(A::SET_MEMBER);
    }
    code.raw(m_afterScreens);
    code.endFunction().action(A::SET_MEMBER);
}

std::vector<uint8_t> MenuMovieKit::finish()
{
    if (!m_captions.empty())
        captionsFunction();
    // Must run before the frame is shown, since it still places the watcher clip, and before the
    // pool is written, since it fills m_constants.
    if (!m_stateWords.empty())
        stateWordsFunctions();
    if (!m_screenClips.empty())
        screensFunction();
    A block;
    if (!m_constants.empty())
        block.constantPool(m_constants);
    // The pool stands first because the handlers refer to its entries by index. The handlers
    // precede m_script so that the functions they define exist when the script runs.
    block.raw(m_handlers.bytes()).raw(m_script.bytes()).end();
    doAction(m_movie, block.bytes());
    m_movie.showFrame();
    // The rate is stored in 8.8 fixed point, hence the shift by 8, and the frame count is 1
    // because the screens are frames of a clip and not of the main timeline.
    m_movie.frame({ 0, kWidth * kTwips, 0, kHeight * kTwips }, uint16_t(kFrameRate << 8), 1);
    return m_movie.end().finish(kVersion, false);
}

} // namespace packkit
