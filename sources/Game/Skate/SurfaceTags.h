#pragma once
// The surface tags of a static collision object as the skater reads them:
// the signed bytes of its colObjectProperty, in the order the level gives
// them. An object without a record, or a record without tags, has none; a
// missing tag reads as kNone, which no tag byte can equal.

class btCollisionObject;
class colObjectProperty;

class SurfaceTags
{
public:
    static constexpr int kNone = -1000;

    // Null is allowed: no tags.
    explicit SurfaceTags(const btCollisionObject* object);

    bool HasRecord() const { return m_property != nullptr; }
    const colObjectProperty* Record() const { return m_property; }
    int Count() const;
    // Tag i (0 first), or kNone.
    int At(int i) const;
    int First() const { return At(0); }
    int Second() const { return At(1); }
    // The first tag lies in [low, high].
    bool FirstIn(int low, int high) const;
    // Some tag lies in [low, high].
    bool AnyIn(int low, int high) const;

private:
    const colObjectProperty* m_property;
};
