#pragma once
// How many threads a batch should run: the processors this process may run on.

namespace platform {

// The count set by the environment variable ANNOTRIX_WORKERS (a number from 1 to 1024), else
// the number of CPUs in the process's affinity mask (taskset, cgroup cpusets), else the
// processors the system reports; at least 1.
int UsableCpuCount();

}  // namespace platform
