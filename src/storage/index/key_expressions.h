// The catalogue's four index key expressions, mapped from their stored texts to fixed
// functions of a record. An unknown text is RuntimeFault(expression, "expression
// error"); no text is ever evaluated. A key is always exactly its key length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace reelix {

class Table;

struct KeyExpression {
  std::string_view text;  // as the catalogue writes it, e.g. "uppe(title)"
  std::size_t length;
  std::vector<std::string_view> fields;  // the fields it reads, in the order given to compute
  // Appends the key of the field values (one per field above) to `out`, uncut.
  void (*compute)(const std::string_view* values, std::string& out);
};

// Texts match without regard to case, as dBASE reads expressions.
const KeyExpression& key_expression(std::string_view text);
const std::vector<KeyExpression>& catalogue_keys();  // in the order D1X .. D4X

// A key expression bound to one table's field positions.
class BoundKey {
 public:
  // Throws RuntimeFault(undefined, "undefined identifier", "_1", name) when the table
  // lacks a field the expression reads.
  BoundKey(const KeyExpression& expr, const Table& table);
  // The key of a whole record (deletion byte first), cut or blank-padded to length().
  std::string operator()(std::string_view record) const;
  // The same key into `out`, whose memory a scan of many records reuses.
  void key_into(std::string_view record, std::string& out) const;
  std::size_t length() const { return expr_->length; }
  std::string_view text() const { return expr_->text; }

 private:
  struct Span {
    std::size_t offset;
    std::size_t width;
  };
  static constexpr std::size_t kMostFields = 4;
  const KeyExpression* expr_;
  std::vector<Span> spans_;  // where each field the expression reads lies in a record
};

}  // namespace reelix
