#pragma once
// A game view that does nothing and answers empty texts; tests override what
// they watch.
#include "Core/IApplicationView.h"

namespace testsupport {

class QuietView : public IApplicationView
{
public:
    void SetStatusBarOrientation(bool) override { }
    void UpdateAutoOrientation() override { }
    void ShowStatusBar(bool) override { }
    void EnableAccelerator(bool) override { }
    void GetYouTubeUser(char* buf, int size) override { Empty(buf, size); }
    void GetYouTubePassword(char* buf, int size) override { Empty(buf, size); }
    void InitYouTubeLogin() override { }
    void UninitYouTubeLogin() override { }
    void ShowYouTubeLoginFields() override { }
    void HideYouTubeLoginFields() override { }

private:
    static void Empty(char* buf, int size)
    {
        if (buf && size > 0)
            buf[0] = '\0';
    }
};

} // namespace testsupport
