/*
 * Runs a parsed script against the game a little at a time, once per view frame. Each frame first
 * asks whether the command in hand still holds the script, and if not, runs further commands until
 * one sets a hold, one fails or the list ends. Waits and taps are the commands that hold; the
 * others take effect at once and let the next run in the same frame. The hold, its counter, its
 * start time and the current command are shared state, and the counter's meaning depends on the
 * hold: frames left, frames waited or a step number. Any failure is final.
 */
#include "InputScriptPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

// The script and the game are kept by reference and must outlive the player. The script must also
// not be parsed again during a run, since the player keeps a pointer to a command inside its list.
InputScriptPlayer::InputScriptPlayer(const InputScript& script, Game& game, long stateFrameLimit, Clock clock,
                                     double waitSecondsLimit)
    : m_script(script), m_game(game), m_stateFrameLimit(stateFrameLimit), m_clock(std::move(clock)),
      m_waitSecondsLimit(waitSecondsLimit)
{
}

// A steady clock does not jump when the system time is set. Its starting point is arbitrary, so
// only differences between two readings mean anything.
double InputScriptPlayer::steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// After the end or a failure, further calls change nothing and return the same status. A hold on
// the last command delays Finished until the frame in which that hold ends.
InputScriptPlayer::Status InputScriptPlayer::frame()
{
    if (m_status != Status::Running || holding())
        return m_status;
    const std::vector<InputScript::Command>& commands = m_script.commands();
    while (m_next < commands.size()) {
        // The index moves on before the command runs, so a command that holds is not started again
        // once its hold is over.
        if (!run(commands[m_next++]))
            return m_status;
        if (m_hold != Hold::None)
            return m_status;
    }
    m_status = Status::Finished;
    return m_status;
}

// Must be called just once per frame of a wait, as it also counts. With the default limits, a run
// at 200 frames a second has its 3600 frames after 18 seconds but waits on to 60; one at 30 has
// its 60 seconds after 1800 frames but waits for all 3600, about 120 seconds.
bool InputScriptPlayer::gameWaitSpent()
{
    ++m_count;
    return m_count >= m_stateFrameLimit && secondsWaited() >= m_waitSecondsLimit;
}

// Makes sense only for waits that count through gameWaitSpent; overlay and catalogue waits leave
// the counter at 0 and report seconds alone.
std::string InputScriptPlayer::waited() const
{
    return std::to_string(m_count) + " frames and " + secondsText();
}

std::string InputScriptPlayer::secondsText() const
{
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f seconds", secondsWaited());
    return seconds;
}

double InputScriptPlayer::secondsWaited() const
{
    return m_clock() - m_since;
}

// Reads the wanted name from the current command, so that must be set before the first call. The
// name and readiness must both hold in the same frame.
bool InputScriptPlayer::stateReached() const
{
    return m_game.stateName() == m_current->text && m_game.stateReady();
}

bool InputScriptPlayer::skaterReached() const
{
    std::string value;
    const bool skater =
        m_current->kind == InputScript::Kind::WaitSkater ? m_game.skaterState(value) : m_game.skaterClip(value);
    // The answer is tested first, because without a skater the value says nothing.
    return skater && value == m_current->text;
}

// Called once per frame while the skater wait is unmet, since it advances the frame count. It asks
// the game again only when time is up, to say what the skater does instead.
void InputScriptPlayer::failOnSkaterWaitSpent()
{
    if (!gameWaitSpent())
        return;
    const std::string frames = " after " + waited() + " (";
    std::string value;
    if (m_current->kind == InputScript::Kind::WaitSkater) {
        // The condition fills value before the chosen text uses it, so the call has to stay in the
        // condition.
        const std::string is = m_game.skaterState(value) ? "it is in " + value : "there is no skater";
        fail(*m_current, "the skater was not in " + m_current->text + frames + is + ")");
        return;
    }
    // The first test fills value for the two after it. An empty name means there is a skater but
    // no clip playing, which gets its own wording.
    const std::string plays = !m_game.skaterClip(value) ? "there is no skater"
        : value.empty()                                 ? "it plays none"
                                                        : "it plays " + value;
    fail(*m_current, "the skater did not play the clip " + m_current->text + frames + plays + ")");
}

