#ifndef GRID_RUN_CPUSECONDS_H
#define GRID_RUN_CPUSECONDS_H

// Whole seconds of user CPU time used so far by the process, all of its
// threads together.  CPU seconds are a long wherever the tools keep them.
long CpuSeconds();

#endif
