#include "tests/support/Support.h"

#include "lattice/shortest/PlaneLanes.h"
#include "lattice/shortest/PlaneReduction.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace NTL;
using namespace shortest;

namespace {

// |2 (x - z m)| <= m: z is a nearest integer to x / m.
bool Nearest(Wide x, Wide z, Wide m)
{
   Wide r = 2 * (x - z * m);
   return r <= m && r >= -m;
}

}   // namespace

// The planes reduced in lanes, vector and scalar, against each reduced alone, which they must
// match in verdict, square and rows (the stages go on from them): random
// moduli of 3 to 62 bits, both sides of IntPlaneModulus, multipliers 0, 1,
// m - 1 and random ones, batches of 0 to 40, the lanes' bound at or below the
// loading one.  The rows handed over are checked against their definition:
// row 2 is (0, c, 1) less the nearest combination of the plane's basis.
TEST(MachinePlanes, MatchTheReductionAlone)
{
   std::mt19937_64 rng(61);
   std::vector<Int> moduli = {7, 1000003, 2147483647, IntPlaneModulus, IntPlaneModulus + 2};
   for (long bits : {3, 12, 31, 32, 40, 53, 61, 62})
      for (int i = 0; i < 6; i++)
         moduli.push_back((Int) ((rng() >> (64 - bits)) | (1ull << (bits - 1))));
   long settled = 0, rejected = 0;
   for (Int m : moduli) {
      if (m < 3)
         continue;
      const long n = (long) (rng() % 41);
      std::vector<Int> a(n);
      for (long i = 0; i < n; i++)
         a[i] = i == 0 ? 0 : i == 1 ? 1 : i == 2 ? m - 1 : (Int) (rng() % (uint64_t) m);
      // around the plane's usual square, m (2 / sqrt 3 at most), or none
      const double scale = (double) (rng() % 1200) / 1000;
      const Wide bound = rng() % 5 == 0 ? NoBound : (Wide) (scale * (double) m);
      const Wide lanesBound = bound < 0 || rng() % 2 ? bound : bound - (Wide) (rng() % 1000);
      std::vector<MachinePlane> planes(n), scalar(n);
      MachinePlanes(planes.data(), m, a.data(), n, lanesBound);
      MachinePlanes(scalar.data(), m, a.data(), n, lanesBound, false);
      for (long i = 0; i < n; i++) {
         // the vector lanes (where the machine has them) as the scalar ones
         ASSERT_EQ(planes[i].verdict, scalar[i].verdict) << m << " " << a[i];
         if (planes[i].verdict == Verdict::Settled) {
            EXPECT_EQ(planes[i].square, scalar[i].square) << m << " " << a[i];
            for (long l = 0; l < 2; l++) {
               EXPECT_EQ(planes[i].u[l], scalar[i].u[l]) << m << " " << a[i];
               EXPECT_EQ(planes[i].v[l], scalar[i].v[l]) << m << " " << a[i];
            }
         }
         MachineReduction alone, loaded;
         Wide s1 = -7, s2 = -7;
         const Verdict o1 = StartMachineReduction(s1, alone, m, a[i], bound);
         const Verdict o2 = LoadMachinePlane(s2, loaded, planes[i], m, a[i], bound);
         ASSERT_EQ(o1, o2) << m << " " << a[i];
         ASSERT_EQ(alone.fit, loaded.fit) << m << " " << a[i];
         if (o1 == Verdict::Rejected) {
            rejected++;
            continue;
         }
         settled++;
         EXPECT_EQ(s1, s2) << m << " " << a[i];
         if (!alone.fit)
            continue;
         for (long k = 0; k < 3; k++)
            for (long l = 0; l < 3; l++)
               ASSERT_EQ(alone.B.b[k][l], loaded.B.b[k][l]) << m << " " << a[i];
         const Int* u = loaded.B.b[0];
         const Int* v = loaded.B.b[1];
         const Int* w = loaded.B.b[2];
         const Int c = CenteredNegativeMod(a[i], m);
         const Wide d = (Wide) u[0] * v[1] - (Wide) u[1] * v[0];
         ASSERT_TRUE(d == m || d == -m) << m << " " << a[i];
         const Wide sign = d > 0 ? 1 : -1;
         // (u0 v0; u1 v1) (zu, zv) = (-w0, c - w1)
         const Wide zu = ((Wide) -w[0] * v[1] - (Wide) (c - w[1]) * v[0]) / d;
         const Wide zv = ((Wide) u[0] * (c - w[1]) + (Wide) u[1] * w[0]) / d;
         EXPECT_EQ(w[0], (Int) (-zu * u[0] - zv * v[0])) << m << " " << a[i];
         EXPECT_EQ(w[2], 1);
         EXPECT_TRUE(Nearest(-(Wide) c * v[0] * sign, zu, m)) << m << " " << a[i];
         EXPECT_TRUE(Nearest((Wide) c * u[0] * sign, zv, m)) << m << " " << a[i];
      }
   }
   EXPECT_GT(settled, 100);
   EXPECT_GT(rejected, 100);
}

// The vector lanes over many planes of the moduli they take, the smallest
// among them: batches long enough that every lane ends and starts again many
// times, against Lagrange alone.
TEST(MachinePlanes, VectorLanesMatchLagrange)
{
   if (!VectorPlanes())
      GTEST_SKIP() << "no AVX-512 here";
   std::mt19937_64 rng(127);
   // c = -a mod m whose first quotient c m / (c^2 + 1) lies so near 4.5 that
   // its double rounds to the wrong side: the correction moves it down
   const std::vector<std::pair<Int, Int>> corrected = {{3037000498, 867714428},
                                                       {3037000491, 867714426},
                                                       {3037000470, 867714420},
                                                       {3037000463, 867714418}};
   std::vector<Int> moduli = {
      3,         4, 5, 97, 65536, 2147483647, IntPlaneModulus, IntPlaneModulus - 1, Int(1) << 31,
      3037000000};
   for (const auto& e : corrected)
      moduli.push_back(e.first);
   for (Int m : moduli) {
      const long n = 3000;
      std::vector<Int> a(n);
      for (long i = 0; i < n; i++)
         a[i] = i < 3 ? (i == 2 ? m - 1 : i) : (Int) (rng() % (uint64_t) m);
      for (const auto& e : corrected)
         if (e.first == m)
            a[3 + rng() % (n - 3)] = m - e.second;
      for (Wide bound : {NoBound, Wide(0), (Wide) (0.6 * (double) m), (Wide) (0.75 * (double) m),
                         (Wide) (1.2 * (double) m), WideMax}) {
         std::vector<MachinePlane> planes(n);
         MachinePlanes(planes.data(), m, a.data(), n, bound);
         for (long i = 0; i < n; i++) {
            Int u[2] = {m, 0}, v[2] = {CenteredNegativeMod(a[i], m), 1};
            Wide square = 0;
            const Verdict o = PlaneLagrange(square, u, v, m, bound);
            ASSERT_EQ(planes[i].verdict, o) << m << " " << a[i];
            if (o != Verdict::Settled)
               continue;
            ASSERT_EQ(planes[i].square, square) << m << " " << a[i];
            ASSERT_TRUE(planes[i].u[0] == u[0] && planes[i].u[1] == u[1] &&
                        planes[i].v[0] == v[0] && planes[i].v[1] == v[1])
               << m << " " << a[i];
         }
      }
   }
}
