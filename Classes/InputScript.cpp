/*
 * Turns script text into a list of checked commands, so that a bad script is refused with its line
 * number before any of it runs. A whole file is read under a size limit, then split into lines,
 * each line is cut into words, and a short-lived parser picks the command by its first word. Each
 * command's checks run as an && chain: the word count first, which makes the later word indices
 * valid, then the values, with the first failure leaving its reason. Parsing is all or nothing, as
 * one bad line empties the list.
 */
#include "InputScript.h"

#include "os/DiskEntry.h"
#include "platform/window/VirtualGamepad.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr float SCREEN_WIDTH = 480.0f;
constexpr float SCREEN_HEIGHT = 320.0f;

using Words = std::vector<std::string>;

// Without a '#', find gives npos and substr keeps the whole line. The '#' also cuts inside a word,
// so "shot a#b" becomes "shot" and "a", and no argument can hold one. Since >> skips all white
// space, tabs and the '\r' of a CRLF line disappear too.
Words splitWords(const std::string& line)
{
    std::istringstream in(line.substr(0, line.find('#')));
    Words words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Takes the text only if strtol used all of it: an empty text stops at its start and "12x" stops
// at the 'x', so both are refused. On failure out keeps its old value.
bool wholeNumber(const std::string& text, long low, long high, long& out)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < low || value > high)
        return false;
    out = value;
    return true;
}

// Both ends of the range count as on the screen, so x = 480 passes for a width of 480. The
// isfinite test is needed for "nan", which strtof accepts and which would slip through both
// comparisons.
bool coordinate(const std::string& text, float high, float& out)
{
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value < 0.0f || value > high)
        return false;
    out = value;
    return true;
}

// One line's command; false with the reason in error.
class LineParser
{
public:
    // Keeps references only, so the words, the command and the error text must outlive the parser.
    LineParser(const Words& words, InputScript::Command& command, std::string& error)
        : m_words(words), m_command(command), m_error(error)
    {
    }

    // Needs at least one word, which the caller ensures by skipping empty lines. On failure the
    // command may be half filled, so it must then be dropped.
    bool parse()
    {
        const std::string& name = m_words[0];
        if (name == "wait")
            return arguments(1) && number(1, 1, InputScript::MAX_WAIT, InputScript::Kind::Wait, "frames");
        if (name == "wait-state")
            return arguments(1) && text(InputScript::Kind::WaitState);
        if (name == "wait-movie")
            return arguments(0) && kind(InputScript::Kind::WaitMovie);
        if (name == "wait-clip")
            return arguments(1) && text(InputScript::Kind::WaitClip);
        if (name == "tap-clip")
            return arguments(1) && text(InputScript::Kind::TapClip);
        // The words are the name, the finger, X and Y, so the point starts at word 2.
        if (name == "down" || name == "move")
            return arguments(3) && finger(name == "down" ? InputScript::Kind::Down : InputScript::Kind::Move) &&
                point(2);
        if (name == "up")
            return arguments(1) && finger(InputScript::Kind::Up);
        if (name == "key")
            return arguments(2) && number(1, 0, InputScript::MAX_KEY, InputScript::Kind::Key, "key code") &&
                phase("a key");
        if (name == "pad")
            return arguments(2) && padButton() && phase("a gamepad's button");
        if (name == "pad-stick")
            return arguments(2) && kind(InputScript::Kind::PadStick) && push(1, m_command.x) && push(2, m_command.y);
        if (name == "shot")
            return arguments(1) && text(InputScript::Kind::Shot);
        if (name == "wait-skater-clip")
            return arguments(1) && text(InputScript::Kind::WaitSkaterClip);
        if (name == "wait-skater")
            return arguments(1) && skaterState();
        if (name == "report-skater")
            return arguments(0) && kind(InputScript::Kind::ReportSkater);
        if (name == "report-sound")
            return arguments(0) && kind(InputScript::Kind::ReportSound);
        if (name == "wait-overlay")
            return arguments(1) &&
                number(1, 0, InputScript::MAX_OVERLAY_STATE, InputScript::Kind::WaitOverlay, "overlay state");
        // No word count is asked for here or for "type", because the text may have any number of
        // words.
        if (name == "wait-overlay-chat")
            return words(InputScript::Kind::WaitOverlayChat);
        if (name == "wait-overlay-closed")
            return arguments(0) && kind(InputScript::Kind::WaitOverlayClosed);
        if (name == "tap-overlay")
            return tapOverlay();
        if (name == "type")
            return words(InputScript::Kind::Type);
        if (name == "wait-catalogue")
            return arguments(0) && kind(InputScript::Kind::WaitCatalogue);
        if (name == "wait-catalogue-closed")
            return arguments(0) && kind(InputScript::Kind::WaitCatalogueClosed);
        // Width and height are swapped for the portrait screen: (300, 450) is accepted here,
        // though its Y would be off the landscape one.
        if (name == "tap-catalogue")
            return arguments(2) && kind(InputScript::Kind::TapCatalogue) && point(1, SCREEN_HEIGHT, SCREEN_WIDTH);
        return fail("unknown command \"" + name + "\"");
    }

private:
    // Returns false so that a check can fail and end its && chain in one expression.
    bool fail(const std::string& reason)
    {
        m_error = reason;
        return false;
    }

