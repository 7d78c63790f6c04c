/*
 * Turns table records and search values into the bytes an index sorts by. A fixed list holds the
 * known expressions, and key_expression finds one by its text. BoundKey ties it to the field
 * offsets of a table, then cuts the fields out of a record, fits them to the widths of the
 * expression's parts and encodes the text parts by collation, leaving the others as they are. An
 * expression with a compute function builds its text first and is encoded from that.
 */
#include "storage/index/key_expressions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <numeric>

#include "storage/catalogue_schema.h"
#include "storage/fault.h"
#include "storage/index/collation.h"
#include "storage/table/table.h"
#include "storage/text.h"

namespace reelix {

namespace {

// Reads v[0] and v[1] unasked, so its expression must name two fields. The widths 10 and 5 make up
// the 15 declared for it below.
void tape_key(const std::string_view* v, std::string& out) {
  out += str(val(v[0]), 10);
  out += str(val(v[1]), 5);
}

// Ignores case but not spacing. The casts are needed because tolower is undefined for negative
// char values.
bool same_text(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const std::vector<KeyExpression>& catalogue_keys() {
  using catalogue::FieldId;
  using catalogue::name;
  using catalogue::size;
  // In each entry the widths of the parts add up to the length given. The list is static, so
  // references and pointers to its expressions stay good.
  const std::size_t title = size(FieldId::TITLE);
  const std::size_t type = size(FieldId::TYPE);
  const std::size_t year = size(FieldId::YEAR);
  // The tape key is two numbers written 10 and 5 wide, whatever the fields' widths.
  static const std::vector<KeyExpression> keys = {
      {"uppe(title)", title, {name(FieldId::TITLE)}, nullptr, {{title, true}}},
      {"str(val(tape_id),10)+str(val(start_no),5)",
       15,
       {name(FieldId::TAPE_ID), name(FieldId::START_NO)},
       tape_key,
       {{15, false}}},
      // Each text a key of its own: types that differ only in accents stay apart.
      {"upper(type)+upper(title)",
       type + title,
       {name(FieldId::TYPE), name(FieldId::TITLE)},
       nullptr,
       {{type, true}, {title, true}}},
      {"year+upper(title)",
       year + title,
       {name(FieldId::YEAR), name(FieldId::TITLE)},
       nullptr,
       {{year, false}, {title, true}}},
  };
  return keys;
}

std::size_t KeyExpression::key_length() const {
  return std::accumulate(parts.begin(), parts.end(), std::size_t{0},
                         [](std::size_t n, const KeyPart& part) {
                           // A text part takes the length of its collation key and not its width
                           // in characters, so the key's length can differ from the expression's.
                           return n + (part.text ? collation_length(part.width) : part.width);
                         });
}

void KeyExpression::append_key(std::string_view value, std::string& out) const {
  // The whole collation key is made only for a piece as wide as its part. A shorter one, as from a
  // partial value given to seek_key, goes in by append_base_letters alone.
  split(value, [&out](const KeyPart& part, std::string_view piece) {
    if (!part.text)
      out += piece;
    else if (piece.size() == part.width)
      append_collation_key(out, piece);
    else
      append_base_letters(out, piece);
  });
}

const KeyExpression& key_expression(std::string_view text) {
  const auto& keys = catalogue_keys();
  const auto it = std::find_if(keys.begin(), keys.end(),
                               [text](const KeyExpression& k) { return same_text(k.text, text); });
  if (it != keys.end()) return *it;
  throw RuntimeFault(FaultKind::expression, "expression error", "INDEX ON", std::string(text));
}

BoundKey::BoundKey(const KeyExpression& expr, const Table& table)
    : expr_(&expr), key_length_(expr.key_length()) {
  // text_into gathers values in an array of kMostFields, and without a compute function field i is
  // matched with part i, so the counts must agree.
  if (expr.fields.size() > kMostFields ||
      (expr.compute == nullptr && expr.parts.size() != expr.fields.size()))
    throw RuntimeFault(FaultKind::expression, "expression error", "INDEX ON",
                       std::string(expr.text));
  for (std::string_view name : expr.fields) {
    std::optional<std::size_t> at = table.field_index(name);
    if (!at) throw RuntimeFault(FaultKind::undefined, "undefined identifier", "_1", upper(name));
    const Field& f = table.field(*at);
    spans_.push_back({f.offset, f.width});
  }
}

// The view returned points into record or scratch, so it must be used before the next call with
// the same scratch. For a part 30 wide, a field of 25 gets five spaces and one of 35 loses its
// last five characters.
std::string_view BoundKey::piece(std::string_view record, std::size_t i,
                                 std::string& scratch) const {
  const std::string_view field = record.substr(spans_[i].offset, spans_[i].width);
  const std::size_t width = expr_->parts[i].width;
  if (field.size() == width) return field;
  // A field of another width than its part still starts where its part does.
  scratch = field.substr(0, width);
  scratch.resize(width, ' ');
  return scratch;
}

void BoundKey::text_into(std::string_view record, std::string& out) const {
  out.clear();
  if (expr_->compute != nullptr) {
    std::array<std::string_view, kMostFields> values;
    for (std::size_t i = 0; i < spans_.size(); ++i)
      values[i] = record.substr(spans_[i].offset, spans_[i].width);
    expr_->compute(values.data(), out);
  } else {
    std::string scratch;
    for (std::size_t i = 0; i < spans_.size(); ++i) out += piece(record, i, scratch);
  }
  // Pads or cuts to the declared length, whatever the compute function gave.
  out.resize(expr_->length, ' ');
}

void BoundKey::key_into(std::string_view record, std::string& out) const {
  out.clear();
  out.reserve(key_length_);
  if (expr_->compute == nullptr) {
    // Straight from the record, field by field: the keys of every record pass here.
    std::string scratch;
    for (std::size_t i = 0; i < spans_.size(); ++i) {
      if (expr_->parts[i].text)
        append_collation_key(out, piece(record, i, scratch));
      else
        out += piece(record, i, scratch);
    }
    return;
  }
  // The computed text serves as the key itself when no part is text; otherwise it is copied,
  // because out is both the source and the target of the encoding.
  text_into(record, out);
  if (std::none_of(expr_->parts.begin(), expr_->parts.end(),
                   [](const KeyPart& part) { return part.text; }))
    return;  // the text is the key
  const std::string chars = out;
  out.clear();
  expr_->append_key(chars, out);
}

std::string BoundKey::operator()(std::string_view record) const {
  std::string key;
  key_into(record, key);
  return key;
}

// Gives the readable form of the key: text parts in upper case, not collated.
std::string BoundKey::value(std::string_view record) const {
  std::string chars;
  text_into(record, chars);
  std::string out;
  expr_->split(chars, [&out](const KeyPart& part, std::string_view piece) {
    if (part.text)
      append_upper(out, piece);
    else
      out += piece;
  });
  return out;
}

std::string BoundKey::seek_key(std::string_view value) const {
  std::string out;
  out.reserve(key_length_);
  // A value that is too long is cut, but a short one is not padded, so append_key can tell a
  // partial value from a full one.
  expr_->append_key(value.substr(0, expr_->length), out);
  return out;
}

}  // namespace reelix