// A closed wait is met by the absence of any overlay screen. A wait for a state needs the screen
// shown, the number equal and no answer pending, so the right page that is still busy keeps the
// script waiting.
bool InputScriptPlayer::overlayReached() const
{
    if (m_current->kind == InputScript::Kind::WaitOverlayChat)
        return m_game.overlayChatShows(m_current->text);
    int state = 0;
    bool busy = false;
    const bool shown = m_game.overlayScreen(state, busy);
    if (m_current->kind == InputScript::Kind::WaitOverlayClosed)
        return !shown;
    return shown && state == m_current->number && !busy;
}

void InputScriptPlayer::failOnOverlayTimeUp()
{
    std::string wanted = "the overlay screen " + std::to_string(m_current->number) + " was not shown";
    if (m_current->kind == InputScript::Kind::WaitOverlayClosed)
        wanted = "the overlay was still open";
    else if (m_current->kind == InputScript::Kind::WaitOverlayChat)
        wanted = "the overlay's chat did not show the line \"" + m_current->text + "\"";
    failOnTimeUp(wanted, overlayShown());
}

// Waiting for the catalogue needs it both open and settled; waiting for its end needs only that it
// is no longer open, settled or not.
bool InputScriptPlayer::catalogueReached() const
{
    bool settled = false;
    const bool open = m_game.catalogueShown(settled);
    if (m_current->kind == InputScript::Kind::WaitCatalogueClosed)
        return !open;
    return open && settled;
}

void InputScriptPlayer::failOnCatalogueTimeUp()
{
    bool settled = false;
    const bool open = m_game.catalogueShown(settled);
    const std::string wanted = m_current->kind == InputScript::Kind::WaitCatalogueClosed
        ? "the catalogue was still open"
        : "the catalogue was not at rest on a cover page";
    failOnTimeUp(wanted, open ? "it is open" : "no catalogue is open");
}

// Does nothing until the seconds are spent, so it can be called in each frame of the wait. Frames
// play no part in this limit.
void InputScriptPlayer::failOnTimeUp(const std::string& wanted, const std::string& shown)
{
    if (secondsWaited() < m_waitSecondsLimit)
        return;
    fail(*m_current, wanted + " after " + secondsText() + " (" + shown + ")");
}

std::string InputScriptPlayer::overlayShown() const
{
    int state = 0;
    bool busy = false;
    if (!m_game.overlayScreen(state, busy))
        return "no overlay is open";
    return "the top screen is " + std::to_string(state) + (busy ? ", waiting for an answer" : "");
}

// In the switch, break means the hold is over and return true means the script stays put. A wait
// that has just failed also returns true, so that frame() hands back the Failed status instead of
// running the next command. Each wait tests its goal before its limit, so a goal reached in the
// very last frame still counts.
bool InputScriptPlayer::holding()
{
    switch (m_hold) {
    case Hold::None:
        return false;
    case Hold::Frames:
        // With "wait 3" started in frame 1, the count falls to 2, 1 and 0 in the next three
        // frames, and the following command runs in frame 4.
        if (--m_count > 0)
            return true;
        break;
    case Hold::State:
        if (stateReached())
            break;
        if (gameWaitSpent()) {
            const std::string top = m_game.stateName();
            fail(*m_current,
                 "the state " + m_current->text + " was not ready after " + waited() + " (the top state is " +
                     (top.empty() ? "none" : top) + ")");
        }
        return true;
    case Hold::Movie:
        if (!m_game.moviePlaying())
            break;
        if (gameWaitSpent())
            fail(*m_current, "the logo movie still played after " + waited());
        return true;
    case Hold::Clip:
        if (m_game.clipShown(m_current->text))
            break;
        if (gameWaitSpent())
            fail(*m_current, "the clip " + m_current->text + " was not shown after " + waited());
        return true;
    case Hold::Skater:
        if (skaterReached())
            break;
        failOnSkaterWaitSpent();
        return true;
    case Hold::Overlay:
        if (overlayReached())
            break;
        failOnOverlayTimeUp();
        return true;
    case Hold::Catalogue:
        if (catalogueReached())
            break;
        failOnCatalogueTimeUp();
        return true;
    case Hold::Tap:
        // Here the count is the game's step number at the touch: begun at step 100, the tap is
        // lifted once the game reaches 102. Several steps or none may pass in one view frame, so
        // frames would not measure this.
        if (m_game.fixedSteps() - m_count < TAP_STEPS)
            return true;
        lift();
        break;
    case Hold::OverlayTap:
        // Starting from 2, the touch stays down through the next frame and is lifted in the one
        // after.
        if (--m_count > 0)
            return true;
        lift();
        break;
    }
    m_hold = Hold::None;
    return false;
}

