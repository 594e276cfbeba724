#pragma once
// The two copies of the player-service client, side by side for typed
// tests: each copy's component (with a probe that builds and sends a
// request), observer, clock, socket and set-up against a scripted service on
// 127.0.0.1 (the game copy through its server configuration cache, the
// overlay's through "oconf.bar" in its resource folder).

#include "Online/CIPhoneSocket.h"
#include "Online/PN_API.h"
#include "Online/SSEncDec.h"
#include "Online/TavrixSocketFactory.h"
#include "Online/TavrixWebComponent.h"
#include "online/CIPhoneSocket.h"
#include "online/PN_API.h"
#include "online/SSEncDec.h"
#include "online/TavrixWebComponent.h"
#include "support/OrvixServiceSetup.h"
#include "support/OrvixTestClock.h"
#include "support/RecordingOrvixObserver.h"
#include "support/RecordingTavrixObserver.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedPlayerService.h"
#include "support/SocketPump.h"
#include "support/TavrixTestClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvixtest {

constexpr const char* kServiceUrl = testsupport::kOrvixServiceUrl;

// A component that sends whatever a test builds and shows its answer cursor.
template <class Base>
class Probe : public Base
{
public:
    int Send(int functionId, const char* value = "x")
    {
        TavrixRequestText request = this->NewRequest(functionId);
        request.Field("k").Field(value);
        return this->SendRequest(request, functionId);
    }
    const char* Cursor() const { return this->m_cursor; }
    const std::string& Url() const { return this->m_url; }
    const std::string& HostName() const { return this->m_hostName; }
    const std::string& Path() const { return this->m_path; }
    const std::string& Version() const { return this->m_version; }
};

class GameComponent : public TavrixWebComponent
{
public:
    GameComponent()
    {
        LoadConfig();
        CreateRequestObject();
    }
};

struct GameCopy
{
    static constexpr bool kOverlay = false;
    using Component = Probe<GameComponent>;
    using Observer = testsupport::RecordingTavrixObserver;
    using Clock = testsupport::TavrixTestClock;
    using Socket = ::CIPhoneSocket;

    static void Open(int port, Clock& clock, testsupport::ScratchFolder& bundle, testsupport::ScratchFolder& documents);
    static void Close();
    static void ClearHostCache() { ::CIPhoneSocket::Clearup(); }
    static int CachedHosts() { return ::CIPhoneSocket::GetCachedHostCount(); }
    // The copy's trace lines go to the sink; null puts its own output back.
    static void TraceTo(PN_DEBUG_SINK sink) { sink ? PN_DEBUG_SET_SINK(sink) : PN_DEBUG_RESTORE_SINK(); }
    // A line through the copy's own trace output.
    static void Trace(const char* line) { PN_DEBUG_OUT("%s", line); }
    static char* Encode(const char* text) { return ::SSEncDec_String2Blob(text); }
};

struct OverlayCopy
{
    static constexpr bool kOverlay = true;
    using Component = Probe<orvix::TavrixWebComponent>;
    using Observer = testsupport::RecordingOrvixObserver;
    using Clock = testsupport::OrvixTestClock;
    using Socket = orvix::CIPhoneSocket;

    static void Open(int port, Clock& clock, testsupport::ScratchFolder& bundle, testsupport::ScratchFolder& documents);
    static void Close();
    static void ClearHostCache() { orvix::CIPhoneSocket::Clearup(); }
    static int CachedHosts() { return orvix::CIPhoneSocket::HostCache().Count(); }
    static void TraceTo(PN_DEBUG_SINK sink) { orvix::PN_DEBUG_SET_SINK(sink); }
    static void Trace(const char* line) { orvix::PN_DEBUG_OUT("%s", line); }
    static char* Encode(const char* text) { return orvix::SSEncDec_String2Blob(text); }
};

using testsupport::PumpWhile;

template <class Copy>
class ClientCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.isListening());
        Copy::Open(service.port(), clock, bundle, documents);
        component = std::make_unique<typename Copy::Component>();
        component->RegisterObserver(&observer);
        component->SetUID("42");
    }
    void TearDown() override
    {
        component.reset();
        Copy::Close();
    }
    bool pump()
    {
        return PumpWhile([&] { return component->IsEnabled(); }, [&] { component->Update(); });
    }
    // Polls until the service has the request, then a few frames more.
    void pumpUntilReceived(size_t count)
    {
        ASSERT_TRUE(PumpWhile([&] { return service.requestCount() < count; }, [&] { component->Update(); }));
        for (int i = 0; i < 30; ++i)
            component->Update();
    }

    typename Copy::Clock clock;
    testsupport::ScratchFolder bundle;
    testsupport::ScratchFolder documents;
    testsupport::ScriptedPlayerService service;
    typename Copy::Observer observer;
    std::unique_ptr<typename Copy::Component> component;
};

using BothCopies = ::testing::Types<GameCopy, OverlayCopy>;

class CopyNames
{
public:
    template <class Copy>
    static std::string GetName(int)
    {
        return Copy::kOverlay ? "Overlay" : "Game";
    }
};

} // namespace orvixtest
