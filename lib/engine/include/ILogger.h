#pragma once
// Receiver of the engine's log. The engine writes nothing unless one is
// installed; the logger drops texts below its level.

#include "IReferenceCounted.h"

namespace engine {

enum ELOG_LEVEL
{
    ELL_INFORMATION = 0,
    ELL_WARNING = 1,
    ELL_ERROR = 2,
    ELL_NONE = 3
};

class ILogger : public virtual IReferenceCounted
{
public:
    virtual ELOG_LEVEL getLogLevel() const = 0;
    virtual void setLogLevel(ELOG_LEVEL level) = 0;
    virtual void log(const c8* text, ELOG_LEVEL level) = 0;
    // hint: usually the file the text is about.
    virtual void log(const c8* text, const c8* hint, ELOG_LEVEL level) = 0;
    virtual void log(const wchar_t* text, ELOG_LEVEL level) = 0;
};

} // namespace engine
