#pragma once
// Counts heap allocations while counting is on. The replacement operator
// new lives in AllocationCounter.cpp, alone, so nothing inlines it; a test
// program gets it by calling these functions.
namespace alloccount {
void Start();  // resets the count and turns counting on
long Stop();   // turns counting off; allocations since Start()
void Note();   // counts one allocation made elsewhere (e.g. a library's own allocator) if counting is on
}  // namespace alloccount
