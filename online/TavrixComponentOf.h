#pragma once
// What every service component has, whichever copy of the client it belongs
// to: its observer (the copy's own observer class), the game identifier and
// the user id the requests carry.

#include <string>

template <class Observer>
class TavrixComponentOf
{
public:
    TavrixComponentOf() = default;
    virtual ~TavrixComponentOf() = default;
    TavrixComponentOf(const TavrixComponentOf&) = delete;
    TavrixComponentOf& operator=(const TavrixComponentOf&) = delete;

    virtual void Update() = 0;

    void RegisterObserver(Observer* observer) { m_observer = observer; }
    // Keeps a copy; null forgets the user id.
    void SetUID(const char* uid)
    {
        m_hasUid = uid != nullptr;
        m_uid = uid ? uid : "";
    }
    // The user id, or null while none is set.
    const char* GetUID() const { return m_hasUid ? m_uid.c_str() : nullptr; }
    int GetGgi() const { return m_ggi; }

protected:
    Observer* m_observer = nullptr;
    int m_ggi = 0;

private:
    std::string m_uid;
    bool m_hasUid = false;
};
