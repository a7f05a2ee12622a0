#include "run/CpuSeconds.h"

#include <sys/resource.h>

long CpuSeconds()
{
   struct rusage usage;
   if (getrusage(RUSAGE_SELF, &usage) != 0)
      return 0;
   return (long) usage.ru_utime.tv_sec;
}
