#pragma once
// The engine's GL calls are checked by the check every GL user of the
// project shares.

#include "glesext/GlCheck.h"
