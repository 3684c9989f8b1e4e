// The CPT profile: reading the user's record file of a cone penetration
// test into a profile of (depth, qc) points, the profile's three views
// (qc, an SPT blow count and an undrained shear strength, both derived from
// qc) with their captions, and the adoption of a profile as the project's.
//
// The project's store `MotionInput` always holds qc: it is what the CPT
// table file hands to the cone-based methods. The derived views go into
// display plots of their own and are never saved.
#pragma once

#include <string>
#include <vector>

#include "graph_plot.h"

namespace korba {

class TProgramData;

// What a profile shows.
enum class TCptView {
  ConeResistance,     // qc, ksf (US customary) or kPa (SI)
  BlowCount,          // SPT blow count N from qc
  UndrainedStrength,  // undrained shear strength Su from qc
};

// Captions of a view in a unit system (1 US customary, 2 SI).
struct TCptViewCaptions {
  const char* Caption;
  const char* XCaption;
  const char* YCaption;
  const char* CurveName;
};
TCptViewCaptions CptViewCaptions(TCptView view, int units);

// The value a view shows for a cone resistance qc (ksf or kPa): qc itself;
// N = qc x 47.875 / 280 from ksf, qc / 280 from kPa; Su = qc / 15.
long double CptViewValue(TCptView view, long double qc, int units);

// How the user's CPT record file is laid out: N data lines after H header
// lines, the first C numbers of each data line read (depth, qc, then numbers
// read and dropped), and Ua, the factor that turns the file's qc into ksf or
// kPa.
struct TCptFileLayout {
  int LineCount = 0;    // N
  int HeaderLines = 0;  // H; 0 or less skips nothing
  int Columns = 0;      // C
  long double Ua = 1;
};

// Limits of the layout: the window's entries and the analysis, which holds
// at most 1000 CPT points.
inline constexpr int kMinCptLines = 2;
inline constexpr int kMaxCptHeaderLines = 50;
inline constexpr int kMinCptColumns = 2;
inline constexpr int kMaxCptColumns = 20;

// Why a file of this layout cannot be read into a profile, as a message
// for the user; empty when it can.
std::string CptLayoutProblem(const TCptFileLayout& layout);

// Reads the profile: point i holds the depth (Y) and Ua x qc (X) of data
// line i. A data line short of C numbers takes the rest from the next line,
// whose remainder is then skipped. Raises EInOutError with the reason when
// the file cannot be read, a number is missing, not a number or beyond the
// range of numbers the analysis reads, a depth is less than the one above
// it, or Ua x qc is beyond that range; a layout with a problem raises it too.
std::vector<TFloatPoint> ReadCptDataFile(const std::string& fileName, const TCptFileLayout& layout);

// Fills the plot with one curve of the view of a qc profile, in the unit
// system given, with the view's captions. Curve settings the plot already
// holds (shown or hidden) are kept.
void SetCptView(TGraphPlot& plot, TCptView view, const std::vector<TFloatPoint>& qcProfile, int units);

// Makes a qc profile the project's: its store shows it as the CPT profile
// and the next save writes all of its points into the CPT table file, also
// over a table of the project that could not be read.
void AdoptCptProfile(TProgramData& project, const std::vector<TFloatPoint>& qcProfile);

// The project's qc profile: the points of its store the next save writes.
std::vector<TFloatPoint> ProjectCptProfile(const TProgramData& project);

}  // namespace korba
