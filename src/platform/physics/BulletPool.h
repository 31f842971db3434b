#pragma once
// Bullet's heap, pooled. A contact pair that starts makes collision
// algorithms, and a compound body's algorithm makes arrays of its own; when
// the pair ends they are freed, and the next crash asks for them again. Freed
// small blocks are kept on free lists by size, so once the game has warmed up
// a new pair takes blocks back instead of going to the heap.
//
// Bullet has one allocator for the process, so the pool is installed when the
// physics library loads, before Bullet allocates anything. Big blocks go
// straight to the heap; pooled memory is kept for the life of the process.
#include <cstddef>

namespace platform {

class BulletPool {
public:
    // The block sizes kept on free lists.
    static constexpr size_t kLargestPooled = 1024;

    // Blocks taken from the heap so far, pooled or not (tests count these).
    static long heapAllocations();
    // Whether Bullet allocates through the pool.
    static bool installed();
};

}  // namespace platform
