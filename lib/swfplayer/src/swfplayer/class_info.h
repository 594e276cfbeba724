#pragma once
// The static side of an ActionScript 3 class: the method that initialises
// the class and its static traits.

#include "base/array.h"
#include "swfplayer/ref_counted.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/traits_info.h"

namespace swfplayer {

class stream;

class class_info : public ref_counted
{
public:
    // The trait count is capped at the bytes left in the stream.
    void read(stream* in);

    int m_initializer = 0; // method index
    array<smart_ptr<traits_info>> m_traits;
};

} // namespace swfplayer
