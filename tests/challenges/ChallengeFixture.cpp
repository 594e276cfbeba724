/*
 * Turns the events sent over a test's bus into short text lines, so that tests can compare whole
 * runs of events with string literals. SetUp makes the fixture's bus the application's event
 * manager and attaches the log to a range of event ids; an event that arrives is reduced to its id
 * and a few fields and appended to the log, which Take hands over and empties. The text tables are
 * built in memory and loaded through the string manager, so a test can work out an expected text
 * from its table and entry number.
 */
#include "ChallengeFixture.h"

#include "EventManager/EventIds.h"
#include "EventManager/Events/EvCreateChallengeObjective.h"
#include "EventManager/Events/EvInitChallengeControls.h"
#include "EventManager/Events/EvRemoveChallengeTrickList.h"
#include "EventManager/Events/EvShowChallengeTrickList.h"
#include "EventManager/Events/EvTimer.h"
#include "EventManager/Events/EvUpdateChallengeMove.h"
#include "packkit/TextTableWriter.h"

namespace challengetest {

namespace {

// Both ends are attached. An event with an id outside the range leaves no line, so a test that
// waits for one needs the range widened first.
constexpr int kFirstGameEvent = 14, kLastGameEvent = 70;
constexpr int kTables = 6, kEntries = 300;

// Empty rows keep their separators, so a text's place in the line still tells its row.
std::string Rows(const EventText (&rows)[kEventMoveCount])
{
    std::string joined;
    for (int i = 0; i < kEventMoveCount; ++i)
        joined += (i ? "|" : "") + std::string(rows[i]);
    return joined;
}

// The id alone decides the cast, and nothing checks it at run time: a new case must pair an id
// with the class that is sent under it. Ids without a case give the bare number, such as "46".
std::string Describe(const IEvent& event)
{
    const std::string id = std::to_string(event.getEventID());
    switch (event.getEventID()) {
    case EV_CREATE_CHALLENGE_OBJECTIVE: {
        const auto& e = static_cast<const EvCreateChallengeObjective&>(event);
        return id + " " + e.m_first + "|" + e.m_second + "|" + e.m_count;
    }
    case EV_TIMER:
        return id + " " + std::to_string(static_cast<const EvTimer&>(event).m_seconds);
    case EV_SHOW_CHALLENGE_TRICK_LIST: {
        const auto& e = static_cast<const EvShowChallengeTrickList&>(event);
        return id + " " + Rows(e.m_moves) + (e.m_flag ? " more" : "");
    }
    case EV_REMOVE_CHALLENGE_TRICK_LIST: {
        const auto& e = static_cast<const EvRemoveChallengeTrickList&>(event);
        return id + " row " + std::to_string(e.m_row) + " " + Rows(e.m_moves) + (e.m_moreRows ? " more" : "") +
            (e.m_moreRowsShown ? " shown" : "");
    }
    case EV_INIT_CHALLENGE_CONTROLS: {
        const auto& e = static_cast<const EvInitChallengeControls&>(event);
        return id + " row " + std::to_string(e.m_row) + " " + e.m_first + "|" + e.m_second + "|" + e.m_third;
    }
    case EV_UPDATE_CHALLENGE_MOVE: {
        const auto& e = static_cast<const EvUpdateChallengeMove&>(event);
        return id + " row " + std::to_string(e.m_row) + " " + e.m_text;
    }
    default:
        return id;
    }
}

} // namespace

void EventLog::onEvent(const IEvent* event, const EventManager*)
{
    lines.push_back(Describe(*event));
}

Lines EventLog::Take()
{
    Lines taken;
    taken.swap(lines);
    return taken;
}

void ChallengeTest::SetUp()
{
    Application::GetInstance().m_eventManager = &bus;
    for (int id = kFirstGameEvent; id <= kLastGameEvent; ++id)
        bus.attach(id, &log);
    LoadTexts();
}

void ChallengeTest::TearDown()
{
    // The bus is a member of the fixture and dies with it, while the application object lives on
    // into the next test.
    Application::GetInstance().m_eventManager = nullptr;
}

void ChallengeTest::LoadTexts(const std::string& prefix)
{
    packkit::TextTableWriter texts;
    for (int t = 0; t < kTables; ++t) {
        const int table = texts.addTable("table" + std::to_string(t));
        // With no prefix, entry 291 of table 3 is named "e291" and reads "3.291".
        for (int i = 0; i < kEntries; ++i)
            texts.addText(table, "e" + std::to_string(i), prefix + std::to_string(t) + "." + std::to_string(i));
    }
    const std::vector<uint8_t> bytes = texts.bytes();
    strings.SetLoadAllTable(true);
    // A failure here leaves only this function. Called from SetUp it keeps the test body from
    // running, but a body that calls LoadTexts itself would carry on.
    ASSERT_TRUE(strings.LoadTables(bytes.data(), static_cast<int>(bytes.size()), "text.EN.bin"));
}

} // namespace challengetest
