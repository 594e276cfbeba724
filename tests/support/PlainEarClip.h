#pragma once
// A plain, slow ear-clip triangulator for comparison with the player's:
// every bridge candidate is tested against every edge in turn and every ear
// against every reflex point, with no search structure but the points'
// order by x, so that its triangles are what the rules give, float for
// float. Quadratic or worse in the point count: for tests of outlines of a
// few hundred points. Takes finite coordinates only.

#include <vector>

namespace testsupport {

class PlainEarClip
{
public:
    // Triangulates closed outlines of x, y pairs (a trailing odd
    // coordinate ignored): 6 floats a triangle, in the order clipped. A
    // positive debug_halt_step stops after that many ears and, with
    // debug_edges, leaves the remaining ring edges there (4 floats a
    // segment, two segments a live vertex); with debug_edges, refused ears
    // leave marker squares there while the scan runs.
    static std::vector<float> triangulate(const std::vector<std::vector<float>>& paths, int debug_halt_step = -1,
                                          std::vector<float>* debug_edges = nullptr);

private:
    struct Vertex
    {
        float x, y;
        int next, prev;
        bool clipped;
    };
    struct Path
    {
        int leftmost;
    };
    struct Point
    {
        float x, y;
    };
    struct Edge
    {
        float min_x, min_y, max_x, max_y;
        bool rises;
    };

    PlainEarClip(int debug_halt_step, std::vector<float>* debug_edges)
        : m_debug_halt_step(debug_halt_step), m_debug_edges(debug_edges)
    {
    }

    void load(const std::vector<std::vector<float>>& paths);
    void findReflexPoints(const std::vector<std::vector<float>>& paths);
    void sortAndRemap();
    void joinPaths();
    int bridgeTarget(int v) const;
    bool refused(int v, int w) const;
    void addBridge(int v, int w);
    void scan();
    int findEarVertex(int p, int t);
    bool reflexPointInside(const Vertex& P, const Vertex& T, const Vertex& N) const;
    void markRefusedEar(const Vertex& P, const Vertex& T, const Vertex& N);
    void emitRemainingEdges();
    void segment(float x0, float y0, float x1, float y1);
    bool samePosition(int a, int b) const;

    std::vector<Vertex> m_verts;
    std::vector<Path> m_paths;
    std::vector<Point> m_reflex; // ordered by x
    std::vector<Edge> m_edges;
    std::vector<float> m_triangles;
    int m_debug_halt_step;
    std::vector<float>* m_debug_edges;
};

} // namespace testsupport
