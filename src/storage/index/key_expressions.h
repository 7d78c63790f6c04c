// The catalogue's four index key expressions, mapped from their stored texts to fixed
// functions of a record. An unknown text is RuntimeFault(expression, "expression
// error"); no text is ever evaluated. The index holds each key in its stored form:
// the expression's value with every text part as a collation key (collation.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace reelix {

class Table;

struct KeyPart {
  std::size_t width;
  // Upper case in the value, a collation key in the index; otherwise the bytes as
  // they are in both.
  bool text;
};

struct KeyExpression {
  std::string_view text;                 // as the catalogue writes it, e.g. "uppe(title)"
  std::size_t length;                    // of the expression's value, e.g. 30 upper-case characters
  std::vector<std::string_view> fields;  // the fields it reads, in the order given to compute
  // Appends the text the key is made of from the field values (one per field above),
  // before any case is folded; nullptr: each field is its part, fitted to its width.
  void (*compute)(const std::string_view* values, std::string& out);
  std::vector<KeyPart> parts;  // from the first character on; widths sum to length

  std::size_t key_length() const;  // of the stored form: the index's key length
  // Appends the stored form of `value`. A value shorter than `length` gives the
  // bytes that compare as its prefix: the parts it covers whole, then of a part it
  // covers in part its base letters only, so "ECL" meets "Eclair" and "Éclair" alike.
  void append_key(std::string_view value, std::string& out) const;
  // Calls each(part, piece) for the parts `chars` reaches, the last perhaps in part.
  template <typename Each>
  void split(std::string_view chars, Each&& each) const {
    for (const KeyPart& part : parts) {
      if (chars.empty()) return;
      const std::string_view piece = chars.substr(0, part.width);
      chars.remove_prefix(piece.size());
      each(part, piece);
    }
  }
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
  // The stored key of a whole record (deletion byte first), exactly length() bytes.
  std::string operator()(std::string_view record) const;
  // The same key into `out`, whose memory a scan of many records reuses.
  void key_into(std::string_view record, std::string& out) const;
  // The expression's value for a record, cut or blank-padded to its length.
  std::string value(std::string_view record) const;
  // What a seek for `value` (a whole value or its first characters) compares with
  // the stored keys over its own length.
  std::string seek_key(std::string_view value) const;
  std::size_t length() const { return key_length_; }
  std::string_view text() const { return expr_->text; }

 private:
  struct Span {
    std::size_t offset;
    std::size_t width;
  };
  static constexpr std::size_t kMostFields = 4;
  // Field i as its part holds it, cut or blank-padded (into `scratch` if need be).
  std::string_view piece(std::string_view record, std::size_t i, std::string& scratch) const;
  // The text of the key's parts as the record holds it, exactly the value's length.
  void text_into(std::string_view record, std::string& out) const;
  const KeyExpression* expr_;
  std::size_t key_length_;   // expr_->key_length(), asked for every key
  std::vector<Span> spans_;  // where each field the expression reads lies in a record
};

}  // namespace reelix