    // The command's own name is word 0, so "down 0 10 20" has four words and three arguments.
    bool arguments(size_t count)
    {
        if (m_words.size() == count + 1)
            return true;
        return fail("\"" + m_words[0] + "\" takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
    }

    // Returns true only so that it can stand as a link in an && chain.
    bool kind(InputScript::Kind k)
    {
        m_command.kind = k;
        return true;
    }

    bool text(InputScript::Kind k)
    {
        m_command.text = m_words[1];
        return kind(k);
    }

    // The kind is set only after the value has passed; the error text repeats the range that was
    // tested, so the two cannot drift apart.
    bool number(size_t word, long low, long high, InputScript::Kind k, const char* what)
    {
        if (!wholeNumber(m_words[word], low, high, m_command.number))
            return fail(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high) + ", not \"" + m_words[word] + "\"");
        return kind(k);
    }

    // The top value is 9, one below MAX_FINGERS, since the player uses the number as an index into
    // its array of fingers without checking it again.
    bool finger(InputScript::Kind k) { return number(1, 0, InputScript::MAX_FINGERS - 1, k, "finger"); }

    // The point of the words from `word` on, on the landscape screen or
    // on one of that width and height.
    bool point(size_t word, float width = SCREEN_WIDTH, float height = SCREEN_HEIGHT)
    {
        const std::string& x = m_words[word];
        const std::string& y = m_words[word + 1];
        if (!coordinate(x, width, m_command.x) || !coordinate(y, height, m_command.y))
            return fail("the point (" + x + ", " + y + ") is not on the " + std::to_string(int(width)) + " x " +
                        std::to_string(int(height)) + " screen");
        return true;
    }

    // An item's id or a point.
    bool tapOverlay()
    {
        if (m_words.size() == 2)
            return number(1, 0, InputScript::MAX_OVERLAY_ITEM, InputScript::Kind::TapOverlayItem, "overlay item");
        if (m_words.size() == 3)
            return kind(InputScript::Kind::TapOverlay) && point(1);
        return fail("\"" + m_words[0] + "\" takes an item or a point");
    }

    // The words after the command's, one space apart.
    bool words(InputScript::Kind k)
    {
        if (m_words.size() < 2)
            return fail("\"" + m_words[0] + "\" takes a text");
        m_command.text = m_words[1];
        for (size_t i = 2; i < m_words.size(); ++i)
            m_command.text += " " + m_words[i];
        return kind(k);
    }

    // Reads word 2, so callers check for two arguments first.
    bool phase(const char* what)
    {
        if (m_words[2] != "down" && m_words[2] != "up")
            return fail(std::string(what) + " goes \"down\" or \"up\", not \"" + m_words[2] + "\"");
        m_command.pressed = m_words[2] == "down";
        return true;
    }

    bool padButton()
    {
        int button = 0;
        if (!platform::VirtualGamepad::buttonNamed(m_words[1], button))
            return fail("a gamepad has no button \"" + m_words[1] + "\"");
        m_command.number = button;
        return kind(InputScript::Kind::Pad);
    }

    // The player compares this word for equality with what the game reports, so a misspelt state
    // would otherwise wait until its limit ran out. A new state has to be added here as well.
    bool skaterState()
    {
        const std::string& state = m_words[1];
        if (state != "ground" && state != "air" && state != "grind" && state != "bail")
            return fail("a skater's state is ground, air, grind or bail, not \"" + state + "\"");
        return text(InputScript::Kind::WaitSkater);
    }

    // A stick's push along one axis, -1 to 1.
    bool push(size_t word, float& out)
    {
        char* end = nullptr;
        const float value = std::strtof(m_words[word].c_str(), &end);
        // The range test is written as a negation so that NaN fails it: every comparison with NaN
        // is false, which "value < -1 || value > 1" would let through.
        if (end == m_words[word].c_str() || *end != '\0' || !(value >= -1.0f && value <= 1.0f))
            return fail("a stick's push is from -1 to 1, not \"" + m_words[word] + "\"");
        out = value;
        return true;
    }

    const Words& m_words;
    InputScript::Command& m_command;
    std::string& m_error;
};

} // namespace

// The old commands go first, so they are lost even when the new text is bad. On success error is
// left as it was, so only the return value tells the outcome.
bool InputScript::parse(const std::string& text, std::string& error)
{
    m_commands.clear();
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank and comment lines are counted too, so the number in an error matches the one an
        // editor shows.
        ++number;
        const Words words = splitWords(line);
        if (words.empty())
            continue;
        Command command;
        command.line = number;
        std::string reason;
        if (!LineParser(words, command, reason).parse()) {
            error = "line " + std::to_string(number) + ": " + reason;
            m_commands.clear();
            return false;
        }
        m_commands.push_back(std::move(command));
    }
    return true;
}

bool InputScript::load(const std::string& path, std::string& error)
{
    m_commands.clear();
    std::ifstream in(path, std::ios::binary);
    // The kind of the entry is checked as well as the stream, because on some platforms a
    // directory can be opened as a stream and fails only when read.
    if (engine::os::getDiskEntry(path.c_str()) != engine::os::EDE_FILE || !in) {
        error = "cannot read " + path + ": it is no file that can be read";
        return false;
    }
    // Read at most one byte past the limit: the file may grow meanwhile.
    std::string text(MAX_BYTES + 1, '\0');
    in.read(&text[0], MAX_BYTES + 1);
    // The count of bytes read is what matters, as a shorter file sets the stream's fail bit in any
    // case. A file of exactly 1048576 bytes passes; one byte more is refused.
    if (in.gcount() > MAX_BYTES) {
        error = path + " is larger than " + std::to_string(MAX_BYTES) + " bytes";
        return false;
    }
    // Cuts off the unused zero bytes, which are not white space and would otherwise be read as
    // part of a word.
    text.resize(static_cast<size_t>(in.gcount()));
    return parse(text, error);
}
