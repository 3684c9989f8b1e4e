// The side-friction rules of the FHWA (Nordlund / Tomlinson), USACE and
// Lambda 2 methods, as small functions that can be checked one by one, and
// the row accumulation that FHWA and USACE share. CAP_FHWA, CAP_USACE and
// CAP_LAMBDA2 (routines.h) put them together over the whole pile.
#pragma once

#include <functional>

#include "run/engine_state.h"

namespace korba {

// ---- shared by FHWA and USACE -------------------------------------------------

// Turns the unit side friction at the top and bottom of every segment into the
// method's output rows 1..m+1 (penetration (r-1) dz, also written to
// SEGMENT_DEPTH_PAIRS): the row's unit friction (zero inside the zero-friction
// length, scaled by the tension factor in uplift, capped by the row's maximum),
// the cumulative side resistance from trapezoidal increments (each capped by the
// increment the maximum friction allows), weighted by the LRFD side factors, and
// the method's load-transfer column (factored when FACTORED_FLAG is 1).
// perimeter_of_row gives the pile perimeter (ft or m) at a row.
void accumulate_side_friction_rows(EngineState& s, const HalfPointArray& segment_friction,
                                   const std::function<double(int row)>& perimeter_of_row,
                                   RowArray& row_friction, RowArray& side_resistance, int tz_column);

// Pile diameter in feet (US) or metres (SI) from the input's inches or millimetres.
double diameter_in_length_units(const EngineState& s, double diameter);

// ---- USACE ---------------------------------------------------------------------

// Interface friction angle delta (degrees) of sand against the pile, by pile type.
double usace_interface_angle(double friction_angle, int pile_type_code);
// Earth-pressure coefficient of sand: the layer's K, or 1.25 in compression and
// 0.6 in uplift when the layer gives none or the API method holds the column.
double usace_earth_pressure(double k0, bool api_selected, bool uplift);
// Adhesion factor alpha of clay from the undrained shear strength (ksf or kPa).
double usace_clay_alpha(double su, int unit_system);

// ---- FHWA ----------------------------------------------------------------------

// Displaced volume of segment `segment` in cubic feet per foot (the unit of the
// charts; SI volumes are converted from cubic metres per metre).
double fhwa_displaced_volume(const EngineState& s, int segment);
// K-delta at a taper angle and displaced volume, between the charts of the
// neighbouring friction angles (25, 30, 35, 40 degrees).
double fhwa_k_delta(double friction_angle, double taper_angle, double displaced_volume);
// Nordlund unit side friction of sand at an effective stress.
double fhwa_sand_unit_friction(double friction_angle, double taper_angle, double displaced_volume,
                               int pile_type_code, double effective_stress);
// Adhesion factor alpha of one of the three adhesion charts (case 1, 2 or 3).
double fhwa_adhesion_factor(int adhesion_case, double su, double penetration_ratio, int unit_system);
// Tapered pile diameter (ft or m) at a depth below the ground surface, never below 0.
double fhwa_diameter_at_depth(const EngineState& s, double depth);

// ---- Lambda 2 ------------------------------------------------------------------

// Lambda from the pile-soil stiffness ratio and the mean strength and stress
// over the embedded length: the 0.232 line when strength / stress is at least
// 0.4, else the 0.178 line; never below 0.14; 0 for a ratio not above 0.
double lambda_coefficient(double stiffness_ratio, double mean_strength, double mean_stress);
// Axial stiffness term E A d of the stiffness ratio, in the input's units
// (psi, square inches and inches, or kPa, square millimetres and millimetres).
double lambda_axial_stiffness(const EngineState& s);

}  // namespace korba
