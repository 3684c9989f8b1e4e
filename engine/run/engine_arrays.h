// Fixed-size arrays of the engine's shared data, indexed like the
// engineering formulas (from 1, or from 0 where the data model says so).
// Every index is checked: an index outside the array ends the run with a
// refusal instead of reading or writing memory that is not the array's.
#pragma once

#include <cstddef>
#include <string>

#include "run/engine_errors.h"

namespace korba {

[[noreturn]] void index_out_of_range(long index, long lo, long hi);

template <typename T, long Lo, long Hi>
class BoundedArray {
  static_assert(Hi >= Lo);

 public:
  static constexpr long low = Lo;
  static constexpr long high = Hi;

  T& operator()(long i) { return data_[offset(i)]; }
  const T& operator()(long i) const { return data_[offset(i)]; }
  T& operator[](long i) { return data_[offset(i)]; }
  const T& operator[](long i) const { return data_[offset(i)]; }

  void fill(const T& v) {
    for (auto& x : data_) x = v;
  }

 private:
  static std::size_t offset(long i) {
    if (i < Lo || i > Hi) index_out_of_range(i, Lo, Hi);
    return static_cast<std::size_t>(i - Lo);
  }
  T data_[Hi - Lo + 1]{};
};

// Arrays indexed 1..N.
template <typename T, long N>
using Array1 = BoundedArray<T, 1, N>;

// A two-dimensional table indexed (column 1..C, row 1..R).
template <typename T, long C, long R>
class Table2 {
 public:
  T& operator()(long c, long r) { return cols_(c)(r); }
  const T& operator()(long c, long r) const { return cols_(c)(r); }
  Array1<T, R>& column(long c) { return cols_(c); }
  const Array1<T, R>& column(long c) const { return cols_(c); }

 private:
  Array1<Array1<T, R>, C> cols_;
};

}  // namespace korba
