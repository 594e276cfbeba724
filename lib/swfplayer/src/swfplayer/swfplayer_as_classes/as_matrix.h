#pragma once
// The script flash.geom.Matrix over the player's matrix type: translate,
// rotate, scale and concat apply after the matrix (the new one on the left),
// and every stored element stays finite. It has no a, b, c, d, tx or ty
// members. Kept from the menus' player: the constructor's b multiplies y in
// the new x and its c multiplies x in the new y.

#include "swfplayer/as_object.h"
#include "swfplayer/matrix.h"

namespace swfplayer {

struct fn_call;

class as_matrix : public as_object
{
public:
    explicit as_matrix(player* owner, const matrix& m = matrix::identity);

    bool is(int class_code) const override { return class_code == AS_MATRIX || as_object::is(class_code); }

    matrix m_matrix;
};

// Matrix(a, b, c, d, tx, ty): the arguments given set their elements, guarded.
void as_global_matrix_ctor(const fn_call& fn);

} // namespace swfplayer
