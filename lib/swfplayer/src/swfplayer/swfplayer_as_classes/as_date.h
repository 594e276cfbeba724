#pragma once
// The script Date: the time it was made, in whole seconds, read back through
// ten getters as fields of the local time. The constructor takes no
// arguments: any it is given are logged and ignored.

#include "swfplayer/as_object.h"

#include <cstdint>

namespace swfplayer {

struct fn_call;

class as_date : public as_object
{
public:
    explicit as_date(player* owner);

    bool is(int class_code) const override { return class_code == AS_DATE || as_object::is(class_code); }
    // Seconds since the epoch.
    int64_t get_time() const { return m_time; }

private:
    int64_t m_time;
};

void as_global_date_ctor(const fn_call& fn);

} // namespace swfplayer
