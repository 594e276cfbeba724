#pragma once
// Breaks the cycles through a set of dying objects in one pass over what
// they reach. A walk from each dying object that cuts the references it
// finds to that object costs the objects it reaches, once per dying object:
// a heap whose objects all reach one clip took time growing with the square
// of its size. A reference to a dying object is on a cycle exactly when its
// holder lies in the dying object's strongly connected component, so one
// search for the components (Tarjan's, with its own work stack) and one cut
// per component member do the same work in linear time.

#include "base/array.h"
#include "base/hash.h"

namespace swfplayer {

class as_object;
class player;

class cycle_breaker
{
public:
    // Cuts, in every object the dying objects reach, each reference to a
    // dying object of the holder's own component (to undefined, or an
    // unbound property). The caller holds every dying object, so no cut
    // frees one. When sweeping is given, the objects its garbage pass marked
    // alive are not entered: no cycle through garbage passes through them.
    static void break_cycles(const array<as_object*>& dying, const player* sweeping = nullptr);

private:
    struct node
    {
        as_object* object;
        int index; // order of entry into the search
        int low; // least index reachable through the node's subtree and the stack
        int first_edge; // its references in m_edges
        int edge_count;
        int next_edge; // the next reference the search follows
        bool on_stack;
    };

    void search_from(as_object* start);
    int enter(as_object* object);
    void close(int n);
    bool refers_to_itself(const node& each) const;

    hash<as_object*, int> m_node_of;
    array<node> m_nodes;
    array<as_object*> m_edges;
    array<int> m_stack; // nodes of the components still open
    array<int> m_path; // the search's own call stack
    // Every dying object, with the number of its component once closed (-1
    // before).
    hash<as_object*, int> m_component_of_dying;
    array<as_object*> m_ignored; // what a cut walk queues, unused
    int m_components = 0;
    const player* m_sweeping = nullptr;
};

} // namespace swfplayer
