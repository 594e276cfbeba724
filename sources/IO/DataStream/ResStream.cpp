#include "IO/DataStream/ResStream.h"

#include "IO/DataStream/FileStream.h"

ResStream::ResStream(const char* path, int mode)
{
    int length = 0;
    m_bytes = FileStream::Load(path, &length);
    Open(mode, length, m_bytes.get());
}

ResStream::~ResStream()
{
    // The buffer goes before the bytes it points at.
    Close();
}
