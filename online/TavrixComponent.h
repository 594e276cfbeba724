#pragma once
// What every service component has: its observer, the game identifier and
// the user id the requests carry.

#include <string>

class TavrixObserver;

class TavrixComponent
{
public:
    TavrixComponent() = default;
    virtual ~TavrixComponent() = default;
    TavrixComponent(const TavrixComponent&) = delete;
    TavrixComponent& operator=(const TavrixComponent&) = delete;

    virtual void Update() = 0;

    void RegisterObserver(TavrixObserver* observer) { m_observer = observer; }
    // Keeps a copy; null forgets the user id.
    void SetUID(const char* uid);
    // The user id, or null while none is set.
    const char* GetUID() const { return m_hasUid ? m_uid.c_str() : nullptr; }
    int GetGgi() const { return m_ggi; }

protected:
    TavrixObserver* m_observer = nullptr;
    int m_ggi = 0;

private:
    std::string m_uid;
    bool m_hasUid = false;
};
