#pragma once
// The script NetConnection: a stand-in that connects to nothing. Its one
// member, connect, is enumerated and answers true only for connect(null),
// the local connection a movie asks for before it plays video.

#include "swfplayer/as_object.h"

namespace swfplayer {

struct fn_call;

class as_netconnection : public as_object
{
public:
    explicit as_netconnection(player* owner);

    bool is(int class_code) const override { return class_code == AS_NETCONNECTION || as_object::is(class_code); }
};

void as_global_netconnection_ctor(const fn_call& fn);

} // namespace swfplayer
