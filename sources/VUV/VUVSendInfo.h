#pragma once
// The start-up information request: each time the main menu loads, the game
// tells the link redirector which game, catalogue version, language,
// country, device, system, install date and game version run. The same step
// records the date of the first start in "dateI" in Documents, which the
// catalogue needs before it opens. The link is built here on the main thread
// and sent by a VUVInfoSender on a thread of its own; nothing waits for it.

namespace vuv {

class VUVSendInfo
{
public:
    // language: the game's language index (0 to 5); version: the game's
    // version text. Returns at once; failures leave no trace but the log.
    void VUVSendGameInfo(int language, const char* version);
};

} // namespace vuv
