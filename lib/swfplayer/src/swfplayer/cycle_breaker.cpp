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
    // Known as dying before the search, so that each component is cut as
    // it closes (its component number set then), while its objects are
    // still in the cache: a second walk over every node after the search
    // read each of them from memory again.
    for (as_object* object : dying)
        breaker.m_component_of_dying.set(object, -1);
    for (int i = 0; i < dying.size(); ++i) {
        prefetch_walk(i, dying.size(), [&dying](int j) { return dying[j]; });
        breaker.search_from(dying[i]);
    }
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
    m_nodes.push_back({ object, n, n, first_edge, m_edges.size() - first_edge, 0, true });
    m_node_of.add(object, n);
    m_stack.push_back(n);
    return n;
}

// A node whose low index is its own roots a component: the stack above it.
// Its members' references to its dying members are cut at once; a lone
// member without a reference to itself holds none of them.
void cycle_breaker::close(int n)
{
    if (m_nodes[n].low != m_nodes[n].index)
        return;
    int first = m_stack.size();
    do {
        --first;
        m_nodes[m_stack[first]].on_stack = false;
    } while (m_stack[first] != n);
    const int component = m_components++;
    const bool lone = first == m_stack.size() - 1;
    if (!lone || refers_to_itself(m_nodes[n])) {
        for (int i = first; i < m_stack.size(); ++i) {
            auto dying = m_component_of_dying.find(m_nodes[m_stack[i]].object);
            if (dying != m_component_of_dying.end())
                dying->second = component;
        }
        for (int i = first; i < m_stack.size(); ++i) {
            m_ignored.resize(0);
            m_nodes[m_stack[i]].object->trace_refs(reference_cut(&m_component_of_dying, component), &m_ignored);
        }
    }
    m_stack.resize(first);
}

bool cycle_breaker::refers_to_itself(const node& each) const
{
    for (int e = each.first_edge; e < each.first_edge + each.edge_count; ++e) {
        if (m_edges[e] == each.object)
            return true;
    }
    return false;
}

} // namespace swfplayer
