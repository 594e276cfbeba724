// Loads arbitrary bytes as an automat file and, when the loader accepts them,
// runs the automat on a script object for a few steps: whatever a file holds,
// loading and running it must stay in bounds.

#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/automat/Automat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const size_t kMaxSize = 1 << 16;
    static const int kId = 1;
    if (size > kMaxSize)
        return 0;
    if (Automat::AddData(kId, data, static_cast<int>(size), "fuzz input")) {
        SkateScriptWrapper object;
        object.LoadAutomat(kId, false);
        for (int step = 0; step < 3; ++step)
            object.Update(33);
    }
    Automat::DestroyMgr();
    return 0;
}
