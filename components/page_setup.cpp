#include "page_setup.h"

namespace korba {
namespace {

// The page-setup dialog's published flag of each option, in option order.
constexpr std::uint32_t kFlagOf[] = {
    0x0,    // default minimum margins
    0x10,   // disable margins
    0x2,    // margins
    0x1,    // minimum margins
    0x100,  // disable orientation
    0x200,  // disable paper
    0x20,   // disable printer
    0x8,    // hundredths of millimetres
    0x4,    // thousandths of inches
};

}  // namespace

void TPageSetupSettings::SetOptions(TPageOptions options) {
  using F = TPageSetupFlag;
  const TPageOptions old = options_;
  const auto isNew = [&](F f) { return options.Has(f) && !old.Has(f); };
  // Examined in this order, so that a pair given both at once keeps its first.
  const struct {
    F member, partner;
  } pairs[] = {{F::poDefaultMinMargins, F::poMinMargins},
               {F::poMinMargins, F::poDefaultMinMargins},
               {F::poHundredthsOfMillimeters, F::poThousandthsOfInches},
               {F::poThousandthsOfInches, F::poHundredthsOfMillimeters}};
  for (const auto& p : pairs)
    if (options.Has(p.member) && isNew(p.member)) options.Exclude(p.partner);
  options_ = options;
  psdFlags_ = 0;
  for (int f = 0; f < static_cast<int>(sizeof kFlagOf / sizeof kFlagOf[0]); ++f)
    if (options_.Has(static_cast<F>(f))) psdFlags_ |= kFlagOf[f];
}

double TPageSetupSettings::UnitInInches() const {
  return options_.Has(TPageSetupFlag::poThousandthsOfInches) ? 0.001 : 0.01 / 25.4;
}

}  // namespace korba
