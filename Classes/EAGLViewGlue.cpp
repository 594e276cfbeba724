/*
 * Forwards free-function calls to the view, the logo movie, the device information and the bundle
 * path. Most calls look the view up afresh, so nothing here keeps a pointer that could outlive the
 * delegate. Text leaves in two ways: as a heap copy the caller must release, or written into the
 * caller's own buffer, which is emptied when there is nothing to give.
 */
#include "EAGLViewGlue.h"

#include "Brevanto2AppDelegate.h"
#include "EAGLView.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "LogoMovie.h"
#include "platform/window/DeviceInfo.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr size_t SOFTWARE_VERSION_SIZE = 10;
constexpr size_t DEVICE_LANGUAGE_SIZE = 8;

EAGLView* view()
{
    Brevanto2AppDelegate* delegate = Brevanto2AppDelegate::shared();
    return delegate ? &delegate->glView() : nullptr;
}

// A heap copy of text cut to size bytes with the terminator.
char* boundedCopy(const std::string& text, size_t size)
{
    char* copy = new char[size];
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(copy, text.data(), n);
    copy[n] = '\0';
    return copy;
}

} // namespace

void setAnimationInterval(float seconds)
{
    if (EAGLView* v = view())
        v->setAnimationInterval(seconds);
}

void setDefaultAnimationInterval()
{
    setAnimationInterval(static_cast<float>(EAGLView::DEFAULT_INTERVAL));
}

void g_ShowStatusBar(bool show)
{
    if (EAGLView* v = view())
        v->ShowStatusBar(show);
}

void SetStatusBarOrientation(bool right)
{
    if (EAGLView* v = view())
        v->SetStatusBarOrientation(right);
}

void UpdateAutoOrientation()
{
    if (EAGLView* v = view())
        v->UpdateAutoOrientation();
}

// Goes to the delegate itself, not to the view's method of the same name.
void EnableAccelerator(bool on)
{
    if (Brevanto2AppDelegate* delegate = Brevanto2AppDelegate::shared())
        delegate->EnableAccelerator(on);
}

void checkPlayMovie()
{
    if (Brevanto2AppDelegate* delegate = Brevanto2AppDelegate::shared())
        delegate->movie().checkPlayMovie();
}

bool IsMoviePlaying()
{
    Brevanto2AppDelegate* delegate = Brevanto2AppDelegate::shared();
    return delegate && delegate->movie().isMoviePlaying();
}

// A null version is stored as an empty text, because a std::string cannot be built from null.
void setSoftwareVersion(const char* version)
{
    platform::DeviceInfo::setSoftwareVersion(version ? version : "");
}

char* GetSoftwareVersion()
{
    return boundedCopy(platform::DeviceInfo::softwareVersion(), SOFTWARE_VERSION_SIZE);
}

char* GetDeviceLanguage()
{
    return boundedCopy(platform::DeviceInfo::preferredLanguage(), DEVICE_LANGUAGE_SIZE);
}

// Pairs with the new[] in boundedCopy, so only pointers from there may come here; null is
// harmless.
void CustomFreeString(char* text)
{
    delete[] text;
}

void getApplicationPath(char* out)
{
    if (!out)
        return;
    const std::string& path = FileSystemIPhone::getBundlePath();
    // Bytes above 0x7f fail whether char is signed (negative) or unsigned (too large).
    const bool ascii = std::all_of(path.begin(), path.end(), [](char c) { return c > 0 && c < 0x7f; });
    // The size test leaves room for the terminator: 1023 characters fit, 1024 give an empty text,
    // never a cut path.
    if (!ascii || path.size() >= static_cast<size_t>(APPLICATION_PATH_SIZE)) {
        out[0] = '\0';
        return;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
}

void showActivityIndicator(bool show)
{
    if (EAGLView* v = view())
        v->login().showActivityIndicator(show);
}

void g_GetYouTubeUser(char* buf, int size)
{
    if (EAGLView* v = view())
        v->GetYouTubeUser(buf, size);
    else if (buf && size > 0)
        buf[0] = '\0';
}

void g_GetYouTubePassword(char* buf, int size)
{
    if (EAGLView* v = view())
        v->GetYouTubePassword(buf, size);
    else if (buf && size > 0)
        buf[0] = '\0';
}

void g_InitYouTubeLogin()
{
    if (EAGLView* v = view())
        v->InitYouTubeLogin();
}

void g_UninitYouTubeLogin()
{
    if (EAGLView* v = view())
        v->UninitYouTubeLogin();
}

void g_ShowYouTubeLoginFields()
{
    if (EAGLView* v = view())
        v->ShowYouTubeLoginFields();
}

void g_HideYouTubeLoginFields()
{
    if (EAGLView* v = view())
        v->HideYouTubeLoginFields();
}

void g_ShowYouTubeActivity()
{
    if (EAGLView* v = view())
        v->ShowYouTubeActivity(true);
}

void g_HideYouTubeActivity()
{
    if (EAGLView* v = view())
        v->ShowYouTubeActivity(false);
}
