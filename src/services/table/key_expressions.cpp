/*
 * Computes index keys from table records, using a fixed list of expressions instead of a general
 * evaluator. An expression is found by its text, a BoundKey resolves its fields against one table
 * once, and each call then cuts those fields out of a record and runs the expression's function on
 * them. A BoundKey keeps only a pointer to its expression, which must outlive it; the entries of
 * the static list do.
 */
#include "services/table/key_expressions.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "services/fault.h"
#include "services/table/table.h"

namespace reelix {

namespace {

// ASCII only: dBASE upper-cases a to z and leaves the code page's other letters alone.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The number at the start of a text: leading blanks skipped, an optional sign, digits
// and a fraction; no number gives 0.
double val(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  // One sign at most is taken, so "+-5" stops at the minus and gives 0.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  double n = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) != 0)
    n = n * 10 + (s[i++] - '0');
  if (i < s.size() && s[i] == '.') {
    // For "12.5", n is 12 here and the 5 adds 5 * 0.1.
    double scale = 0.1;
    for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) != 0; ++i) {
      n += (s[i] - '0') * scale;
      scale /= 10;
    }
  }
  return negative ? -n : n;
}

// A whole number right-aligned in w characters, rounded half away from zero; a
// number that does not fit gives w asterisks.
std::string str(double n, std::size_t w) {
  double r = std::round(n);
  // Converting infinity, NaN or a value too large for long long is undefined, so those stop here.
  if (!std::isfinite(r) || std::fabs(r) >= 1e18) return std::string(w, '*');
  long long whole = static_cast<long long>(r);
  std::string digits = std::to_string(whole);
  // The minus sign counts towards the width: -42 in two characters gives "**".
  if (digits.size() > w) return std::string(w, '*');
  return std::string(w - digits.size(), ' ') + digits;
}

std::string title_key(const std::vector<std::string_view>& v) {
  return upper(v[0]);
}

// Right alignment makes byte order follow number order for numbers from zero up: 9 sorts before 12
// because a blank is below "1".
std::string tape_key(const std::vector<std::string_view>& v) {
  return str(val(v[0]), 10) + str(val(v[1]), 5);
}

std::string type_key(const std::vector<std::string_view>& v) {
  return upper(v[0]) + upper(v[1]);
}

std::string year_key(const std::vector<std::string_view>& v) {
  return std::string(v[0]) + upper(v[1]);
}

// Only case is ignored: an extra blank in an expression makes it a different text.
bool same_text(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const std::vector<KeyExpression>& catalogue_keys() {
  // The functions pick their values by position, so the order of the field names must match what
  // they index.
  static const std::vector<KeyExpression> keys = {
      {"uppe(title)", 30, {"title"}, title_key},
      {"str(val(tape_id),10)+str(val(start_no),5)", 15, {"tape_id", "start_no"}, tape_key},
      {"upper(type)+upper(title)", 40, {"type", "title"}, type_key},
      {"year+upper(title)", 34, {"year", "title"}, year_key},
  };
  return keys;
}

const KeyExpression& key_expression(std::string_view text) {
  for (const KeyExpression& k : catalogue_keys())
    if (same_text(k.text, text)) return k;
  throw RuntimeFault(FaultKind::expression, "expression error", "INDEX ON", std::string(text));
}

BoundKey::BoundKey(const KeyExpression& expr, const Table& table) : expr_(&expr) {
  for (std::string_view name : expr.fields) {
    std::optional<std::size_t> at = table.field_index(name);
    if (!at) throw RuntimeFault(FaultKind::undefined, "undefined identifier", "_1", upper(name));
    const Field& f = table.field(*at);
    // Spans are kept in the order of the expression's fields, which is the order the function
    // expects.
    spans_.push_back({f.offset, f.width});
  }
}

std::string BoundKey::operator()(std::string_view record) const {
  std::vector<std::string_view> values;
  values.reserve(spans_.size());
  for (const Span& s : spans_) values.push_back(record.substr(s.offset, s.width));
  std::string key = expr_->compute(values);
  // Gives keys of one length whatever the field widths: a 25-byte title key gains five blanks to
  // reach 30, and a longer one is cut.
  key.resize(expr_->length, ' ');
  return key;
}

}  // namespace reelix
