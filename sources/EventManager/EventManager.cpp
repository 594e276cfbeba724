/*
 * Queues attach and detach requests, applies them at the next raise and delivers events from a
 * copied receiver list. m_receivers holds the lasting lists, while m_depth picks the scratch list
 * for each nested delivery. Receivers are held as plain pointers and are not deleted here.
 */
#include "EventManager/EventManager.h"

#include "EventManager/IEvent.h"
#include "EventManager/IEventReceiver.h"
#include "platform/runloop/MainThread.h"

#include <algorithm>
#include <cassert>

bool EventManager::attach(int id, IEventReceiver* receiver)
{
    // Nothing is checked yet: a null or repeated receiver is queued too, and _attach turns it away
    // later.
    m_requests.push_back({ true, id, receiver });
    return true;
}

bool EventManager::detach(int id, IEventReceiver* receiver)
{
    m_requests.push_back({ false, id, receiver });
    return true;
}

void EventManager::raise(const IEvent& event)
{
    MAIN_THREAD_ONLY();
    applyRequests();
    auto found = m_receivers.find(event.getEventID());
    if (found == m_receivers.end())
        return;

    ReceiverList& receivers = deliveryList();
    // Copying lets receivers cause changes to m_receivers, even removal of this id's entry,
    // without upsetting the loop below.
    receivers = found->second;
    assert(!receivers.empty() && "an id is kept only while it has receivers");
    [[maybe_unused]] const size_t count = receivers.size();
    // The depth rises only after this delivery has its list: an outer raise uses list 0, and one
    // made inside onEvent uses list 1.
    ++m_depth;
    for (IEventReceiver* receiver : receivers)
        receiver->onEvent(&event, this);
    --m_depth;
    assert(receivers.size() == count && "nested deliveries walk lists of their own");
}

void EventManager::update(double) { }

void EventManager::clearEvents()
{
    m_receivers.clear();
}

bool EventManager::_attach(int id, IEventReceiver* receiver)
{
    MAIN_THREAD_ONLY();
    if (!receiver)
        return false;
    ReceiverList& list = m_receivers[id];
    if (std::find(list.begin(), list.end(), receiver) != list.end())
        return false;
    list.push_back(receiver);
    return true;
}

bool EventManager::_detach(int id, IEventReceiver* receiver)
{
    MAIN_THREAD_ONLY();
    auto found = m_receivers.find(id);
    if (found == m_receivers.end())
        return false;
    ReceiverList& list = found->second;
    auto entry = std::find(list.begin(), list.end(), receiver);
    if (entry == list.end())
        return false;
    list.erase(entry);
    // Dropping the empty entry keeps the rule that raise asserts.
    if (list.empty())
        m_receivers.erase(found);
    return true;
}

int EventManager::getReceiverCount(int id) const
{
    auto found = m_receivers.find(id);
    return found == m_receivers.end() ? 0 : static_cast<int>(found->second.size());
}

void EventManager::applyRequests()
{
    // Neither call runs a receiver or queues a request, so m_requests cannot grow during this
    // loop. Refusals are ignored.
    for (const Request& request : m_requests) {
        if (request.attach)
            _attach(request.id, request.receiver);
        else
            _detach(request.id, request.receiver);
    }
    m_requests.clear();
}

EventManager::ReceiverList& EventManager::deliveryList()
{
    if (m_depth >= static_cast<int>(m_deliveryLists.size()))
        m_deliveryLists.emplace_back();
    return m_deliveryLists[m_depth];
}
