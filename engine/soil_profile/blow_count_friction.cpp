#include "soil_profile/blow_count_friction.h"

#include "soil_profile/design_charts.h"

namespace korba {

// The chart holds three curves of friction angle against blow count, for an
// overburden pressure of 0, 20 and 40 psi. Between the curves the angle is
// read linearly in the pressure; outside them the rules lean on 30 degrees
// (loose sand at 20 psi and more) and 45 degrees (the chart's upper bound).
// A blow count beyond the end of a curve reads the curve's last value.
void PHI_FROM_BLOWCOUNT(double& result, double n, double p) {
  const double twenty = sp(20.f);
  const double forty = sp(40.f);
  const double loose = sp(30.f);
  const double dense = sp(45.f);
  if (p <= twenty) {
    if (n < sp(6.f)) {
      const double a0 = chart_curve_value(kBlowCountCurveP0, n);
      result = a0 - (p / twenty) * (a0 - loose);
    } else if (n < twenty) {
      const double a0 = chart_curve_value(kBlowCountCurveP0, n);
      const double a20 = chart_curve_value(kBlowCountCurveP20, n);
      result = a0 - (a0 - a20) * p / twenty;
    } else {
      const double a20 = chart_curve_value(kBlowCountCurveP20, n);
      result = a20 + (twenty - p) * (dense - a20) / twenty;
    }
  } else if (p < forty) {
    if (n <= sp(6.f)) {
      result = loose;
    } else if (n < sp(10.f)) {
      result = (n - sp(6.f)) * sp(2.f) * sp(0.25f) + loose;
    } else if (n <= sp(55.f)) {
      const double a20 = chart_curve_value(kBlowCountCurveP20, n);
      const double a40 = chart_curve_value(kBlowCountCurveP40, n);
      result = a20 - (p - twenty) * (a20 - a40) / twenty;
    } else {
      const double a40 = chart_curve_value(kBlowCountCurveP40, n);
      result = a40 + (forty - p) * (dense - a40) / twenty;
    }
  } else if (n > sp(10.f)) {
    result = chart_curve_value(kBlowCountCurveP40, n);
  }
}

}  // namespace korba
