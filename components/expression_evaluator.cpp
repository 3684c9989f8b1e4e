#include "expression_evaluator.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <system_error>
#include <vector>

namespace korba {

namespace {

// Reasons shown after "Entry could not be evaluated:".
constexpr std::string_view kBlank = "entry cannot be blank";
constexpr std::string_view kParentheses = "() (parentheses) do not match";
constexpr std::string_view kInvalidExpression = "invalid expression";
constexpr std::string_view kInvalidCharacters = "invalid character(s) in expression";
constexpr std::string_view kInvalidHex = "invalid use of $ (hex function)";
constexpr std::string_view kFactorialFraction = "! (factoral) applicable to integers only";
constexpr std::string_view kDivisionByZero = "division by zero";
constexpr std::string_view kOutOfDomain = "argument out of the function's range";
constexpr std::string_view kOutOfRange = "number out of range";

// A binary minus is marked by this character while the text is cut into
// operands, so that it is not taken for the sign of a number. Entries are
// plain ASCII, so the mark can never come from the user.
constexpr char kBinaryMinus = '\x9B';
constexpr std::string_view kOperators = "^*/%&+|=\x9B";

// Function names in the order they are tried: a longer name comes before
// every name it begins with.
constexpr std::array<std::string_view, 25> kFunctionNames = {
    "arctanh", "arctan", "cotan", "tanh",  "tan",   "arccosh", "arccos",
    "cosh",    "cosec",  "cos",   "sec",   "arcsinh", "arcsin", "sinh",
    "sin",     "csc",    "abs",   "frac",  "int",   "ln",      "round",
    "ceil",    "floor",  "log",   "sqrt"};

[[noreturn]] void Fail(std::string_view reason) { throw EAssignError(reason); }

bool IsOperator(char c) { return kOperators.find(c) != std::string_view::npos; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

// True when the text ends with a function name (any case).
bool EndsWithFunctionName(std::string_view text) {
  const std::string lower = LowerCase(text);
  for (std::string_view name : kFunctionNames)
    if (lower.size() >= name.size() && lower.compare(lower.size() - name.size(), name.size(), name) == 0)
      return true;
  return false;
}

// A result that is not a finite number is refused: NaN comes from an
// argument outside a function's domain, infinity from an overflow.
long double Finite(long double v) {
  if (std::isnan(v)) Fail(kOutOfDomain);
  if (std::isinf(v)) Fail(kOutOfRange);
  return v;
}

long double Reciprocal(long double v) {
  if (v == 0) Fail(kDivisionByZero);
  return Finite(1 / v);
}

enum class ReadStatus { ok, invalid, outOfRange };

// Checks the strict decimal pattern, then converts with from_chars, which
// rounds correctly and ignores the user's locale.
ReadStatus ReadDecimal(std::string_view text, long double& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t numberStart = i;
  std::size_t mantissaDigits = 0;
  while (i < n && IsDigit(text[i])) ++i, ++mantissaDigits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return ReadStatus::invalid;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < n && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return ReadStatus::invalid;
  }
  if (i != n) return ReadStatus::invalid;

  // from_chars takes no leading "+", so the sign is handled here.
  long double v = 0;
  const char* first = text.data() + numberStart;
  const char* last = text.data() + n;
  const auto r = std::from_chars(first, last, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) return ReadStatus::outOfRange;
  if (r.ec != std::errc() || r.ptr != last) return ReadStatus::invalid;
  value = negative ? -v : v;
  return ReadStatus::ok;
}

long double ReadNumberOrFail(std::string_view text) {
  long double v = 0;
  switch (ReadDecimal(text, v)) {
    case ReadStatus::ok:
      return v;
    case ReadStatus::outOfRange:
      Fail(kOutOfRange);
    case ReadStatus::invalid:
      break;
  }
  Fail(kInvalidCharacters);
}

// "$" followed by the hexadecimal digits of a non-negative 32-bit integer.
long double ReadHexadecimal(std::string_view text) {
  const std::string_view digits = text.substr(1);
  std::uint64_t v = 0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
  if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || v > 0x7FFFFFFFu)
    Fail(kInvalidHex);
  return static_cast<long double>(v);
}

long double ApplyFunction(std::string_view name, long double x) {
  if (name == "arctanh") {
    if (!(std::fabs(x) < 1)) Fail(kOutOfDomain);
    return Finite(std::atanh(x));
  }
  if (name == "arctan") return Finite(std::atan(x));
  if (name == "cotan") return Reciprocal(std::tan(x));
  if (name == "tanh") return Finite(std::tanh(x));
  if (name == "tan") return Finite(std::tan(x));
  if (name == "arccosh") {
    if (!(x >= 1)) Fail(kOutOfDomain);
    return Finite(std::acosh(x));
  }
  if (name == "arccos") {
    if (!(std::fabs(x) <= 1)) Fail(kOutOfDomain);
    return Finite(std::acos(x));
  }
  if (name == "cosh") return Finite(std::cosh(x));
  if (name == "cosec" || name == "csc") return Reciprocal(std::sin(x));
  if (name == "cos") return Finite(std::cos(x));
  if (name == "sec") return Reciprocal(std::cos(x));
  if (name == "arcsinh") return Finite(std::asinh(x));
  if (name == "arcsin") {
    if (!(std::fabs(x) <= 1)) Fail(kOutOfDomain);
    return Finite(std::asin(x));
  }
  if (name == "sinh") return Finite(std::sinh(x));
  if (name == "sin") return Finite(std::sin(x));
  if (name == "abs") return std::fabs(x);
  if (name == "frac") return FracOf(x);
  if (name == "int") return std::trunc(x);
  if (name == "ln" || name == "log") {
    if (!(x > 0)) Fail(kOutOfDomain);
    return Finite(name == "ln" ? std::log(x) : std::log10(x));
  }
  if (name == "round") return std::nearbyint(x);  // ties to even
  if (name == "ceil") return std::ceil(x);
  if (name == "floor") return std::floor(x);
  if (name == "sqrt") {
    if (!(x >= 0)) Fail(kOutOfDomain);
    return std::sqrt(x);
  }
  Fail(kInvalidCharacters);
}

// Power: an integral exponent serves any base, a non-integral one needs a
// base that is not negative; 0 to a negative power is a division by zero.
long double Power(long double base, long double exponent) {
  const bool integral = std::trunc(exponent) == exponent;
  if (base < 0 && !integral) Fail(kOutOfDomain);
  if (base == 0 && exponent < 0) Fail(kDivisionByZero);
  return Finite(std::pow(base, exponent));
}

// Integer remainder of the operands truncated toward zero to 64-bit integers;
// the sign is that of the dividend.
std::string Remainder(long double left, long double right) {
  if (!FitsInt64(left) || !FitsInt64(right)) Fail(kOutOfRange);
  const auto a = static_cast<std::int64_t>(std::trunc(left));
  const auto b = static_cast<std::int64_t>(std::trunc(right));
  if (b == 0) Fail(kDivisionByZero);
  const std::int64_t r = (b == -1) ? 0 : a % b;  // INT64_MIN % -1 would trap
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, r);
  return std::string(buf, res.ptr);
}

