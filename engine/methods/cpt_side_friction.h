// Common ground of the four CPT-based side-friction methods (NGI, ICP/MTD,
// Fugro 2004 and UWA): the atmospheric pressure their correlations are
// normalised with, the cone resistance of a segment, the pile geometry they
// share (height above the tip, equivalent radius, interface angle), and the
// per-row frame that turns the unit friction at the segment points into the
// method's table rows and its load-transfer column.
#pragma once

#include "run/engine_state.h"
#include "soil_profile/segment_search.h"

namespace korba {

// Atmospheric pressure of the CPT correlations: 2.08855 ksf or 100 kPa.
double cpt_atmospheric_pressure(const EngineState& s);

// Segment k follows the sand rules (type 1); clay and silt follow the clay rules.
bool is_cpt_sand(const EngineState& s, int k);

// Cone resistance of segment k in ksf or kPa: the soil-row Qc (psf in US
// units, so divided by 1000), else the CPT table at the segment top (already
// ksf or kPa), else 2.8 atmospheres per SPT blow. Never negative.
double segment_cone_resistance(EngineState& s, int k);

// Effective stress over the atmospheric pressure.
double stress_level(double stress, double pa);

// Height of the top of segment k above the pile tip, in inches (US) or
// millimetres (SI), the unit of the diameters.
double height_above_tip(const EngineState& s, int k);

// Inside diameter of the pile end as the cone-based rules see it, in inches or
// millimetres: the end section's inside diameter, or 0 for a closed-ended
// pile, whose sealed tip displaces the full section whatever the bore of the pipe.
double cpt_end_inside_diameter(const EngineState& s);

// Equivalent radius of the pile wall, R* = sqrt((OD^2 - IDe^2) / 4), in inches
// or millimetres, with IDe the inside diameter of the pile end (0 closed).
double equivalent_radius(const EngineState& s);

// h / R*, held at `floor` when not above it (also when the pile has no wall).
double height_over_radius(double h, double radius, double floor);

// The pile counts as closed-ended for these methods when its end has no
// inside diameter.
bool cpt_closed_ended(const EngineState& s);

// tan(phi - 5 degrees), the sand-pile interface; an angle below 5 degrees
// gives no friction rather than a negative one.
double sand_interface_tangent(double friction_angle_degrees);

// Radial displacement of the pile-soil interface that drives dilation:
// 0.02 mm, or 0.000787402 in.
double dilation_displacement(const EngineState& s);

// Operational shear moduli of the dilation term (ksf or kPa), from the cone
// resistance qc and the effective stress at the point; 0 without cone resistance.
// ICP: G = qc / (0.0203 + 0.00125 eta - 1.216e-6 eta^2), eta = qc / sqrt(sigma'v pa).
double icp_shear_modulus(double qc, double stress, double pa);
// UWA: G = 185 qc / qc1N^0.75, qc1N = (qc / pa) / sqrt(sigma'v / pa).
double uwa_shear_modulus(double qc, double stress, double pa);

// The per-row frame: from the unit friction f at the segment points
// (2k-1 top, 2k bottom of segment k) it writes, for every output row,
// SEGMENT_DEPTH_PAIRS, the unit friction SHARED_ROW_FRICTION, the cumulative
// side resistance reduced by the row's LRFD factor ROW_SIDE_RESISTANCE, and
// the method's column of TZ_TRANSFER_BY_METHOD (reduced only when FACTORED_FLAG is 1).
void write_cpt_method_rows(EngineState& s, const HalfPointArray& f, int method_flag);

}  // namespace korba
