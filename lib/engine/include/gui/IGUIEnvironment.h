#pragma once
// The GUI environment as the device uses it: it receives the user's event
// receiver and is offered every event before the scene.

#include "IEventReceiver.h"
#include "IReferenceCounted.h"

namespace engine {
namespace gui {

class IGUIEnvironment : public virtual IReferenceCounted
{
public:
    // True when an element took the event.
    virtual bool postEventFromUser(const SEvent& event) = 0;
    // Where elements send their own events; may be null.
    virtual void setUserEventReceiver(IEventReceiver* receiver) = 0;
    virtual IEventReceiver* getUserEventReceiver() const = 0;
    virtual void drawAll() = 0;
};

} // namespace gui
} // namespace engine