std::string Format18(long double v) { return FormatGeneral(v, kEntryDigits); }

// Result text of one binary operator.
std::string Apply(char op, std::string_view leftText, std::string_view rightText) {
  const long double a = EvaluateTerm(leftText);
  const long double b = EvaluateTerm(rightText);
  switch (op) {
    case '^':
      return Format18(Power(a, b));
    case '*':
      return Format18(Finite(a * b));
    case '/':
      if (b == 0) Fail(kDivisionByZero);
      return Format18(Finite(a / b));
    case '%':
      return Remainder(a, b);
    case '&':
      return (a != 0 && b != 0) ? "1" : "0";
    case '+':
      return Format18(Finite(a + b));
    case kBinaryMinus:
      return Format18(Finite(a - b));
    case '|':
      return (a != 0 || b != 0) ? "1" : "0";
    case '=':
      return a == b ? "1" : "0";
    default:
      Fail(kInvalidExpression);
  }
}

// A number or ")" directly against "(" (and ")" directly against a number or
// a name) would be merged into one number once the parentheses are replaced
// by their value: 2(3+1) would read 24. Such entries are refused. A function
// name or "$" before "(" stays valid: sin(0.5) becomes sin0.5. Only a matched
// pair is checked, when it is replaced, so that a ")" without its "(" keeps
// the parentheses reason.
void RefuseMergedNeighbours(std::string_view text, std::size_t open, std::size_t close) {
  if (open > 0) {
    const char before = text[open - 1];
    const bool fits = IsOperator(before) || before == '-' || before == '(' || before == '$' ||
                      (IsLetter(before) && EndsWithFunctionName(text.substr(0, open)));
    if (!fits) Fail(kInvalidExpression);
  }
  if (close + 1 < text.size()) {
    const char after = text[close + 1];
    const bool fits = IsOperator(after) || after == '-' || after == ')' || after == '!';
    if (!fits) Fail(kInvalidExpression);
  }
}

