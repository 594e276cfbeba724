#pragma once
// A 2D position is a 2D vector: the same fields (X, Y) and operations.

#include "core/vector2d.h"

namespace engine {
namespace core {

template <class T>
using position2d = vector2d<T>;

using position2df = position2d<f32>;
using position2di = position2d<s32>;

} // namespace core
} // namespace engine
