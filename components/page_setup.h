// The settings behind the page setup dialog: its options, the page margins
// with their minimums, and the paper size chosen last. The dialog window
// itself lives in the widget library; printing reads the margins from here.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace korba {

enum class TPageSetupFlag {
  poDefaultMinMargins,        // the printer's own minimum margins apply
  poDisableMargins,           // the margins cannot be edited
  poMargins,                  // the margins given are shown
  poMinMargins,               // the minimum margins given apply
  poDisableOrientation,       // the orientation cannot be changed
  poDisablePaper,             // the paper cannot be changed
  poDisablePrinter,           // no other printer can be chosen
  poHundredthsOfMillimeters,  // margins and paper in 1/100 mm
  poThousandthsOfInches,      // margins and paper in 1/1000 in
};

class TPageOptions {
 public:
  constexpr TPageOptions() = default;
  constexpr TPageOptions(std::initializer_list<TPageSetupFlag> flags) {
    for (TPageSetupFlag f : flags) bits_ |= Bit(f);
  }
  constexpr bool Has(TPageSetupFlag f) const { return (bits_ & Bit(f)) != 0; }
  constexpr void Include(TPageSetupFlag f) { bits_ |= Bit(f); }
  constexpr void Exclude(TPageSetupFlag f) { bits_ &= ~Bit(f); }
  constexpr bool operator==(const TPageOptions&) const = default;

 private:
  static constexpr unsigned Bit(TPageSetupFlag f) { return 1u << static_cast<unsigned>(f); }
  unsigned bits_ = 0;
};

class TPageSetupSettings {
 public:
  TPageOptions Options() const { return options_; }
  // Two pairs exclude each other: default and given minimum margins, and
  // the two units. A member new to the set removes its partner; when both
  // of a pair are new, the default minimum margins and millimetres win.
  void SetOptions(TPageOptions options);
  // The flag word of the options (each member's published dialog flag).
  std::uint32_t PsdFlags() const { return psdFlags_; }

  // A margin never lies below its minimum, a minimum never above its margin.
  int MarginLeft() const { return margin_[kLeft]; }
  int MarginTop() const { return margin_[kTop]; }
  int MarginRight() const { return margin_[kRight]; }
  int MarginBottom() const { return margin_[kBottom]; }
  void SetMarginLeft(int v) { SetMargin(kLeft, v); }
  void SetMarginTop(int v) { SetMargin(kTop, v); }
  void SetMarginRight(int v) { SetMargin(kRight, v); }
  void SetMarginBottom(int v) { SetMargin(kBottom, v); }
  int MinMarginLeft() const { return minMargin_[kLeft]; }
  int MinMarginTop() const { return minMargin_[kTop]; }
  int MinMarginRight() const { return minMargin_[kRight]; }
  int MinMarginBottom() const { return minMargin_[kBottom]; }
  void SetMinMarginLeft(int v) { SetMinMargin(kLeft, v); }
  void SetMinMarginTop(int v) { SetMinMargin(kTop, v); }
  void SetMinMarginRight(int v) { SetMinMargin(kRight, v); }
  void SetMinMarginBottom(int v) { SetMinMargin(kBottom, v); }

  // The paper chosen in the last confirmed dialog, in the dialog's unit.
  int PaperLength() const { return paperLength_; }
  int PaperWidth() const { return paperWidth_; }

  // The dialog's unit in inches: 0.001 or 0.01 / 25.4.
  double UnitInInches() const;

 protected:
  void SetPaperSize(int width, int length) {
    paperWidth_ = width;
    paperLength_ = length;
  }

 private:
  enum Side { kLeft, kTop, kRight, kBottom };
  void SetMargin(Side side, int v) { margin_[side] = v < minMargin_[side] ? minMargin_[side] : v; }
  void SetMinMargin(Side side, int v) { minMargin_[side] = v > margin_[side] ? margin_[side] : v; }

  // Set directly, as the constructor leaves them: the flag word stays 0
  // until the options are written.
  TPageOptions options_{TPageSetupFlag::poDefaultMinMargins, TPageSetupFlag::poHundredthsOfMillimeters};
  std::uint32_t psdFlags_ = 0;
  int margin_[4] = {0, 0, 0, 0};
  int minMargin_[4] = {0, 0, 0, 0};
  int paperLength_ = 0;
  int paperWidth_ = 0;
};

}  // namespace korba
