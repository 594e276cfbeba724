#pragma once
// The build's stand-in catalogue service (vuv_serve) as a child process of a
// test: serving a folder on 127.0.0.1 on a port of its choosing, its output
// in a scratch folder, stopped by its process id at destruction. Every wait
// is bounded.

#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

#include <string>

namespace e2e {

class CatalogueServer
{
public:
    CatalogueServer() = default;
    ~CatalogueServer();
    CatalogueServer(const CatalogueServer&) = delete;
    CatalogueServer& operator=(const CatalogueServer&) = delete;

    // Starts the program on the folder and waits (at most 10 s) for the port
    // it listens on; false, with the reason in error(), when it does not
    // come.
    bool Start(const std::string& program, const std::string& folder);
    // TERM, then a wait of at most 5 s before KILL. Nothing when stopped.
    void Stop();

    // "http://127.0.0.1:PORT", the game's --catalogue-host and --link-host.
    const std::string& url() const { return m_url; }
    const std::string& error() const { return m_error; }
    // What it printed: the requests it answered.
    std::string output() const;

private:
    bool Fail(const std::string& why);

    testsupport::ScratchFolder m_folder;
    testsupport::ChildProcess m_process;
    std::string m_url;
    std::string m_error;
};

} // namespace e2e
