// Page setup options and margins.
#include "page_setup.h"

#include <gtest/gtest.h>

namespace korba {
namespace {

using F = TPageSetupFlag;

TEST(PageSetup, ExclusivePairsKeepOneMember) {
  TPageSetupSettings s;
  EXPECT_EQ(s.PsdFlags(), 0u);  // not computed until the options are written
  s.SetOptions({F::poMinMargins});
  EXPECT_EQ(s.Options(), (TPageOptions{F::poMinMargins}));
  EXPECT_EQ(s.PsdFlags(), 0x1u);

  TPageSetupSettings both;
  both.SetOptions({});
  both.SetOptions({F::poHundredthsOfMillimeters, F::poThousandthsOfInches, F::poDefaultMinMargins, F::poMinMargins});
  EXPECT_EQ(both.Options(), (TPageOptions{F::poHundredthsOfMillimeters, F::poDefaultMinMargins}));
  EXPECT_EQ(both.PsdFlags(), 0x8u);

  // A member new to the set wins over the one already there.
  both.SetOptions({F::poHundredthsOfMillimeters, F::poThousandthsOfInches, F::poDisablePaper});
  EXPECT_EQ(both.Options(), (TPageOptions{F::poThousandthsOfInches, F::poDisablePaper}));
  EXPECT_EQ(both.PsdFlags(), 0x204u);
  EXPECT_DOUBLE_EQ(both.UnitInInches(), 0.001);
}

TEST(PageSetup, MarginsNeverBelowTheirMinimums) {
  TPageSetupSettings s;
  s.SetMarginLeft(1000);
  s.SetMinMarginLeft(1500);
  EXPECT_EQ(s.MinMarginLeft(), 1000);
  s.SetMinMarginTop(0);
  s.SetMarginTop(500);
  s.SetMinMarginTop(500);
  s.SetMarginTop(200);
  EXPECT_EQ(s.MarginTop(), 500);
}

}  // namespace
}  // namespace korba
