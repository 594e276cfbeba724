#pragma once
// Something the application draws every frame: its 3D content in the scene
// pass, then its 2D content in the overlay pass.

class IDrawable
{
public:
    virtual ~IDrawable() = default;
    virtual void draw() const = 0;
    virtual void Draw2D() const { }
    virtual int getDrawingLayer() const = 0;

    // Orders drawables by ascending drawing layer.
    static bool comp(const IDrawable* a, const IDrawable* b) { return a->getDrawingLayer() < b->getDrawingLayer(); }
};
