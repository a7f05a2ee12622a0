/*
 * Copies an NTL basis into GMP integers, LLL-reduces the copy with fplll, enumerates it, and
 * returns the squared length through bytes again; B stays unchanged.
 */
#include "lattice/shortest/FplllShortest.h"

#include <fplll.h>

#include <vector>

using namespace NTL;

namespace shortest {

namespace {

void ToMpz(mpz_t out, const ZZ& z)
{
   long n = NumBytes(z);
   std::vector<unsigned char> bytes(n > 0 ? n : 1);
   BytesFromZZ(bytes.data(), abs(z), n);
   // Order -1 means least significant byte first, as BytesFromZZ writes them; the bytes hold only
   // the magnitude, so the sign follows separately.
   mpz_import(out, n, -1, 1, 0, 0, bytes.data());
   if (sign(z) < 0)
      mpz_neg(out, out);
}

void FromMpz(ZZ& z, const mpz_t in)   // in >= 0
{
   size_t n = (mpz_sizeinbase(in, 2) + 7) / 8;
   std::vector<unsigned char> bytes(n + 1, 0);
   size_t written = 0;
   mpz_export(bytes.data(), &written, -1, 1, 0, 0, in);
   // For zero, mpz_export sets written to 0, and no bytes make z zero.
   ZZFromBytes(z, bytes.data(), (long) written);
}

}   // namespace

bool FplllShortestSquare(ZZ& square, const Mat<ZZ>& B)
{
   const long t = B.NumRows();
   fplll::ZZ_mat<mpz_t> A(t, t);
   for (long i = 0; i < t; i++)
      for (long j = 0; j < t; j++)
         ToMpz(A[i][j].get_data(), B[i][j]);
   fplll::lll_reduction(A);
   std::vector<fplll::Z_NR<mpz_t>> coord;
   if (fplll::shortest_vector(A, coord, fplll::SVPM_PROVED, fplll::SVP_DEFAULT) != 0 ||
       (long) coord.size() != t)
      return false;
   mpz_t v, s, term;
   // mpz_inits also zeroes s, from which the sum of squares starts.
   mpz_inits(v, s, term, nullptr);
   for (long l = 0; l < t; l++) {
      mpz_set_ui(v, 0);
      for (long i = 0; i < t; i++) {
         // The coordinates refer to the rows of A as reduced above, not to B's.
         mpz_mul(term, coord[i].get_data(), A[i][l].get_data());
         mpz_add(v, v, term);
      }
      mpz_addmul(s, v, v);
   }
   FromMpz(square, s);
   mpz_clears(v, s, term, nullptr);
   return !IsZero(square);
}

}   // namespace shortest
