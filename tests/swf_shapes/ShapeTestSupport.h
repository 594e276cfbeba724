#pragma once
// Shared pieces of the shape tests: a render handler that keeps the
// geometry it is given, a fixture that reads shape tags from a movie written
// in the test and draws through that handler, recording accepters for the
// two tessellators, and a rasteriser for triangle strips.

#include "support/swfplayer/SwfMovieTestSupport.h"

#include "packkit/SwfShapeTags.h"
#include "packkit/SwfTimeline.h"
#include "packkit/SwfWriter.h"
#include "support/RecordingRenderHandler.h"
#include "swfplayer/point.h"
#include "swfplayer/render.h"
#include "swfplayer/shape_character_def.h"
#include "swfplayer/tesselate.h"
#include "swfplayer/tesselate_new.h"

#include <string>
#include <vector>

namespace swfshapes {

typedef std::vector<float> Coords;

inline Coords copy_coords(const void* coords, int vertex_count)
{
    const float* f = static_cast<const float*>(coords);
    return Coords(f, f + 2 * vertex_count);
}

// Keeps the coordinates of every strip, triangle list and line strip drawn.
class GeometryRecorder : public testsupport::RecordingRenderHandler
{
public:
    void draw_mesh_strip(const void* coords, int vertex_count) override
    {
        strips.push_back(copy_coords(coords, vertex_count));
        RecordingRenderHandler::draw_mesh_strip(coords, vertex_count);
    }
    void draw_triangle_list(const void* coords, int vertex_count) override
    {
        triangle_lists.push_back(copy_coords(coords, vertex_count));
        RecordingRenderHandler::draw_triangle_list(coords, vertex_count);
    }
    void draw_line_strip(const void* coords, int vertex_count) override
    {
        line_strips.push_back(copy_coords(coords, vertex_count));
        RecordingRenderHandler::draw_line_strip(coords, vertex_count);
    }
    void forget()
    {
        clear();
        strips.clear();
        triangle_lists.clear();
        line_strips.clear();
    }
    // The calls whose text starts with prefix.
    std::vector<std::string> calls_starting(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& call : calls()) {
            if (call.compare(0, prefix.size(), prefix) == 0)
                found.push_back(call);
        }
        return found;
    }

    std::vector<Coords> strips;
    std::vector<Coords> triangle_lists;
    std::vector<Coords> line_strips;
};

