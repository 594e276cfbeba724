#include "swfplayer/cycle_breaker.h"

#include "swfplayer/as_object.h"
#include "swfplayer/player.h"

namespace swfplayer {

void cycle_breaker::break_cycles(const array<as_object*>& dying, const player* sweeping)
{
    if (dying.empty())
        return;
    cycle_breaker breaker;
    breaker.m_sweeping = sweeping;
    for (as_object* object : dying)
        breaker.search_from(object);
    for (as_object* object : dying) {
        int n = 0;
        breaker.m_node_of.get(object, &n);
        breaker.m_component_of_dying.set(object, breaker.m_nodes[n].component);
    }
    breaker.cut();
}

void cycle_breaker::search_from(as_object* start)
{
    if (m_node_of.get(start, nullptr))
        return;
    m_path.push_back(enter(start));
    while (!m_path.empty()) {
        const int n = m_path.back();
        if (m_nodes[n].next_edge < m_nodes[n].edge_count) {
            as_object* next = m_edges[m_nodes[n].first_edge + m_nodes[n].next_edge++];
            int reached = 0;
            if (m_sweeping && !m_sweeping->is_garbage(next))
                continue;
            if (!m_node_of.get(next, &reached)) {
                m_path.push_back(enter(next));
            } else if (m_nodes[reached].on_stack && m_nodes[reached].index < m_nodes[n].low) {
                m_nodes[n].low = m_nodes[reached].index;
            }
            continue;
        }
        m_path.pop_back();
        close(n);
        if (!m_path.empty()) {
            node& caller = m_nodes[m_path.back()];
            if (m_nodes[n].low < caller.low)
                caller.low = m_nodes[n].low;
        }
    }
}

int cycle_breaker::enter(as_object* object)
{
    const int n = m_nodes.size();
    const int first_edge = m_edges.size();
    object->trace_refs(reference_cut(), &m_edges);
    m_nodes.push_back({ object, n, n, first_edge, m_edges.size() - first_edge, 0, -1, true });
    m_node_of.add(object, n);
    m_stack.push_back(n);
    return n;
}

// A node whose low index is its own roots a component: the stack above it.
void cycle_breaker::close(int n)
{
    if (m_nodes[n].low != m_nodes[n].index)
        return;
    int member;
    do {
        member = m_stack.back();
        m_stack.pop_back();
        m_nodes[member].on_stack = false;
        m_nodes[member].component = m_components;
    } while (member != n);
    ++m_components;
}

void cycle_breaker::cut()
{
    array<as_object*> ignored;
    for (const node& each : m_nodes) {
        ignored.resize(0);
        each.object->trace_refs(reference_cut(&m_component_of_dying, each.component), &ignored);
    }
}

} // namespace swfplayer
