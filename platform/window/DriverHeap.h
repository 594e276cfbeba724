#pragma once
// The heap settings a software GL driver needs to draw at a steady pace.
// Mesa's llvmpipe takes the blocks of each frame's scene from malloc and
// gives them back when the frame is done. Left to itself, glibc hands the
// top of the heap back to the system at that point whenever its adaptive
// limits happen to be low (it depends on what the process freed before), so
// the next frame faults about 300 fresh pages in again: 14 to 35 ms a frame
// on a virtual machine instead of 3. Fixed limits keep that memory.

namespace platform {

class DriverHeap
{
public:
    // Sets the limits once for the process; later calls do nothing.
    static void keep();

    // Blocks up to this size come from the heap rather than their own mapping.
    static constexpr int MAPPING_THRESHOLD = 2 << 20;
    // Free memory at the top of the heap kept up to this size.
    static constexpr int TRIM_THRESHOLD = 8 << 20;
};

} // namespace platform
