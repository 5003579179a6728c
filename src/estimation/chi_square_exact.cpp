#include "estimation/chi_square_exact.h"

#include <boost/math/special_functions/gamma.hpp>

namespace {

// Nothing may throw across the program's layers: a result outside the
// range of a double comes back as 0 (underflow) or with errno set.
using QuietPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::errno_on_error>,
    boost::math::policies::overflow_error<boost::math::policies::errno_on_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::errno_on_error>>;

}  // namespace

double ChiSquareUpperTailExact(double x, int df) {
  if (!(x > 0)) return 1;
  return boost::math::gamma_q(0.5 * df, 0.5 * x, QuietPolicy());
}
