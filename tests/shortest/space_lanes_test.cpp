#include "tests/support/Support.h"

#include "lattice/shortest/FourLanes.h"
#include "lattice/shortest/GreedySpace.h"
#include "lattice/shortest/SpaceLanes.h"
#include "lattice/shortest/WidePlanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace NTL;
using namespace shortest;

namespace {

// The rows against the definition of the lattice of a mod m in dimension
// 3: each row x has x0 + a x1 + a^2 x2 = 0 mod m, and the determinant is
// +-m, so they span all of it.
void ExpectBasisOf(const SpaceRows& s, const ZZ& m, const ZZ& a)
{
   Mat<ZZ> B;
   B.SetDims(3, 3);
   for (long i = 0; i < 3; i++) {
      for (long l = 0; l < 3; l++)
         B[i][l] = conv<ZZ>(s.b[i][l]);
      const ZZ x = (B[i][0] + a * B[i][1] + a * a * B[i][2]) % m;
      EXPECT_TRUE(IsZero(x)) << m << " " << a << " row " << i;
   }
   EXPECT_EQ(abs(determinant(B)), m) << m << " " << a;
}

// A batch's modulus for trial: the lattice of 2^62 (the MCGs modulo 2^64)
// in the first four, else one of bits bits; and n multipliers, odd 32-bit
// ones for the first four, else any below m.
Int TrialModulus(std::mt19937_64& rng, int trial, long bits)
{
   return trial < 4 ? Int(1) << 62 : (Int) ((rng() >> (64 - bits)) | (1ull << (bits - 1)));
}

std::vector<Int> TrialMultipliers(std::mt19937_64& rng, int trial, Int m, long n)
{
   std::vector<Int> a(n);
   for (Int& x : a)
      x = trial < 4 ? (Int) ((rng() >> 32) | 1) : (Int) (rng() % (uint64_t) m);
   return a;
}

}   // namespace

// The planes' rows of dimension 3 after the rough rounds in lanes, batches
// of hundreds so that every lane ends and starts again many times: the
// lattice of 2^62 with 32-bit multipliers (the MCGs modulo 2^64) and random
// moduli of 3 to 62 bits, bounds around dimension 3's squares or none.
// The rows span the lattice, and what the exact rounds make of them is what
// they make of the plane's rows alone: the verdict, the square, and the
// squares of dimensions 4 and 5 from the basis each hands on.
TEST(SpaceLanes, SpanTheLatticeAndFinishAsTheRowsAlone)
{
   if (!VectorPlanes())
      GTEST_SKIP() << "no AVX-512 here";
   std::mt19937_64 rng(333);
   long rough = 0, settled = 0, rejected = 0;
   for (int trial = 0; trial < 16; trial++) {
      const long bits = trial < 4   ? 62
                        : trial < 8 ? 3 + (long) (rng() % 37)
                                    : 40 + (long) (rng() % 23);
      const Int m = TrialModulus(rng, trial, bits);
      const long n = 300 + (long) (rng() % 400);
      const std::vector<Int> a = TrialMultipliers(rng, trial, m, n);
      // dimension 3's squares lie near m^(2/3)
      const double scale = (double) (rng() % 1300) / 1000;
      const Wide bound = trial % 3 == 0 ? NoBound : (Wide) (scale * std::cbrt((double) m * m));
      std::vector<MachinePlane> planes(n);
      MachinePlanes(planes.data(), m, a.data(), n, NoBound);
      MachineSpaces(planes.data(), m, a.data(), n, bound, true);
      const ZZ zm = conv<ZZ>(m);
      for (long i = 0; i < n; i++) {
         const MachinePlane& p = planes[i];
         if (!p.rough)
            continue;
         rough++;
         ExpectBasisOf(p.space, zm, conv<ZZ>(a[i]));
         MachineReduction alone, loaded;
         Wide s1 = -7, s2 = -7;
         ASSERT_EQ(StartMachineReduction(s1, alone, m, a[i], NoBound), Verdict::Settled);
         ASSERT_EQ(LoadMachinePlane(s2, loaded, p, m, a[i], NoBound), Verdict::Settled);
         for (long k = 0; k < 3; k++)
            for (long l = 0; l < 3; l++)
               ASSERT_EQ(alone.B.b[k][l], loaded.B.b[k][l]) << m << " " << a[i];
         const Verdict o1 = SpaceMachineReduction(s1, alone, bound);
         const Verdict o2 = LoadRoughSpace(s2, loaded, p, bound);
         ASSERT_EQ(o1, o2) << m << " " << a[i];
         ASSERT_EQ(alone.fit, loaded.fit) << m << " " << a[i];
         if (o1 == Verdict::Rejected) {
            rejected++;
            continue;
         }
         ASSERT_EQ(o1, Verdict::Settled) << m << " " << a[i];
         settled++;
         EXPECT_EQ(s1, s2) << m << " " << a[i];
         for (long t = 4; t <= 5; t++) {
            ASSERT_EQ(ExtendMachineReduction(s1, alone, t, NoBound), Verdict::Settled);
            ASSERT_EQ(ExtendMachineReduction(s2, loaded, t, NoBound), Verdict::Settled);
            EXPECT_EQ(s1, s2) << m << " " << a[i] << " t=" << t;
         }
      }
   }
   EXPECT_GT(rough, 5000);
   EXPECT_GT(settled, 1000);
   EXPECT_GT(rejected, 300);
}

