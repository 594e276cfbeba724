#pragma once
// Plain functions through which the game code reaches the view and the
// platform without platform types. Each finds the view through the
// process's application delegate and does nothing when there is none.

void setAnimationInterval(float seconds);
void setDefaultAnimationInterval();
void g_ShowStatusBar(bool show);
void SetStatusBarOrientation(bool right);
void UpdateAutoOrientation();
void EnableAccelerator(bool on);
void checkPlayMovie();
bool IsMoviePlaying();

// Heap copies, released with CustomFreeString: the bundle version (at most
// 10 bytes with the terminator) and the user's preferred language (at most 8).
char* GetSoftwareVersion();
char* GetDeviceLanguage();
void CustomFreeString(char* text);
// Writes the bundle's folder (at most APPLICATION_PATH_SIZE bytes with the
// terminator, ASCII) into out, or an empty text when it does not fit.
constexpr int APPLICATION_PATH_SIZE = 1024;
void getApplicationPath(char* out);

// The video-site login fields and the spinner.
void showActivityIndicator(bool show);
void g_GetYouTubeUser(char* buf, int size);
void g_GetYouTubePassword(char* buf, int size);
void g_InitYouTubeLogin();
void g_UninitYouTubeLogin();
void g_ShowYouTubeLoginFields();
void g_HideYouTubeLoginFields();
void g_ShowYouTubeActivity();
void g_HideYouTubeActivity();

// The version the bundle reports.
void setSoftwareVersion(const char* version);