// Returns false only after a failure; a command that holds returns true and is recognised by the
// hold it set. The current command is stored first because the tests for waits read it.
bool InputScriptPlayer::run(const InputScript::Command& command)
{
    m_current = &command;
    switch (command.kind) {
    case InputScript::Kind::Wait:
        m_hold = Hold::Frames;
        m_count = command.number;
        return true;
    case InputScript::Kind::WaitState:
        // An unknown state fails at once instead of after the full wait.
        if (!m_game.hasState(command.text))
            return fail(command, "the game has no state " + command.text);
        // The goal is tested in the same frame, so a state that is already there costs no frame
        // and the next command follows directly.
        startWait(Hold::State, stateReached());
        return true;
    case InputScript::Kind::WaitMovie:
        startWait(Hold::Movie, !m_game.moviePlaying());
        return true;
    case InputScript::Kind::WaitClip:
        startWait(Hold::Clip, m_game.clipShown(command.text));
        return true;
    case InputScript::Kind::TapClip:
        return tapClip(command);
    case InputScript::Kind::WaitSkaterClip:
    case InputScript::Kind::WaitSkater:
        startWait(Hold::Skater, skaterReached());
        return true;
    case InputScript::Kind::WaitOverlay:
    case InputScript::Kind::WaitOverlayChat:
    case InputScript::Kind::WaitOverlayClosed:
        startWait(Hold::Overlay, overlayReached());
        return true;
    case InputScript::Kind::TapOverlay:
        return tap(command, command.x, command.y, Hold::OverlayTap, OVERLAY_TAP_FRAMES);
    case InputScript::Kind::TapOverlayItem:
        return tapOverlayItem(command);
    case InputScript::Kind::WaitCatalogue:
    case InputScript::Kind::WaitCatalogueClosed:
        startWait(Hold::Catalogue, catalogueReached());
        return true;
    case InputScript::Kind::TapCatalogue: {
        float x = 0.0f, y = 0.0f;
        // Touches reach the game as landscape points, so the script's portrait point is converted
        // first.
        m_game.screenPointOf(command.x, command.y, x, y);
        return tap(command, x, y, Hold::OverlayTap, OVERLAY_TAP_FRAMES);
    }
    case InputScript::Kind::Type: {
        std::string reason;
        // The game's call comes first and fills the reason; only when it returns false does || go
        // on to fail with that reason. The cases below that take a reason work the same way.
        return m_game.type(command.text, reason) || fail(command, reason);
    }
    case InputScript::Kind::Down:
        return press(command, platform::TouchPhase::Began);
    case InputScript::Kind::Move:
        return press(command, platform::TouchPhase::Moved);
    case InputScript::Kind::Up:
        return press(command, platform::TouchPhase::Ended);
    case InputScript::Kind::Key:
        m_game.key(static_cast<unsigned>(command.number), command.pressed);
        return true;
    case InputScript::Kind::Pad: {
        std::string reason;
        return m_game.padButton(static_cast<int>(command.number), command.pressed, reason) || fail(command, reason);
    }
    case InputScript::Kind::PadStick: {
        std::string reason;
        return m_game.padStick(command.x, command.y, reason) || fail(command, reason);
    }
    case InputScript::Kind::Shot: {
        std::string reason;
        return m_game.shot(command.text, reason) || fail(command, reason);
    }
    case InputScript::Kind::ReportSkater: {
        std::string reason;
        return m_game.reportSkater(reason) || fail(command, reason);
    }
    case InputScript::Kind::ReportSound: {
        std::string reason;
        return m_game.reportSound(reason) || fail(command, reason);
    }
    }
    // Reached only by a kind without a case above, so a new kind added to the enum fails here
    // until it gets one.
    return fail(command, "unknown command");
}