// Bases far from reduced, entries up to 2^60: the plane's rows of random
// multipliers mixed by random unimodular steps, where the first quotients
// are large and the doubles of the Gram matrix far from the rows' sizes.
// The rounds keep them exact and within the lattice, and the exact rounds
// find the same shortest square from them as from the rows alone.
TEST(SpaceLanes, FarFromReducedStayExact)
{
   if (!VectorPlanes())
      GTEST_SKIP() << "no AVX-512 here";
   std::mt19937_64 rng(60);
   const Int m = (Int(1) << 61) - 1;
   const long n = 500;
   std::vector<Int> a(n);
   std::vector<SpaceRows> rows(n), plain(n);
   std::vector<SpaceRows*> at(n);
   for (long i = 0; i < n; i++) {
      a[i] = (Int) (rng() % (uint64_t) m);
      MachineReduction r;
      Wide s;
      ASSERT_EQ(StartMachineReduction(s, r, m, a[i], NoBound), Verdict::Settled);
      for (long k = 0; k < 3; k++)
         for (long l = 0; l < 3; l++)
            plain[i].b[k][l] = rows[i].b[k][l] = r.B.b[k][l];
      // row j += c row k while every entry stays below 2^60 (rows near 2^30)
      const int limitBits = 30 + (int) (i % 31);
      for (int step = 0; step < 200; step++) {
         const int j = (int) (rng() % 3), k = (j + 1 + (int) (rng() % 2)) % 3;
         const Int c = (Int) (rng() % 2001) - 1000;
         Wide next[3];
         bool fits = true;
         for (int l = 0; l < 3; l++) {
            next[l] = rows[i].b[j][l] + (Wide) c * rows[i].b[k][l];
            fits = fits && next[l] < (Wide(1) << limitBits) && next[l] > -(Wide(1) << limitBits);
         }
         if (fits)
            for (int l = 0; l < 3; l++)
               rows[i].b[j][l] = (Int) next[l];
      }
      at[i] = &rows[i];
   }
   RoughSpaces(at.data(), n, NoBound);
   const ZZ zm = conv<ZZ>(m);
   for (long i = 0; i < n; i++) {
      ExpectBasisOf(rows[i], zm, conv<ZZ>(a[i]));
      Wide s1 = -7, s2 = -7, basis[3][3];
      ASSERT_EQ(SpaceBasisShortest(s1, basis, plain[i].b, NoBound), Verdict::Settled);
      ASSERT_EQ(SpaceBasisShortest(s2, basis, rows[i].b, NoBound), Verdict::Settled);
      EXPECT_EQ(s1, s2) << a[i];
      if (HasFailure())
         return;
   }
}

