#pragma once
// What the tessellators walk: a shape's outline, sub-shape by sub-shape and
// path by path, fed to one of the two tessellators.

namespace swfplayer {
namespace tesselate {
class trapezoid_accepter;
}
namespace tesselate_new {
class mesh_accepter;
}

namespace tesselate {

class tesselating_shape
{
public:
    virtual ~tesselating_shape() = default;
    virtual void tesselate(float error_tolerance, swfplayer::tesselate::trapezoid_accepter* accepter) const = 0;
    virtual void tesselate_new(float error_tolerance, swfplayer::tesselate_new::mesh_accepter* accepter) const = 0;
};

} // namespace tesselate
} // namespace swfplayer
