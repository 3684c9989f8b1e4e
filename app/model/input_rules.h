// The rules that tie the input windows together, kept apart from any window:
// which piles take a taper and when it is kept, the cross-section area the
// pile material window shows, which pile sections have an inner diameter,
// and what the chosen methods do to the soil profile.
#pragma once

#include "main_tables.h"
#include "program_data.h"

namespace korba {

// Pile type codes.
inline constexpr int kPileSteelPipe = 1;
inline constexpr int kPileTimber = 2;
inline constexpr int kPilePrecastConcrete = 3;
inline constexpr int kPileRaymondStepTaper = 4;
inline constexpr int kPileRaymondUniformTaper = 5;
inline constexpr int kPileHPile = 6;
inline constexpr int kPileMonotubeTaper = 7;

// Timber, step-taper, uniform-taper and the tapered portion of monotube
// piles narrow toward the tip.
bool IsTaperedPile(int pileType);

// The taper angle counts only for a tapered pile under the FHWA method (the
// only method that uses it); otherwise the project keeps 0.
bool KeepsTaperAngle(int pileType, const TProgramData& project);

// The cross-section area the pile material window shows for a pile type
// (circularConcrete: a precast concrete pile of circular section): the tip
// area of a non-circular section; the wall of a pipe or of a circular
// concrete pile, (OD^2 - ID^2) x 3.1416 / 4; the full circle OD^2 x 3.1416 / 4
// of the tapered piles. Diameters are in in or mm, the area in in^2 or m^2.
long double DisplayedSectionArea(int pileType, bool circularConcrete, const TProgramData& project);

// A steel pipe, or a circular precast concrete pile, has an inner diameter
// (and so may have a lower end section and a soil plug).
bool HasInnerDiameter(const TProgramData& project);

// Only an open-ended pile with an inner diameter has a lower end section
// (and a soil plug).
bool HasLowerEndSection(const TProgramData& project);

// Silt layers can be analysed only when USACE is the only capacity method.
bool KeepsSiltLayers(const TProgramData& project);

// Turns every silt layer of the layer table into a sand layer with the same
// unit weights, friction angles, blow counts and Ko at its top and bottom,
// and the same user-specified unit values (the silt's undrained shear
// strength has no place in a sand layer): the soil-type change of the layer
// window.
// Answers the number of layers turned.
int ConvertSiltLayersToSand(TMainTables& tables);

}  // namespace korba
