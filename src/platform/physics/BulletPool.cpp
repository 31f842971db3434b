#include "platform/physics/BulletPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

// Every block starts with this, so a free knows where the block goes. Bullet
// aligns what it hands out itself, on top of these.
struct alignas(16) Header {
    uint64_t magic;
    uint32_t sizeClass;  // kClasses: not pooled
    uint32_t unused;
};
static_assert(sizeof(Header) == 16);

constexpr uint64_t kMagic = 0x7471706f6f6c3031ull;
constexpr size_t kGranule = 16;
constexpr uint32_t kClasses = BulletPool::kLargestPooled / kGranule;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    FreeBlock* lists[kClasses] = {};
    std::atomic<long> heap{0};
    bool installed = false;
};

Pool& ThePool() {
    static Pool* pool = new Pool();  // never destroyed: Bullet frees into it until the very end
    return *pool;
}

void* FromHeap(size_t bytes) {
    ++ThePool().heap;
    return std::malloc(bytes);
}

void* Allocate(size_t size) {
    const uint32_t cls = size == 0 ? 0 : uint32_t((size - 1) / kGranule);
    Pool& pool = ThePool();
    void* raw = nullptr;
    if (cls < kClasses) {
        {
            std::lock_guard<std::mutex> lock(pool.mutex);
            if (FreeBlock* b = pool.lists[cls]) {
                pool.lists[cls] = b->next;
                raw = b;
            }
        }
        if (!raw) raw = FromHeap(sizeof(Header) + (size_t(cls) + 1) * kGranule);
    } else {
        raw = FromHeap(sizeof(Header) + size);
    }
    if (!raw) return nullptr;
    auto* h = static_cast<Header*>(raw);
    h->magic = kMagic;
    h->sizeClass = cls < kClasses ? cls : kClasses;
    return h + 1;
}

void Free(void* p) {
    if (!p) return;
    Header* h = static_cast<Header*>(p) - 1;
    if (h->magic != kMagic) {
        std::free(p);  // not one of ours
        return;
    }
    if (h->sizeClass >= kClasses) {
        h->magic = 0;
        std::free(h);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    auto* b = reinterpret_cast<FreeBlock*>(h);
    b->next = pool.lists[h->sizeClass];
    pool.lists[h->sizeClass] = b;
}

// Some blocks of every size from the start, carved from one piece per size,
// so that a busier moment than any before (more cars touching at once) still
// finds blocks waiting. About 1 MB in all.
void Prefill() {
    Pool& pool = ThePool();
    for (uint32_t cls = 0; cls < kClasses; ++cls) {
        const size_t block = sizeof(Header) + (size_t(cls) + 1) * kGranule;
        const size_t count = block <= 272 ? 128 : 16;
        auto* piece = static_cast<uint8_t*>(FromHeap(block * count));
        if (!piece) return;
        for (size_t i = 0; i < count; ++i) {
            auto* b = reinterpret_cast<FreeBlock*>(piece + i * block);
            b->next = pool.lists[cls];
            pool.lists[cls] = b;
        }
    }
}

[[maybe_unused]] const bool g_installed = [] {
    Prefill();
    btAlignedAllocSetCustom(Allocate, Free);
    ThePool().installed = true;
    return true;
}();

}  // namespace

long BulletPool::heapAllocations() { return ThePool().heap.load(); }
bool BulletPool::installed() { return ThePool().installed; }

}  // namespace platform