// Sets the count and start time even if the goal is already met, and leaves the hold at None in
// that case so the script goes straight on.
void InputScriptPlayer::startWait(Hold hold, bool reached)
{
    m_count = 0;
    m_since = m_clock();
    if (!reached)
        m_hold = hold;
}

// Asks for the centre before visibility, so a name the movie lacks and a clip that is merely
// hidden give different errors.
bool InputScriptPlayer::tapClip(const InputScript::Command& command)
{
    float x = 0.0f, y = 0.0f;
    if (!m_game.clipCentre(command.text, x, y))
        return fail(command, "the shown movie has no clip " + command.text);
    // A hidden clip's middle lies on whatever the shown screen has there.
    if (!m_game.clipShown(command.text))
        return fail(command, "the clip " + command.text + " is hidden: a player cannot touch it");
    // Passes the present step number as the count, which the hold later subtracts from the game's
    // steps.
    return tap(command, x, y, Hold::Tap, m_game.fixedSteps());
}

bool InputScriptPlayer::tapOverlayItem(const InputScript::Command& command)
{
    float x = 0.0f, y = 0.0f;
    if (!m_game.overlayItemCentre(static_cast<int>(command.number), x, y))
        return fail(command,
                    "the overlay's menu has no item " + std::to_string(command.number) + " (" + overlayShown() + ")");
    return tap(command, x, y, Hold::OverlayTap, OVERLAY_TAP_FRAMES);
}

// Picks the lowest finger that is not down, so fingers the script itself holds stay undisturbed:
// with 0 and 1 down, the tap uses 2. The script stands still until the lift, so no command can
// move or reuse that finger meanwhile.
bool InputScriptPlayer::tap(const InputScript::Command& command, float x, float y, Hold hold, long count)
{
    const auto free = std::find_if(std::begin(m_fingers), std::end(m_fingers), [](const Finger& f) { return !f.down; });
    if (free == std::end(m_fingers))
        return fail(command, "every finger is down: none is left to tap with");
    m_tapFinger = static_cast<int>(free - std::begin(m_fingers));
    touch(platform::TouchPhase::Began, m_tapFinger, x, y);
    m_hold = hold;
    m_count = count;
    return true;
}

void InputScriptPlayer::lift()
{
    touch(platform::TouchPhase::Ended, m_tapFinger, m_fingers[m_tapFinger].x, m_fingers[m_tapFinger].y);
}

// A finger may only begin when it is up, and may only move or end when it is down. One comparison
// covers both: down equal to began is the wrong case either way, true and true for a second
// "down", false and false for a "move" or "up" without one.
bool InputScriptPlayer::press(const InputScript::Command& command, platform::TouchPhase phase)
{
    const int finger = static_cast<int>(command.number);
    const bool began = phase == platform::TouchPhase::Began;
    if (m_fingers[finger].down == began)
        return fail(command, "finger " + std::to_string(finger) + (began ? " is down already" : " is not down"));
    // An "up" command carries no point, and its x and y are still 0, so the finger's last place is
    // used.
    if (phase == platform::TouchPhase::Ended)
        touch(phase, finger, m_fingers[finger].x, m_fingers[finger].y);
    else
        touch(phase, finger, command.x, command.y);
    return true;
}

// Every touch goes through here, taps included, so the record of the fingers matches what the game
// was told. That record decides which finger is free and where a lift happens.
void InputScriptPlayer::touch(platform::TouchPhase phase, int finger, float x, float y)
{
    Finger& f = m_fingers[finger];
    f.down = phase == platform::TouchPhase::Began || phase == platform::TouchPhase::Moved;
    f.x = x;
    f.y = y;
    m_game.touch(phase, finger, x, y);
}

// Returns false for callers to pass on. The hold is left as it is, which does no harm because
// frame() looks at the status first.
bool InputScriptPlayer::fail(const InputScript::Command& command, const std::string& reason)
{
    m_status = Status::Failed;
    m_error = "line " + std::to_string(command.line) + ": " + reason;
    return false;
}