// The planes of the Wide rows in batches (WidePlanes.h), their dimension 3
// taken in the lanes of rows in double with U exact, then of Int rows, and
// dimension 4 begun in lanes (FourLanes.h) from dimension 3 finished: the
// lattice of 2^126 with 64-bit multipliers (the MCGs modulo 2^128), 2^128
// (the LCG), and random moduli of 65 to 127 bits.  The rows kept span the
// lattice, and from them the exact rounds, and dimensions 4 and 5 after,
// give what the plane's rows give alone.
TEST(SpaceLanes, WidePlanesFinishAsTheRowsAlone)
{
   if (!VectorPlanes())
      GTEST_SKIP() << "no AVX-512 here";
   std::mt19937_64 rng(126);
   long rough = 0, settled = 0, rejected = 0, extended = 0, fours = 0;
   for (int trial = 0; trial < 9; trial++) {
      const ZZ m = trial < 3   ? power2_ZZ(126)
                   : trial < 5 ? power2_ZZ(128)
                               : RandomUpToBits(rng, 65 + (long) (rng() % 63)) | power2_ZZ(64);
      const long n = 200 + (long) (rng() % 300);
      std::vector<ZZ> a(n);
      for (long i = 0; i < n; i++) {
         a[i] = trial < 5 ? conv<ZZ>((unsigned long) rng()) : RandomUpToBits(rng, NumBits(m)) % m;
         if (trial < 3)
            a[i] = 8 * (a[i] / 8) + 5;
         else if (trial < 5)
            a[i] = 4 * (a[i] / 4) + 1;
      }
      // dimension 3's squares lie near m^(2/3)
      const double scale = (double) (rng() % 1300) / 1000;
      const double cube = std::cbrt(conv<double>(m));
      const Wide bound = trial % 3 == 0 ? NoBound : (Wide) (scale * cube * cube);
      std::vector<WidePlane> planes(n);
      WidePlanes(planes.data(), m, a.data(), n, QuadOf(NoBound), true, bound, true, NoBound);
      for (long i = 0; i < n; i++) {
         const WidePlane& p = planes[i];
         if (!p.rough)
            continue;
         rough++;
         ExpectBasisOf(p.space, m, a[i]);
         // zeroed, as the series' own reductions are (thread_local)
         WideReduction alone{}, loaded{};
         UWide u1 = 7, u2 = 7;
         ASSERT_EQ(StartWideReduction(u1, alone, m, a[i], QuadOf(NoBound)), Verdict::Settled);
         ASSERT_EQ(LoadWidePlane(u2, loaded, p, m, QuadOf(NoBound)), Verdict::Settled);
         ASSERT_EQ(u1, u2);
         Wide s1 = -7, s2 = -7;
         const Verdict o1 = SpaceWideReduction(s1, alone, bound);
         const Verdict o2 = LoadRoughWideSpace(s2, loaded, p, bound);
         ASSERT_EQ(o1, o2) << m << " " << a[i];
         if (o1 == Verdict::Rejected) {
            rejected++;
            continue;
         }
         ASSERT_EQ(o1, Verdict::Settled) << m << " " << a[i];
         settled++;
         EXPECT_EQ(s1, s2) << m << " " << a[i];
         // from dimension 3 finished for the batch and 4 begun in lanes
         if (p.four) {
            WideReduction finished{};
            MachineReduction to3{};
            Wide s3 = -7, s4 = -7;
            ASSERT_EQ(LoadWidePlane(u2, finished, p, m, QuadOf(NoBound)), Verdict::Settled);
            ASSERT_EQ(LoadFinishedWideSpace(s3, finished, p, bound), Verdict::Settled);
            EXPECT_EQ(s3, s1) << m << " " << a[i];
            WideReduction again = alone;
            MachineReduction to4{};
            bool narrowed = false;
            const Verdict f1 = ExtendWideReduction(s4, again, to4, narrowed, 4, NoBound);
            const Verdict f2 = FourWideReduction(s3, finished, to3, p, NoBound, 0);
            if (f1 == Verdict::Settled && f2 == Verdict::Settled) {
               EXPECT_EQ(s3, s4) << m << " " << a[i];
               fours++;
               Wide s5 = -7;
               if (ExtendMachineReduction(s5, to3, 5, NoBound) == Verdict::Settled && narrowed &&
                   ExtendMachineReduction(s4, to4, 5, NoBound) == Verdict::Settled) {
                  EXPECT_EQ(s4, s5) << m << " " << a[i] << " t=5";
               }
            }
         }
         MachineReduction to1{}, to2{};
         bool n1 = false, n2 = false;
         // each side narrows to Int rows where its own rows fit
         auto extend = [&](Wide& s, WideReduction& r, MachineReduction& to, bool& narrowed,
                           long t) {
            return narrowed ? ExtendMachineReduction(s, to, t, NoBound)
                            : ExtendWideReduction(s, r, to, narrowed, t, NoBound);
         };
         // where either side's rows do not fit (Unsettled) the series goes
         // elsewhere, and so does the comparison
         for (long t = 4; t <= 5; t++) {
            const Verdict e1 = extend(s1, alone, to1, n1, t), e2 = extend(s2, loaded, to2, n2, t);
            if (e1 == Verdict::Unsettled || e2 == Verdict::Unsettled)
               break;
            ASSERT_EQ(e1, Verdict::Settled) << m << " " << a[i];
            ASSERT_EQ(e2, Verdict::Settled) << m << " " << a[i];
            EXPECT_EQ(s1, s2) << m << " " << a[i] << " t=" << t;
            extended++;
         }
      }
   }
   EXPECT_GT(rough, 2000);
   EXPECT_GT(settled, 500);
   EXPECT_GT(rejected, 200);
   EXPECT_GT(extended, 2 * settled - settled / 10);
   EXPECT_GT(fours, settled - settled / 10);
}

