/*
 * Shows one song picker at a time in a window and records how it ended. The window owns the view
 * while m_picker only refers to it, so the handle is asked before the view is touched. The
 * picker's callback stores the outcome, which stays until Init or the next answer.
 */
#include "IpodLibrary/cMP_Picker.h"

#include "platform/music/MusicLibrary.h"
#include "platform/music/SongPicker.h"
#include "platform/views/Window.h"

cMP_Picker::~cMP_Picker()
{
    // The picker's callback holds this object's address, so the view must leave the window before
    // the object goes.
    removePicker();
}

void cMP_Picker::Init()
{
    removePicker();
    m_pResult.reset();
    m_bDone = false;
}

void cMP_Picker::Display(platform::Window& window)
{
    // An earlier picker is taken away, but its outcome stays; call Init first to clear that.
    removePicker();
    auto picker = std::make_unique<platform::SongPicker>(window.bounds(), platform::MusicLibrary::defaultLibrary(),
                                                         [this](platform::MediaCollectionRef picked) {
                                                             if (picked)
                                                                 mediaPickerDidPickMediaItems(std::move(picked));
                                                             else
                                                                 mediaPickerDidCancel();
                                                         });
    m_picker = window.addSubview(std::move(picker)).handle();
}

void cMP_Picker::mediaPickerDidPickMediaItems(platform::MediaCollectionRef picked)
{
    m_pResult = std::move(picked);
    m_bDone = true;
    // Hidden, not removed: the picker's own button may be calling.
    if (platform::View* picker = m_picker.get())
        picker->setHidden(true);
}

void cMP_Picker::mediaPickerDidCancel()
{
    m_pResult.reset();
    m_bDone = true;
    if (platform::View* picker = m_picker.get())
        picker->setHidden(true);
}

void cMP_Picker::removePicker()
{
    if (platform::View* picker = m_picker.get())
        picker->removeFromSuperview();
    m_picker = platform::ViewHandle();
}
