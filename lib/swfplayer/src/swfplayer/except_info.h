#pragma once
// One entry of an ActionScript 3 method body's exception table: the code
// range it guards, where it jumps, the type it catches and the variable name.

#include "swfplayer/ref_counted.h"

namespace swfplayer {

class stream;

class except_info : public ref_counted
{
public:
    void read(stream* in);

    int m_from = 0;
    int m_to = 0;
    int m_target = 0;
    int m_exc_type = 0;
    int m_var_name = 0;
};

} // namespace swfplayer
