#include "InputScriptPlayer.h"

#include <algorithm>

InputScriptPlayer::InputScriptPlayer(const InputScript& script, Game& game, long stateFrameLimit)
    : m_script(script), m_game(game), m_stateFrameLimit(stateFrameLimit)
{
}

InputScriptPlayer::Status InputScriptPlayer::frame()
{
    if (m_status != Status::Running || holding())
        return m_status;
    const std::vector<InputScript::Command>& commands = m_script.commands();
    while (m_next < commands.size()) {
        if (!run(commands[m_next++]))
            return m_status;
        if (m_hold != Hold::None)
            return m_status;
    }
    m_status = Status::Finished;
    return m_status;
}

bool InputScriptPlayer::stateReached() const
{
    return m_game.stateName() == m_current->text && m_game.stateReady();
}

bool InputScriptPlayer::holding()
{
    switch (m_hold) {
    case Hold::None:
        return false;
    case Hold::Frames:
        if (--m_count > 0)
            return true;
        break;
    case Hold::State:
        if (stateReached())
            break;
        if (++m_count >= m_stateFrameLimit) {
            const std::string top = m_game.stateName();
            fail(*m_current, "the state " + m_current->text + " was not ready after " + std::to_string(m_count) +
                                 " frames (the top state is " + (top.empty() ? "none" : top) + ")");
        }
        return true;
    case Hold::Tap:
        if (m_game.fixedSteps() - m_count < TAP_STEPS)
            return true;
        touch(platform::TouchPhase::Ended, m_tapFinger, m_fingers[m_tapFinger].x, m_fingers[m_tapFinger].y);
        break;
    }
    m_hold = Hold::None;
    return false;
}

bool InputScriptPlayer::run(const InputScript::Command& command)
{
    m_current = &command;
    switch (command.kind) {
    case InputScript::Kind::Wait:
        m_hold = Hold::Frames;
        m_count = command.number;
        return true;
    case InputScript::Kind::WaitState:
        m_count = 0;
        if (!stateReached())
            m_hold = Hold::State;
        return true;
    case InputScript::Kind::TapClip:
        return tap(command);
    case InputScript::Kind::Down:
        return press(command, platform::TouchPhase::Began);
    case InputScript::Kind::Move:
        return press(command, platform::TouchPhase::Moved);
    case InputScript::Kind::Up:
        return press(command, platform::TouchPhase::Ended);
    case InputScript::Kind::Key:
        m_game.key(static_cast<unsigned>(command.number), command.pressed);
        return true;
    case InputScript::Kind::Shot: {
        std::string reason;
        return m_game.shot(command.text, reason) || fail(command, reason);
    }
    case InputScript::Kind::ReportSkater: {
        std::string reason;
        return m_game.reportSkater(reason) || fail(command, reason);
    }
    }
    return fail(command, "unknown command");
}

bool InputScriptPlayer::tap(const InputScript::Command& command)
{
    const auto free = std::find_if(std::begin(m_fingers), std::end(m_fingers), [](const Finger& f) { return !f.down; });
    if (free == std::end(m_fingers))
        return fail(command, "every finger is down: none is left to tap with");
    float x = 0.0f, y = 0.0f;
    if (!m_game.clipCentre(command.text, x, y))
        return fail(command, "the shown movie has no clip " + command.text);
    m_tapFinger = static_cast<int>(free - std::begin(m_fingers));
    touch(platform::TouchPhase::Began, m_tapFinger, x, y);
    m_hold = Hold::Tap;
    m_count = m_game.fixedSteps();
    return true;
}

bool InputScriptPlayer::press(const InputScript::Command& command, platform::TouchPhase phase)
{
    const int finger = static_cast<int>(command.number);
    const bool began = phase == platform::TouchPhase::Began;
    if (m_fingers[finger].down == began)
        return fail(command, "finger " + std::to_string(finger) + (began ? " is down already" : " is not down"));
    if (phase == platform::TouchPhase::Ended)
        touch(phase, finger, m_fingers[finger].x, m_fingers[finger].y);
    else
        touch(phase, finger, command.x, command.y);
    return true;
}

void InputScriptPlayer::touch(platform::TouchPhase phase, int finger, float x, float y)
{
    Finger& f = m_fingers[finger];
    f.down = phase == platform::TouchPhase::Began || phase == platform::TouchPhase::Moved;
    f.x = x;
    f.y = y;
    m_game.touch(phase, finger, x, y);
}

bool InputScriptPlayer::fail(const InputScript::Command& command, const std::string& reason)
{
    m_status = Status::Failed;
    m_error = "line " + std::to_string(command.line) + ": " + reason;
    return false;
}