// A "-" is a sign when nothing stands before it, when a function name, "!"
// or "$" makes up the whole text before it (or ends it right after an
// operator: 2*sin-0.5), or when an operator, an exponent letter, a binary
// minus or another sign stands right before it. Every other "-" subtracts.
bool IsUnaryMinus(std::string_view text, std::size_t i) {
  if (i == 0) return true;
  const std::string_view before = text.substr(0, i);
  if (IsFunctionName(before)) return true;
  const char prev = text[i - 1];
  if (std::string_view("%&*+/=^|~Ee").find(prev) != std::string_view::npos) return true;
  if (prev == kBinaryMinus || prev == '-') return true;
  if (IsLetter(prev)) {
    const std::string lower = LowerCase(before);
    for (std::string_view name : kFunctionNames) {
      if (lower.size() > name.size() &&
          lower.compare(lower.size() - name.size(), name.size(), name) == 0 &&
          IsOperator(lower[lower.size() - name.size() - 1]))
        return true;
    }
  }
  return false;
}

// Value of a text that holds no parentheses any more.
long double EvaluateFlat(std::string text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '-' && !IsUnaryMinus(text, i)) text[i] = kBinaryMinus;

  // Each operator ends the operand before it (which may be empty); the rest
  // after the last operator is an operand when it is not empty.
  std::vector<std::string> operands;
  std::vector<char> operators;
  std::string current;
  for (char c : text) {
    if (IsOperator(c)) {
      operands.push_back(current);
      operators.push_back(c);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) operands.push_back(current);
  if (operands.size() != operators.size() + 1) Fail(kInvalidExpression);

  // Four precedence passes; within a pass equal operators group from the left.
  constexpr std::array<std::string_view, 4> kPasses = {"^", "*/%&", "+\x9B|", "="};
  for (std::string_view pass : kPasses) {
    std::size_t k = 0;
    while (k < operators.size()) {
      if (pass.find(operators[k]) == std::string_view::npos) {
        ++k;
        continue;
      }
      operands[k] = Apply(operators[k], operands[k], operands[k + 1]);
      operands.erase(operands.begin() + static_cast<std::ptrdiff_t>(k) + 1);
      operators.erase(operators.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
  return EvaluateTerm(operands.front());
}

std::string RemoveDoubleSigns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace

EAssignError::EAssignError(std::string_view reason)
    : Exception("Entry could not be evaluated:\r" + std::string(reason)), reason_(reason) {}

std::string FormatGeneral(long double value, int significantDigits) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  const int n = significantDigits < 1 ? 1 : (significantDigits > 18 ? 18 : significantDigits);

  // d.ddddde±x, rounded to n significant digits.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, n - 1);
  const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t ePos = sci.find('e');
  const bool negative = sci.front() == '-';
  std::string digits;
  for (char c : sci.substr(0, ePos))
    if (IsDigit(c)) digits += c;
  int exponent = 0;
  {
    std::string_view e = sci.substr(ePos + 1);
    if (!e.empty() && e.front() == '+') e.remove_prefix(1);
    std::from_chars(e.data(), e.data() + e.size(), exponent);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  const bool fixed = exponent + 1 <= n && exponent >= -5;
  if (fixed) {
    if (exponent >= 0) {
      const auto intDigits = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
      } else {
        out += digits.substr(0, intDigits);
        out += '.';
        out += digits.substr(intDigits);
      }
    } else {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    }
  } else {
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'E';
    char ebuf[16];
    const auto er = std::to_chars(ebuf, ebuf + sizeof ebuf, exponent);
    out.append(ebuf, er.ptr);
  }
  return out;
}

std::string FormatShownNumber(long double value) { return FormatGeneral(value, kShownDigits); }

bool TextToFloat(std::string_view text, long double& value) {
  return ReadDecimal(text, value) == ReadStatus::ok;
}

bool IsFunctionName(std::string_view text) {
  const std::string lower = LowerCase(text);
  if (lower == "!" || lower == "$") return true;
  for (std::string_view name : kFunctionNames)
    if (lower == name) return true;
  return false;
}

long double Factorial(long double x) {
  if (!std::isfinite(x) || std::trunc(x) != x) Fail(kFactorialFraction);
  const long double a = std::fabs(x);
  long double product = 1;
  // Stops as soon as the product leaves the range of long double, so that a
  // large argument cannot keep the user waiting.
  for (long double k = a; k > 1; k -= 1) {
    product *= k;
    if (std::isinf(product)) Fail(kOutOfRange);
  }
  return x < 0 ? -product : product;
}

long double EvaluateTerm(std::string_view operand) {
  // Peels function prefixes and "!" suffixes off the operand, evaluates the
  // core, then applies them from the innermost outwards. This is the same as
  // applying each function to the value of the rest of the operand.
  std::string text = LowerCase(RemoveDoubleSigns(operand));
  std::vector<std::string_view> pending;  // function names, "!" for factorial
  long double value = 0;
  for (;;) {
    if (text == "pi" || text == "-pi") {
      value = text[0] == '-' ? -std::numbers::pi_v<long double> : std::numbers::pi_v<long double>;
      break;
    }
    if (text == "e" || text == "-e") {
      value = text[0] == '-' ? -std::numbers::e_v<long double> : std::numbers::e_v<long double>;
      break;
    }
    std::string_view function;
    for (std::string_view name : kFunctionNames) {
      if (text.compare(0, name.size(), name) == 0) {
        function = name;
        break;
      }
    }
    if (!function.empty()) {
      pending.push_back(function);
      text.erase(0, function.size());
      continue;
    }
    if (!text.empty() && text.back() == '!') {
      pending.push_back("!");
      text.pop_back();
      continue;
    }
    if (!text.empty() && text.front() == '$') {
      value = ReadHexadecimal(text);
      break;
    }
    value = ReadNumberOrFail(text);
    break;
  }
  for (auto it = pending.rbegin(); it != pending.rend(); ++it)
    value = (*it == "!") ? Factorial(value) : ApplyFunction(*it, value);
  return value;
}

long double EvaluateExpression(std::string_view text) {
  if (text.empty()) Fail(kBlank);
  std::string work;
  work.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    // Entries are ASCII; anything else is no part of a number or operator.
    if (static_cast<unsigned char>(c) >= 0x80) Fail(kInvalidCharacters);
    work += c;
  }

  // Innermost parentheses first: the first ")" and the last "(" before it.
  for (std::size_t close = work.find(')'); close != std::string::npos; close = work.find(')')) {
    const std::size_t open = work.rfind('(', close);
    if (open == std::string::npos) Fail(kParentheses);
    RefuseMergedNeighbours(work, open, close);
    const long double inner = EvaluateExpression(std::string_view(work).substr(open + 1, close - open - 1));
    work.replace(open, close - open + 1, Format18(inner));
  }
  return EvaluateFlat(std::move(work));
}

namespace {

// The analysis reads numbers in double precision, from the 10 significant
// digits the project file keeps: a value beyond the largest such number, or
// a tiny one that would not stay apart from 0, is out of its range.
constexpr long double kLargestEntry = kLargestFileNumber;
constexpr long double kSmallestEntry = 2.225073859e-308L;

}  // namespace

bool IsFileNumber(long double x) {
  const long double magnitude = std::fabs(x);
  if (magnitude == 0) return true;
  return magnitude >= std::numeric_limits<double>::denorm_min() && magnitude <= kLargestFileNumber;
}

long double EvaluateEntry(std::string_view text) {
  const long double value = EvaluateExpression(text);
  const long double magnitude = std::fabs(value);
  if (magnitude > kLargestEntry || (magnitude != 0 && magnitude < kSmallestEntry)) Fail(kOutOfRange);
  return value;
}

}  // namespace korba
