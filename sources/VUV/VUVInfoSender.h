#pragma once
// Sends one start-up information link on a detached thread that owns its
// copy of the link and shares nothing with the game; the answer is read and
// thrown away.

#include <string>

namespace vuv {

class VUVInfoSender
{
public:
    explicit VUVInfoSender(std::string link) : m_linkToSend(std::move(link)) { }

    // Starts the thread; the sender goes with it.
    static void start(std::string link);
    // The thread's body: a GET of the link to its host.
    void sendInfo();

private:
    std::string m_linkToSend;
};

} // namespace vuv
