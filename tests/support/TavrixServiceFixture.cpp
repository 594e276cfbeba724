/*
 * Brings the loopback service up before each test and down after it, collecting the client's trace
 * lines in between. The pump overloads drive a web component or a request by calling its update
 * while it reports itself busy, and traced searches what was collected.
 */
#include "support/TavrixServiceFixture.h"

#include "IO/FileSystem/FileSystemIPhone.h"
#include "online/PN_API.h"
#include "online/TavrixSocketObserver.h"
#include "online/TavrixHttp.h"
#include "online/TavrixWebComponent.h"
#include "support/SocketPump.h"

namespace {

// At file scope because the sink is a plain function that gets no fixture pointer; SetUp clears it
// before installing the sink.
std::vector<std::string> s_traces;

void RecordTrace(const char* line)
{
    s_traces.push_back(line);
}

} // namespace

void TavrixServiceFixture::SetUp()
{
    service.start();
    FileSystemIPhone::setDocumentsPath(documents.path().c_str());
    s_traces.clear();
    PN_DEBUG_SET_SINK(RecordTrace);
}

void TavrixServiceFixture::TearDown()
{
    PN_DEBUG_RESTORE_SINK();
    service.stop();
}

std::string TavrixServiceFixture::cacheText() const
{
    return service.cacheText();
}

void TavrixServiceFixture::loadServiceConfiguration()
{
    service.loadConfiguration(documents.path());
}

bool TavrixServiceFixture::pump(TavrixWebComponent& component)
{
    return testsupport::PumpWhile([&] { return component.IsEnabled(); }, [&] { component.Update(); });
}

bool TavrixServiceFixture::pump(TavrixHttp& http)
{
    return testsupport::PumpWhile([&] { return http.IsInProgress(); }, [&] { http.UpdateRequest(); });
}

bool TavrixServiceFixture::traced(const std::string& text) const
{
    for (const std::string& line : s_traces) {
        // A match may lie anywhere within one line; text spread over two lines is not found.
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}
