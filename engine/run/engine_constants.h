// Numeric conventions of the engine.
#pragma once

namespace korba {

// Every literal constant of the engine's formulas is a single-precision value
// widened to double: sp(3.1416f) is 3.1415998935699463, as the published
// results of the program were computed with. Write constants as sp(x.f).
constexpr double sp(float v) { return static_cast<double>(v); }

// Degrees per radian, as the formulas convert friction and taper angles.
constexpr double kDegreesPerRadian = sp(57.2958f);

// A soil or pile value below this counts as "not given".
constexpr double kNotGiven = sp(1e-10f);
// Depth comparisons use this tolerance.
constexpr double kDepthTolerance = sp(1e-6f);
// A maximum unit friction or bearing of 0 means "no limit" and is replaced by this.
constexpr double NO_LIMIT_VALUE = sp(9999999.0f);
// Preset of the water table depth: no water table in the profile.
constexpr double kNoWaterTable = sp(99999.0f);

// Limits of the data model.
constexpr int kMaxSoilRows = 80;
constexpr int kMaxSegments = 500;
constexpr int kMaxHalfPoints = 2 * kMaxSegments;
// Output rows: POINT_COUNT can reach SEGMENT_COUNT + 1 and the per-row
// arrays are written up to POINT_COUNT + 1.
constexpr int kMaxRows = kMaxSegments + 2;
constexpr int kMaxCptPoints = 1000;
constexpr int kMaxTzDepths = 100;
constexpr int kMaxAreaRows = 100;
constexpr int kMethodCount = 9;

// Unit systems.
constexpr int kUnitsUS = 1;
constexpr int kUnitsSI = 2;

// Soil types.
constexpr double kSand = 1.0;
constexpr double kClay = 2.0;
constexpr double kSilt = 3.0;

}  // namespace korba
