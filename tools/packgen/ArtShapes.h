#pragma once
// Outlines the generator fills on an ArtPicture (ArtPicture::shape and
// shadow): polygons in picture pixels, corners rounded by short arcs.

#include <vector>

struct ArtPoint
{
    float x, y;
};
using ArtShape = std::vector<ArtPoint>;

// A box whose corners are quarter circles of the radius.
ArtShape RoundedBox(float x, float y, float width, float height, float radius);
// A disc as a polygon of 48 sides.
ArtShape Disc(float cx, float cy, float radius);
// A five-pointed star, one point straight up.
ArtShape Star(float cx, float cy, float outerRadius, float innerRadius);
// A price tag: a box pointed at its left end, its right corners rounded.
ArtShape PriceTag(float x, float y, float width, float height, float point, float radius);
