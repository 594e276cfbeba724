#pragma once
// Something that hears events of the ids it attached to on the event bus. It
// tells events apart by their id and reads the concrete event's fields.

class EventManager;
class IEvent;

class IEventReceiver
{
public:
    virtual ~IEventReceiver() = default;
    virtual void onEvent(const IEvent* event, const EventManager* bus) = 0;
};
