#pragma once
// Base of every game event: a small value object built on the raiser's stack
// and delivered at once. Receivers must not keep pointers to an event, nor to
// the texts it carries, past their onEvent.

class IEvent
{
public:
    explicit IEvent(int id) : m_id(id) { }
    virtual ~IEvent() = default;

    virtual int getEventID() const { return m_id; }

protected:
    IEvent(const IEvent&) = default;
    IEvent& operator=(const IEvent&) = default;

private:
    int m_id;
};
