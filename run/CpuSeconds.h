#ifndef GRID_CPU_SECONDS_H
#define GRID_CPU_SECONDS_H

// Whole seconds of user CPU time used so far by the process, all of its
// threads together.
long CpuSeconds();

#endif
