#pragma once
// The 512 KiB buffer the catalogue's file readers share, lent to one user at
// a time. A lease holds it until destroyed; asking while it is lent gives an
// empty lease, so two threads never write it at once (the screenshot loader
// has a buffer of its own).

#include <atomic>
#include <cstdint>
#include <memory>

namespace vuv {

class VUVScratchBuffer
{
public:
    static constexpr int kSize = 524288;

    class Lease
    {
    public:
        Lease(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease();

        // Null when the buffer was lent to someone else.
        uint8_t* data() const { return m_owner ? m_owner->m_bytes.get() : nullptr; }
        int size() const { return m_owner ? kSize : 0; }

    private:
        friend class VUVScratchBuffer;
        explicit Lease(VUVScratchBuffer* owner) : m_owner(owner) { }

        VUVScratchBuffer* m_owner;
    };

    VUVScratchBuffer();
    ~VUVScratchBuffer();
    VUVScratchBuffer(const VUVScratchBuffer&) = delete;
    VUVScratchBuffer& operator=(const VUVScratchBuffer&) = delete;

    Lease lease();

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    std::atomic<bool> m_lent{ false };
};

} // namespace vuv