// Dimension 4 of a batch begun in lanes (FourLanes.h) after dimension 3
// finished for the batch: the lattice of 2^62 with 32-bit multipliers and
// random moduli of 8 to 62 bits, bounds of dimensions 3 and 4 around their
// squares or none.  The four rows span the lattice of dimension 4 and the
// joined row lies in it and ends in 1; dimension 3's verdict and square
// from the batch are those of the rows alone, and from the four rows the
// stages give dimension 4's verdict and square, and dimensions 5 and 6
// after them, as the stages from the greedy basis do.
TEST(SpaceLanes, FoursSpanTheLatticeAndGoOnAsTheStagesAlone)
{
   if (!VectorPlanes())
      GTEST_SKIP() << "no AVX-512 here";
   std::mt19937_64 rng(444);
   long four = 0, settled = 0, rejected = 0;
   for (int trial = 0; trial < 12; trial++) {
      const long bits = trial < 4 ? 62 : 8 + (long) (rng() % 55);
      const Int m = TrialModulus(rng, trial, bits);
      const long n = 300 + (long) (rng() % 300);
      const std::vector<Int> a = TrialMultipliers(rng, trial, m, n);
      const double scale = (double) (rng() % 1300) / 1000;
      const double md = (double) m;
      const Wide bound3 = trial % 3 == 0 ? NoBound : (Wide) (scale * std::cbrt(md * md));
      const Wide bound4 = trial % 3 == 0 ? NoBound : (Wide) (scale * std::sqrt(md));
      std::vector<MachinePlane> planes(n);
      MachinePlanes(planes.data(), m, a.data(), n, NoBound);
      MachineSpaces(planes.data(), m, a.data(), n, bound3, true);
      MachineFours(planes.data(), n, bound3, bound4, true);
      const ZZ zm = conv<ZZ>(m);
      for (long i = 0; i < n; i++) {
         const MachinePlane& p = planes[i];
         if (!p.spaced)
            continue;
         const ZZ za = conv<ZZ>(a[i]);
         MachineReduction alone{}, loaded{};
         Wide s1 = -7, s2 = -7;
         ASSERT_EQ(StartMachineReduction(s1, alone, m, a[i], NoBound), Verdict::Settled);
         ASSERT_EQ(LoadMachinePlane(s2, loaded, p, m, a[i], NoBound), Verdict::Settled);
         const Verdict o1 = SpaceMachineReduction(s1, alone, bound3);
         const Verdict o2 = LoadFinishedSpace(s2, loaded, p.finish, bound3);
         ASSERT_EQ(o1, o2) << m << " " << a[i];
         if (o1 != Verdict::Settled)
            continue;
         EXPECT_EQ(s1, s2) << m << " " << a[i];
         if (!p.four)
            continue;
         four++;
         // the rows and the joined row against the definition
         Mat<ZZ> B;
         B.SetDims(4, 4);
         ZZ power[4] = {ZZ(1), za, za * za, za * za * za};
         for (long k = 0; k < 4; k++) {
            ZZ x(0), y(0);
            for (long l = 0; l < 4; l++) {
               B[k][l] = conv<ZZ>(p.finish.rows4.b[k][l]);
               x += B[k][l] * power[l];
               y += conv<ZZ>(p.finish.joined4[l]) * power[l];
            }
            EXPECT_TRUE(IsZero(x % zm)) << m << " " << a[i] << " row " << k;
            EXPECT_TRUE(IsZero(y % zm)) << m << " " << a[i];
         }
         EXPECT_EQ(abs(determinant(B)), zm) << m << " " << a[i];
         EXPECT_EQ(p.finish.joined4[3], 1);
         const Verdict f1 = ExtendMachineReduction(s1, alone, 4, bound4);
         const Verdict f2 =
            FourStageReduction(s2, loaded, p.finish.rows4.b, p.finish.joined4, bound4);
         if (f1 == Verdict::Unsettled || f2 == Verdict::Unsettled)
            continue;   // either series goes elsewhere
         ASSERT_EQ(f1, f2) << m << " " << a[i];
         if (f1 == Verdict::Rejected) {
            rejected++;
            continue;
         }
         settled++;
         EXPECT_EQ(s1, s2) << m << " " << a[i];
         for (long t = 5; t <= 6; t++) {
            const Verdict e1 = ExtendMachineReduction(s1, alone, t, NoBound);
            const Verdict e2 = ExtendMachineReduction(s2, loaded, t, NoBound);
            if (e1 == Verdict::Unsettled || e2 == Verdict::Unsettled)
               break;
            EXPECT_EQ(s1, s2) << m << " " << a[i] << " t=" << t;
         }
         if (HasFailure())
            return;
      }
   }
   EXPECT_GT(four, 1500);
   EXPECT_GT(settled, 500);
   EXPECT_GT(rejected, 200);
}
