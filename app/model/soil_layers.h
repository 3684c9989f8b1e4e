// The rules of the soil profile as the user edits it, apart from any window:
// how many layers there may be, what a new layer holds, how a layer moves
// when one is inserted or deleted above it, what a layer keeps when its soil
// type changes, which soil types and parameters the chosen methods use, and
// how blow counts and the FHWA adhesion choice are stored.
#pragma once

#include <vector>

#include "main_tables.h"
#include "program_data.h"

namespace korba {

// ---- layers of the profile (the rows of `D`) ---------------------------------

// A profile holds at least one layer and at most kMaxLayers.
bool CanAddLayer(int layers);
bool CanInsertLayer(int layers);
bool CanDeleteLayer(int layers);

// A new layer: sand with a fresh parameter table, bottom depth 0, no limits,
// both factors 1. Add puts it at the end, Insert before layer `at` (the
// layers from `at` on move one down with everything they hold).
void AddSoilLayer(TGridTable& layers);
void InsertSoilLayer(TGridTable& layers, int at);
// Removes layer `at`; the layers below move up. The last layer stays.
void DeleteSoilLayer(TGridTable& layers, int at);

// Gives layer `layer` the soil type `type` (1 sand, 2 clay, 3 silt) and a
// fresh parameter table of that type, keeping what both types mean alike:
// the unit weights and user-specified values always; friction angles, blow
// counts and Ko between sand and silt; the undrained shear strength between
// clay and silt. The same type again changes nothing.
void ChangeSoilType(TGridTable& layers, int layer, int type);

// Every value of a table, its nested tables included, in table order: a
// window compares them before and after it stores, to mark the project
// modified only when something changed.
std::vector<long double> TableValues(const TGridTable& table);

// ---- what the chosen capacity methods use ------------------------------------
// (Silt: KeepsSiltLayers, input_rules.h.)

// Cone resistance Qc: one of the CPT-based methods (NGI, ICP/MTD, Fugro, UWA).
bool UsesQc(const TProgramData& project);

// Section 3 of the sand parameters (Ko and Nq) belongs to the first of API,
// USACE and Lambda that is chosen: API reads Ko and Nq, USACE and Lambda Ko
// alone. With none of them the section is the API's, unused.
enum class TSandKoSection { Api, Usace, Lambda };
struct TSandKoUse {
  TSandKoSection Section = TSandKoSection::Api;
  bool Ko = false;
  bool Nq = false;
};
TSandKoUse SandKoUse(const TProgramData& project);

// ---- stored parameter values -------------------------------------------------

// A blow count as stored: the nearest whole number, halves to the even one
// (7.5 gives 8, 6.5 gives 6), within kMinBlowCount..kMaxBlowCount.
int RoundBlowCount(long double count);

// A sand or silt layer is described either by friction angles or by SPT blow
// counts (the engine then finds the angle from the blow count): the one not
// chosen is cleared in both rows.
void KeepStrengthChoice(TGridTable& layerData, bool byBlowCounts);
// A layer is described by blow counts when its top or bottom blow count is
// given and neither friction angle is: a given angle is what the analysis
// takes.
bool DescribedByBlowCounts(const TGridTable& layerData);

// One of the FHWA adhesion choices the engine computes (kAdhesionByProgram
// to kAdhesionGraphs).
bool IsAdhesionChoice(int value);

}  // namespace korba
