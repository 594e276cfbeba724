#pragma once
// The song picker's delegate: it shows the platform's picker (SongPicker)
// over the window and keeps the songs picked. The game never makes one. The
// picker's view leaves the screen when the picking ends and the window when
// the delegate goes.

#include "platform/music/MediaItem.h"
#include "platform/views/View.h"

namespace platform {
class Window;
}

class cMP_Picker
{
public:
    cMP_Picker() = default;
    ~cMP_Picker();
    cMP_Picker(const cMP_Picker&) = delete;
    cMP_Picker& operator=(const cMP_Picker&) = delete;

    void Init();
    // The picker over the whole window, with the songs of the library.
    void Display(platform::Window& window);

    // Done with songs picked.
    bool IsDone() const { return m_bDone && m_pResult; }
    // Done without any.
    bool IsCancelled() const { return m_bDone && !m_pResult; }
    const platform::MediaItemCollection* GetCollection() const { return m_pResult.get(); }

    // The picker's answers.
    void mediaPickerDidPickMediaItems(platform::MediaCollectionRef picked);
    void mediaPickerDidCancel();

private:
    void removePicker();

    platform::MediaCollectionRef m_pResult;
    bool m_bDone = false;
    platform::ViewHandle m_picker;
};
