/*
 * Reduces a batch of planes of one modulus in stages, the vector stages run over many planes at
 * once, and later hands the kept rows of single planes to the search. WidePlanes fills the planes,
 * and their flags rough and four tell which later stages left rows to read. The loaders then read
 * a plane without changing it, each under the bound of its own call. LoadWidePlane sets up the
 * WideReduction that the later ones take on.
 */
#include "lattice/shortest/WidePlanes.h"

#include "lattice/shortest/FourLanes.h"
#include "lattice/shortest/SpaceLanes.h"
#include "lattice/shortest/WideGreedySpace.h"

#include <vector>

using namespace NTL;

namespace shortest {

bool WidePlanesModulus(const ZZ& m)
{
   return NumBits(m) > MachineModulusBits && !LongMachineModulus(m) && WidePlaneModulus(m);
}

void WidePlanes(WidePlane* planes, const ZZ& m, const ZZ* a, long n, const Quad& bound, bool rough,
                Wide bound3, bool four, Wide bound4)
{
   thread_local WideReduction r;
   thread_local std::vector<WideSpaceJob> jobs;
   thread_local std::vector<WideSpaceJob*> at;
   thread_local std::vector<long> which;
   // Sized before the loop because at keeps pointers into jobs: growing it later could move the
   // elements under them.
   jobs.resize(n);
   at.clear();
   which.clear();
   const bool lanes = rough && VectorPlanes();
   for (long i = 0; i < n; i++) {
      WidePlane& p = planes[i];
      p.rough = p.spaced = p.four = false;
      p.verdict = StartWideReduction(p.square, r, m, a[i], bound);
      p.fit = p.verdict == Verdict::Settled && r.fit;
      if (!p.fit)
         continue;
      // The next plane reuses r, so its rows have to be copied out here.
      for (int k = 0; k < 3; k++)
         for (int l = 0; l < 3; l++)
            p.handed[k][l] = r.B.b[k][l];
      // Without lanes, which and at stay empty: the stages below find nothing to do and the flags
      // stay false.
      if (!lanes)
         continue;
      WideSpaceJob& job = jobs[i];
      for (int k = 0; k < 3; k++)
         for (int l = 0; l < 3; l++) {
            job.d[k][l] = RoughDouble(p.handed[k][l]);
            job.u[k][l] = k == l;
         }
      at.push_back(&job);
      which.push_back(i);
   }
   RoughWideSpaces(at.data(), (long) at.size(), bound3);
   // the rows U H, |U| < 2^50 and |H| < 2^65: products below 2^115, exact;
   // where they are not yet below 2^60, the rough rounds in Wide rows
   thread_local std::vector<SpaceRows*> rows;
   rows.clear();
   const Wide limit = Wide(1) << 60;
   for (const long i : which) {
      WidePlane& p = planes[i];
      const WideSpaceJob& job = jobs[i];
      bool fits = true;
      for (int k = 0; k < 3; k++)
         for (int l = 0; l < 3; l++) {
            Wide x = 0;
            // With the third column of H being (0, 0, 1), x for l = 2 is just job.u[k][2].
            for (int j = 0; j < 3; j++)
               x += (Wide) job.u[k][j] * p.handed[j][l];
            fits = fits && x < limit && x > -limit;
            // The cast may cut x off when fits is false; the rows are then either replaced by
            // NarrowRoughSpace or left with rough false.
            p.space.b[k][l] = (Int) x;
         }
      if (!fits) {
         const Wide u[2] = {p.handed[0][0], p.handed[0][1]},
                    v[2] = {p.handed[1][0], p.handed[1][1]},
                    w[2] = {p.handed[2][0], p.handed[2][1]};
         if (!NarrowRoughSpace(p.space, u, v, w, bound3))
            continue;
      }
      p.rough = true;
      rows.push_back(&p.space);
   }
   RoughSpaces(rows.data(), (long) rows.size(), bound3);
   if (!four)
      return;
   // dimension 3 finished, and dimension 4 begun
   thread_local std::vector<FourRows*> fours;
   fours.clear();
   for (const long i : which) {
      WidePlane& p = planes[i];
      const Wide w[2] = {p.handed[2][0], p.handed[2][1]};
      if (p.rough && (p.four = FinishSpace(p.finish, p.spaced, p.space, w, bound3)))
         fours.push_back(&p.finish.rows4);
   }
   RoughFours(fours.data(), (long) fours.size(), bound4);
}

// The plane's shortest squared length is within the bound exactly when
// Lagrange under it meets a vector within it (LoadMachinePlane).
Verdict LoadWidePlane(UWide& square, WideReduction& r, const WidePlane& plane, const ZZ& m,
                      const Quad& bound)
{
   // Cleared first, so that each early return leaves r without rows to go on from.
   r.fit = false;
   if (plane.verdict != Verdict::Settled)
      return plane.verdict;
   // Compared again as this bound may exceed the batch's: a plane settled at 50 under 40 is
   // Rejected under 60.
   if (Quad{plane.square, 0} <= bound)
      return Verdict::Rejected;
   square = plane.square;
   if (!plane.fit)
      return Verdict::Settled;
   BasisOf<Wide>& B = r.B;
   B.t = 3;
   for (long i = 0; i < 3; i++)
      for (long l = 0; l < 3; l++)
         B.b[i][l] = plane.handed[i][l];
   // An m of more than 128 bits would not fit UWide, so 2^128, which is at most m, stands in.
   r.m = NumBits(m) > 128 ? 0x1p128 : (double) ToUWide(m);   // as PlaneBasis
   r.staged = false;
   r.weak = true;
   r.fit = true;
   return Verdict::Settled;
}

// Needs plane.rough. The exact rounds fill basis while the arguments are evaluated, before
// TakeWideSpace reads it.
Verdict LoadRoughWideSpace(Wide& square, WideReduction& r, const WidePlane& plane, Wide bound)
{
   Wide basis[3][3];
   return TakeWideSpace(r, SpaceBasisShortest(square, basis, plane.space.b, bound), basis);
}

// No rounds run here: FinishSpace has left the result in plane.finish, so only the bound is tested
// anew, and a negative one rejects nothing.
Verdict LoadFinishedWideSpace(Wide& square, WideReduction& r, const WidePlane& plane, Wide bound)
{
   const SpaceFinish& f = plane.finish;
   if (f.verdict3 == Verdict::Rejected || f.square3 <= bound) {
      r.fit = false;
      return Verdict::Rejected;
   }
   square = f.square3;
   Wide basis[3][3];
   for (int i = 0; i < 3; i++)
      for (int l = 0; l < 3; l++)
         basis[i][l] = f.basis3.b[i][l];
   return TakeWideSpace(r, Verdict::Settled, basis);
}

// Needs plane.four, since only then did rows4 go through RoughFours.
Verdict FourWideReduction(Wide& square, const WideReduction& r, MachineReduction& to,
                          const WidePlane& plane, Wide bound, Wide ceiling)
{
   to.m = r.m;
   to.weak = r.weak;
   return FourStageReduction(square, to, plane.finish.rows4.b, plane.finish.joined4, bound,
                             ceiling);
}

}   // namespace shortest
