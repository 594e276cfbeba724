#include "IpodLibrary/cMP_Picker.h"

void cMP_Picker::Init()
{
    m_pResult.reset();
    m_bDone = false;
}

void cMP_Picker::Display()
{
    mediaPickerDidCancel();
}

void cMP_Picker::mediaPickerDidPickMediaItems(platform::MediaCollectionRef picked)
{
    m_pResult = std::move(picked);
    m_bDone = true;
}

void cMP_Picker::mediaPickerDidCancel()
{
    m_pResult.reset();
    m_bDone = true;
}
