#pragma once
// Counts heap allocations while counting is on (the replacement operator
// new lives in AllocationCounter.cpp, alone, so nothing inlines it).
namespace alloccount {
void Start();
long Stop();  // allocations since Start()
}  // namespace alloccount
