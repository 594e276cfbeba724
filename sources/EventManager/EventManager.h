#pragma once
// The game's event bus. Receivers attach to integer event ids; a raise
// delivers the event at once to every receiver of its id, in attach order.
//
// Attach and detach requests are queued and applied, in the order they were
// made, at the start of the next raise: a receiver that detaches itself still
// hears the rest of the current delivery, and one attached during a delivery
// does not hear it. A receiver may raise from inside onEvent; the nested
// delivery ends before the outer one goes on. Each delivery walks its own
// copy of the receiver list, so requests applied by a nested raise never
// disturb the outer walk. Main thread only.

#include "Core/IUpdatable.h"

#include <deque>
#include <map>
#include <vector>

class IEvent;
class IEventReceiver;

class EventManager : public IUpdatable
{
public:
    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // Queue a request for the next raise; always true.
    bool attach(int id, IEventReceiver* receiver);
    bool detach(int id, IEventReceiver* receiver);

    // Applies the queued requests, then delivers the event.
    void raise(const IEvent& event);

    // Every event is delivered by raise, so the frame has nothing to flush.
    void update(double dt) override;

    // Forgets every receiver of every id; queued requests stay.
    void clearEvents();

    // Immediate forms. _attach refuses a receiver already attached to the id;
    // _detach refuses one that is not. An id is kept only while it has
    // receivers.
    bool _attach(int id, IEventReceiver* receiver);
    bool _detach(int id, IEventReceiver* receiver);

    int getReceiverCount(int id) const;

private:
    using ReceiverList = std::vector<IEventReceiver*>;

    struct Request
    {
        bool attach;
        int id;
        IEventReceiver* receiver;
    };

    void applyRequests();
    // A scratch list for the delivery at the current nesting depth. The lists
    // keep their capacity, so steady delivery does not allocate, and a deque
    // keeps an outer delivery's list in place while nested ones add theirs.
    ReceiverList& deliveryList();

    std::map<int, ReceiverList> m_receivers;
    std::vector<Request> m_requests;
    std::deque<ReceiverList> m_deliveryLists;
    int m_depth = 0;
};
