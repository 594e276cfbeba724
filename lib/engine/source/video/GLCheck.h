#pragma once
// The driver's GL_CHECK is the one the GL ES library shares with the
// platform's views.

#include "glesext/GlCheck.h"
