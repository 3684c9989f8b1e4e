// Small helpers the component library leans on everywhere: stating
// preconditions by raising an exception of a chosen class, integer choice,
// minimum and maximum, range tests, rounding and an owning object list.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace korba {

// Root of the component library's own exceptions; its message is the text
// shown to the user.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A stated precondition did not hold (the default class of Check/FailIf).
class EAssertionFailed : public Exception {
 public:
  using Exception::Exception;
};

// An index outside a list.
class EListError : public Exception {
 public:
  using Exception::Exception;
};

// A real value that does not fit the integer type it is converted to.
class ERangeError : public Exception {
 public:
  using Exception::Exception;
};

// Fills the placeholders "%d", "%s" and "%g" of fmt, in order, with the texts
// of args (integers and reals locale-independently); "%%" is a percent sign.
// A placeholder without an argument stays as it stands; surplus arguments are
// ignored.
std::string FormatText(std::string_view fmt, const std::vector<std::string>& args);

namespace detail {
std::string ArgText(long long v);
std::string ArgText(unsigned long long v);
std::string ArgText(long double v);
inline std::string ArgText(std::string_view v) { return std::string(v); }
inline std::string ArgText(const std::string& v) { return v; }
inline std::string ArgText(const char* v) { return v ? std::string(v) : std::string(); }
template <class T>
  requires std::is_integral_v<T> && std::is_signed_v<T>
std::string ArgText(T v) { return ArgText(static_cast<long long>(v)); }
template <class T>
  requires std::is_integral_v<T> && std::is_unsigned_v<T> && (!std::is_same_v<T, bool>)
std::string ArgText(T v) { return ArgText(static_cast<unsigned long long>(v)); }
inline std::string ArgText(bool v) { return v ? "True" : "False"; }
template <class T>
  requires std::is_floating_point_v<T>
std::string ArgText(T v) { return ArgText(static_cast<long double>(v)); }
}  // namespace detail

// Raises E with msg when condition is true; returns normally otherwise.
template <class E = EAssertionFailed>
void FailIf(bool condition, std::string_view msg) {
  if (condition) throw E(std::string(msg));
}

// Raises E with msg when condition is false.
template <class E = EAssertionFailed>
void Check(bool condition, std::string_view msg) {
  FailIf<E>(!condition, msg);
}

// The formatted variants format first (also when nothing is raised), then
// behave as the plain ones.
template <class E = EAssertionFailed, class... Args>
void FailIfFmt(bool condition, std::string_view fmt, const Args&... args) {
  const std::string msg = FormatText(fmt, {detail::ArgText(args)...});
  FailIf<E>(condition, msg);
}

template <class E = EAssertionFailed, class... Args>
void CheckFmt(bool condition, std::string_view fmt, const Args&... args) {
  const std::string msg = FormatText(fmt, {detail::ArgText(args)...});
  Check<E>(condition, msg);
}

// Integer choice, minimum and maximum.
constexpr int IfThenInt(bool flag, int a, int b) { return flag ? a : b; }
constexpr int MinInt2(int a, int b) { return a < b ? a : b; }
constexpr int MaxInt2(int a, int b) { return b < a ? a : b; }

// Folds values from the left with fn, starting from the first element.
// An empty array has nothing to start from and raises EListError.
int ReduceInts(const std::function<int(int, int)>& fn, std::span<const int> values);
int MinOfInts(std::span<const int> values);
inline int MinOfInts(std::initializer_list<int> values) {
  return MinOfInts(std::span<const int>(values.begin(), values.size()));
}

constexpr bool InRangeInt(int v, int lo, int hi) { return lo <= v && v <= hi; }

// True when the real, truncated toward zero, lies in the integer type's range
// (NaN and infinities never do). Every real-to-integer conversion asks first.
bool FitsInt32(long double x);
bool FitsInt64(long double x);

// x rounded to the nearest 64-bit integer, ties to the even neighbour.
// Raises ERangeError when the rounded value lies outside the 64-bit range.
std::int64_t RoundToInt64(long double x);

// x rounded to the nearest 32-bit integer, ties to even; ERangeError outside.
std::int32_t RoundToInt32(long double x);

// The fractional part x - trunc(x), with the sign of x.
long double FracOf(long double x);

// An owning (by default) list of objects. Owning lists delete the objects
// they remove, replace or hold at destruction. Index errors raise EListError.
template <class T>
class TObjectList {
 public:
  bool OwnsObjects = true;

  TObjectList() = default;
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;
  ~TObjectList() { Clear(); }

  int Count() const { return static_cast<int>(list_.size()); }

  int Add(T* obj) {
    list_.push_back(obj);
    return Count() - 1;
  }

  void Clear() {
    if (OwnsObjects) {
      for (auto it = list_.rbegin(); it != list_.rend(); ++it) delete *it;
    }
    list_.clear();
  }

  void Delete(int i) {
    CheckIndex(i, Count() - 1);
    T* obj = list_[static_cast<std::size_t>(i)];
    list_.erase(list_.begin() + i);
    if (OwnsObjects) delete obj;
  }

  T* GetItem(int i) const {
    CheckIndex(i, Count() - 1);
    return list_[static_cast<std::size_t>(i)];
  }

  void SetItem(int i, T* obj) {
    CheckIndex(i, Count() - 1);
    T*& slot = list_[static_cast<std::size_t>(i)];
    if (OwnsObjects && slot != obj) delete slot;
    slot = obj;
  }

  int IndexOf(const T* obj) const {
    for (std::size_t i = 0; i < list_.size(); ++i)
      if (list_[i] == obj) return static_cast<int>(i);
    return -1;
  }

  void Insert(int i, T* obj) {
    CheckIndex(i, Count());
    list_.insert(list_.begin() + i, obj);
  }

  T* operator[](int i) const { return GetItem(i); }

 private:
  static void CheckIndex(int i, int last) {
    CheckFmt<EListError>(InRangeInt(i, 0, last), "List index out of bounds (%d)", i);
  }
  std::vector<T*> list_;
};

}  // namespace korba
