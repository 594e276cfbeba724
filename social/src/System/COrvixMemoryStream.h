#pragma once
// One whole resource in memory, from the packs of the resource manager when
// one holds the name, else from the loose file in the resource folder. A
// name found nowhere, or a record that cannot be read whole, gives an empty
// stream. Reads, writes and positions stay within the buffer.

#include "System/COrvixStream.h"

#include <cstdint>
#include <memory>

namespace orvix {

class COrvixResourceManager;

class COrvixMemoryStream : public COrvixStream
{
public:
    explicit COrvixMemoryStream(const char* name);

    // The manager whose packs every later stream asks first; null: none.
    static void SetResourceManager(COrvixResourceManager* manager);

    int GetLength() override { return m_length; }
    int GetPosition() override { return m_position; }
    // Both clamp the position to the buffer and return 1.
    int SetPosition(int position) override;
    int Skip(int count) override;
    bool IsReadOnly() override { return false; }
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    void Close() override;

    // The whole buffer (null when empty).
    const uint8_t* GetData() const { return m_buffer.get(); }

private:
    bool LoadFromPack(const char* name);
    void LoadFromFile(const char* name);
    // How many of count bytes lie between the position and the end.
    int Available(int count) const;

    std::unique_ptr<uint8_t[]> m_buffer;
    int m_length = 0;
    int m_position = 0;
};

} // namespace orvix
