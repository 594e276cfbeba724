#pragma once
// One overlay request component against a scripted player service on
// 127.0.0.1, with the overlay's clock standing still: tests send through the
// component's own operations and read what reached the service, or script
// an answer and read what the component made of it.

#include "online/TavrixProtocol.h"
#include "support/OrvixServiceSetup.h"
#include "support/OrvixTestClock.h"
#include "support/RecordingOrvixObserver.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedPlayerService.h"
#include "support/SocketPump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvixtest {

using Events = std::vector<std::string>;
using Lines = std::vector<std::string>;

// A text getter's answer as a line shows it.
inline std::string Shown(const char* text)
{
    return text ? text : "(null)";
}

// Getter answers joined into one line of a table.
inline std::string Joined(std::initializer_list<std::string> parts)
{
    std::string line;
    for (const std::string& part : parts)
        line += part + "|";
    line.pop_back();
    return line;
}

// A list as its getters show it: "count N", then one row per entry held
// (while held(i)), after checking that every row before the list and from
// its end to past the count is the empty row.
inline Lines DescribedList(int count, const std::function<bool(int)>& held, const std::function<std::string(int)>& row,
                           const std::string& empty)
{
    Lines lines{ "count " + std::to_string(count) };
    int i = 0;
    for (; held(i); ++i)
        lines.push_back(row(i));
    EXPECT_EQ(row(-1), empty);
    for (; i <= count + 1; ++i)
        EXPECT_EQ(row(i), empty) << i;
    return lines;
}

// The one callback a success or failure answer text gives.
inline std::string AnswerEvent(const std::string& answer)
{
    std::vector<std::string> tokens;
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t end = answer.find('|', start);
        tokens.push_back(answer.substr(start, end - start));
        start = end == std::string::npos ? answer.size() : end + 1;
    }
    const std::string rest = answer.substr(start);
    if (tokens[3] == "e")
        return "failure " + tokens[1] + " " + std::to_string(std::atoi(rest.c_str()));
    return "success " + tokens[1] + " " + rest;
}

template <class Component>
class ComponentTest : public ::testing::Test
{
protected:
    using Call = std::function<int(Component&)>;

    void SetUp() override
    {
        ASSERT_TRUE(service.isListening());
        testsupport::OpenOrvixService(service.port(), bundle);
        renew();
    }
    void TearDown() override
    {
        component.reset();
        testsupport::CloseOrvixService();
    }

    // A fresh component with the user id 42 and the recording observer.
    void renew()
    {
        component = std::make_unique<Component>();
        component->RegisterObserver(&observer);
        component->SetUID("42");
        observer.events.clear();
    }

    bool pump()
    {
        return testsupport::PumpWhile([&] { return component->IsEnabled(); }, [&] { component->Update(); });
    }

    // Makes the call with the service answering its function by an empty
    // success (whatever the component makes of it). The request as the service decoded it, "GET " or "POST "
    // before its text, or "refused" when the call reported (function, -100)
    // and sent nothing.
    std::string sent(int functionId, const Call& call)
    {
        observer.events.clear();
        const size_t before = service.requestCount();
        const std::string answer = "f|" + std::to_string(functionId) + "|r|s|";
        service.answer(functionId, answer);
        if (call(*component) == 0) {
            EXPECT_EQ(observer.events, Events{ "failure " + std::to_string(functionId) + " -100" });
            EXPECT_FALSE(component->IsEnabled());
            return "refused";
        }
        EXPECT_TRUE(pump());
        const auto requests = service.requests();
        if (requests.size() != before + 1) {
            ADD_FAILURE() << "one request expected";
            return "";
        }
        const auto& request = requests.back();
        const bool get = request.transport == testsupport::ScriptedPlayerService::Transport::Get;
        const bool post = request.transport == testsupport::ScriptedPlayerService::Transport::FormPost;
        return (get ? "GET " : post ? "POST " : "OTHER ") + request.text;
    }

    // An operation's call and the request it must send ("refused" when it
    // must refuse), as sent() shows it.
    struct RequestCase
    {
        int functionId;
        Call call;
        std::string request;
    };
    void expectRequests(const std::vector<RequestCase>& cases)
    {
        for (const RequestCase& c : cases)
            EXPECT_EQ(sent(c.functionId, c.call), c.request) << c.request;
    }

    // Makes the call with the service answering its function by the text,
    // and polls until the answer is handled.
    void answered(int functionId, const std::string& answer, const Call& call)
    {
        observer.events.clear();
        service.answer(functionId, answer);
        ASSERT_EQ(call(*component), 1);
        ASSERT_TRUE(pump());
    }

    // Any answer text, delivered as the answer to the component's request
    // that the fixture names, and reported as its one callback.
    void deliver(const std::string& answer)
    {
        answered(m_anyFunction, answer, m_anyRequest);
        EXPECT_EQ(observer.events, Events{ AnswerEvent(answer) }) << answer;
    }
    void deliverAsAnswerTo(int functionId, Call call)
    {
        m_anyFunction = functionId;
        m_anyRequest = std::move(call);
    }

    testsupport::OrvixTestClock clock;
    testsupport::ScratchFolder bundle;
    testsupport::ScriptedPlayerService service;
    testsupport::RecordingOrvixObserver observer;
    std::unique_ptr<Component> component;

private:
    int m_anyFunction = 0;
    Call m_anyRequest;
};

} // namespace orvixtest