// Whether a point lies inside (or on) a triangle.
inline bool triangle_covers(const float* t, float x, float y)
{
    const auto side = [&](int a, int b) {
        return (t[2 * b] - t[2 * a]) * (y - t[2 * a + 1]) - (t[2 * b + 1] - t[2 * a + 1]) * (x - t[2 * a]);
    };
    const float s0 = side(0, 1), s1 = side(1, 2), s2 = side(2, 0);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// Whether some non-degenerate triangle of the strip covers the point.
inline bool strip_covers(const Coords& strip, float x, float y)
{
    for (size_t i = 0; i + 6 <= strip.size(); i += 2) {
        const float* t = &strip[i];
        const float area = (t[2] - t[0]) * (t[5] - t[1]) - (t[3] - t[1]) * (t[4] - t[0]);
        if (area != 0 && triangle_covers(t, x, y))
            return true;
    }
    return false;
}

// The area a triangle strip covers, its triangles taken apart.
inline double strip_area(const Coords& strip)
{
    double area = 0;
    for (size_t i = 0; i + 6 <= strip.size(); i += 2) {
        const float* t = &strip[i];
        area +=
            std::fabs((double(t[2]) - t[0]) * (double(t[5]) - t[1]) - (double(t[3]) - t[1]) * (double(t[4]) - t[0])) /
            2;
    }
    return area;
}

// Receives the trapezoid tessellator's output.
class TrapezoidRecorder : public swfplayer::tesselate::trapezoid_accepter
{
public:
    struct Trapezoid
    {
        int style;
        swfplayer::tesselate::trapezoid shape;
        double area() const
        {
            return (double(shape.m_rx0) - shape.m_lx0 + shape.m_rx1 - shape.m_lx1) / 2 *
                (double(shape.m_y1) - shape.m_y0);
        }
    };
    struct Line
    {
        int style;
        std::vector<swfplayer::point> points;
    };

    void accept_trapezoid(int style, const swfplayer::tesselate::trapezoid& tr) override
    {
        trapezoids.push_back({ style, tr });
    }
    void accept_line_strip(int style, const swfplayer::point coords[], int point_count) override
    {
        lines.push_back({ style, std::vector<swfplayer::point>(coords, coords + point_count) });
    }
    double area(int style) const
    {
        double sum = 0;
        for (const Trapezoid& t : trapezoids)
            sum += t.style == style ? t.area() : 0;
        return sum;
    }

    std::vector<Trapezoid> trapezoids;
    std::vector<Line> lines;
};

// Receives the path-joining tessellator's output.
class MeshRecorder : public swfplayer::tesselate_new::mesh_accepter
{
public:
    struct TriangleList
    {
        int style;
        int declared_triangles;
        Coords coords;
    };

    void begin_trilist(int style, int triangle_count) override { lists.push_back({ style, triangle_count, {} }); }
    void accept_trilist_batch(const float coords[], int vertex_count) override
    {
        lists.back().coords.insert(lists.back().coords.end(), coords, coords + 2 * vertex_count);
    }
    void end_trilist() override { ++ended_lists; }
    void accept_line_strip(int style, const swfplayer::point coords[], int point_count) override
    {
        lines.push_back({ style, point_count });
    }
    void end_shape() override { ++ended_shapes; }

    double area(int style) const
    {
        double sum = 0;
        for (const TriangleList& list : lists) {
            for (size_t i = 0; list.style == style && i + 6 <= list.coords.size(); i += 6) {
                const float* t = &list.coords[i];
                sum +=
                    ((double(t[2]) - t[0]) * (double(t[5]) - t[1]) - (double(t[3]) - t[1]) * (double(t[4]) - t[0])) / 2;
            }
        }
        return sum;
    }

    std::vector<TriangleList> lists;
    std::vector<std::pair<int, int>> lines;
    int ended_lists = 0;
    int ended_shapes = 0;
};

// One path for a tessellator: its styles (0-based, -1 for none) and its
// points as x, y pairs, the first its start, joined by straight edges.
struct PathSpec
{
    int left;
    int right;
    int line;
    std::vector<float> points;
};

// The entry points of one tessellator.
template <class accepter_t>
struct Tessellator
{
    void (*begin_shape)(accepter_t*, float);
    void (*begin_path)(int, int, int, float, float);
    void (*add_curve_segment)(float, float, float, float);
    void (*end_path)();
    void (*end_shape)();
};

const Tessellator<swfplayer::tesselate::trapezoid_accepter> kTrapezoids = {
    swfplayer::tesselate::begin_shape, swfplayer::tesselate::begin_path, swfplayer::tesselate::add_curve_segment,
    swfplayer::tesselate::end_path, swfplayer::tesselate::end_shape
};
const Tessellator<swfplayer::tesselate_new::mesh_accepter> kTriangles = {
    swfplayer::tesselate_new::begin_shape, swfplayer::tesselate_new::begin_path,
    swfplayer::tesselate_new::add_curve_segment, swfplayer::tesselate_new::end_path, swfplayer::tesselate_new::end_shape
};

// The paths as one sub-shape.
template <class accepter_t>
void tessellate_paths(accepter_t* accepter, const Tessellator<accepter_t>& t, const std::vector<PathSpec>& paths,
                      float tolerance = 15)
{
    t.begin_shape(accepter, tolerance);
    for (const PathSpec& p : paths) {
        t.begin_path(p.left, p.right, p.line, p.points[0], p.points[1]);
        for (size_t i = 2; i + 1 < p.points.size(); i += 2)
            t.add_curve_segment(p.points[i], p.points[i + 1], p.points[i], p.points[i + 1]);
        t.end_path();
    }
    t.end_shape();
}

// Closed polygons (x, y pairs, the closing point implied) as paths of the
// same styles.
inline std::vector<PathSpec> closed_paths(const std::vector<std::vector<float>>& polygons, int left, int right = -1,
                                          int line = -1)
{
    std::vector<PathSpec> paths;
    for (const std::vector<float>& polygon : polygons) {
        PathSpec p{ left, right, line, polygon };
        p.points.push_back(polygon[0]);
        p.points.push_back(polygon[1]);
        paths.push_back(p);
    }
    return paths;
}

inline void trapezoids_of(TrapezoidRecorder* out, const std::vector<std::vector<float>>& polygons, int left,
                          int right = -1, int line = -1)
{
    tessellate_paths<swfplayer::tesselate::trapezoid_accepter>(out, kTrapezoids,
                                                               closed_paths(polygons, left, right, line));
}

inline void triangles_of(MeshRecorder* out, const std::vector<std::vector<float>>& polygons, int left)
{
    tessellate_paths<swfplayer::tesselate_new::mesh_accepter>(out, kTriangles, closed_paths(polygons, left));
}

// A fixture with the recorder installed as the renderer and shapes read
// from movies written in the test.
class ShapeTest : public swfmovie::MovieTest
{
protected:
    ShapeTest() { swfplayer::set_render_handler(&m_renderer); }
    ~ShapeTest() override { swfplayer::set_render_handler(nullptr); }

    // The movie of the tags written (one frame, version 8); its definition
    // of the id, or null.
    swfplayer::character_def* load(const packkit::SwfWriter& tags, int id)
    {
        packkit::SwfWriter w = tags;
        m_movie = read(w.end().finish(8, false));
        return m_movie->get_character_def(id);
    }
    swfplayer::shape_character_def* load_shape(const packkit::SwfWriter& tags, int id = 1)
    {
        return static_cast<swfplayer::shape_character_def*>(load(tags, id));
    }

    GeometryRecorder m_renderer;
    swfplayer::smart_ptr<swfplayer::movie_def_impl> m_movie;
};

// A 100 x 100 twip square at (x, y) as the records of a shape with one fill
// (fill0 = fill), moved to first.
inline packkit::swftags::ShapeRecords square_records(int tag_code, int fill, int x = 0, int y = 0, int side = 100)
{
    packkit::swftags::ShapeRecords r(tag_code, 1, 1);
    r.moveTo(x, y, fill, -1, -1).lineTo(side, 0).lineTo(0, side).lineTo(-side, 0).lineTo(0, -side);
    return r;
}

inline packkit::swftags::Color rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    return packkit::swftags::Color{ r, g, b, a };
}

} // namespace swfshapes
