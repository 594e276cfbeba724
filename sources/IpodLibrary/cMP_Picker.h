#pragma once
// The song picker's delegate: it shows the platform's picker over the game
// and keeps the songs picked. The game never makes one. This platform has no
// picker to show, so Display ends the picking at once as cancelled, and a
// caller waiting on IsDone never waits for ever.

#include "platform/MediaItem.h"

class cMP_Picker
{
public:
    void Init();
    void Display();

    // Done with songs picked.
    bool IsDone() const { return m_bDone && m_pResult; }
    // Done without any.
    bool IsCancelled() const { return m_bDone && !m_pResult; }
    const platform::MediaItemCollection* GetCollection() const { return m_pResult.get(); }

    // The picker's answers.
    void mediaPickerDidPickMediaItems(platform::MediaCollectionRef picked);
    void mediaPickerDidCancel();

private:
    platform::MediaCollectionRef m_pResult;
    bool m_bDone = false;
};
