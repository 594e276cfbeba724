#pragma once
// A definition in a movie's dictionary that instances are made from. So far
// only what scripts reach: the class a script registered for the definition
// with registerClass.

#include "swfplayer/as_function.h"
#include "swfplayer/as_value.h"
#include "swfplayer/ref_counted.h"
#include "swfplayer/weak_ptr.h"

namespace swfplayer {

class character_def : public ref_counted {
public:
    // Keeps the value's function (weakly); any other value clears it.
    void set_registered_class_constructor(const as_value& constructor)
    {
        m_registered_class_constructor = constructor.to_function();
    }
    as_function* get_registered_class_constructor() const { return m_registered_class_constructor.get_ptr(); }

private:
    weak_ptr<as_function> m_registered_class_constructor;
};

} // namespace swfplayer
