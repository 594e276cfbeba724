#pragma once
// The methods every object answers through the built-in map of kind object,
// and the Object constructor bound as the global "Object".

namespace swfplayer {

struct fn_call;

void as_object_addproperty(const fn_call& fn);
void as_object_registerclass(const fn_call& fn);
void as_object_hasownproperty(const fn_call& fn);
void as_object_watch(const fn_call& fn);
void as_object_unwatch(const fn_call& fn);
void as_object_add_event_listener(const fn_call& fn);
void as_global_object_ctor(const fn_call& fn);

} // namespace swfplayer
