#include "storage/index/key_expressions.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "storage/catalogue_schema.h"
#include "storage/fault.h"
#include "storage/table/table.h"
#include "storage/text.h"

namespace reelix {

namespace {

void title_key(const std::string_view* v, std::string& out) {
  append_upper(out, v[0]);
}

void tape_key(const std::string_view* v, std::string& out) {
  out += str(val(v[0]), 10);
  out += str(val(v[1]), 5);
}

void type_key(const std::string_view* v, std::string& out) {
  append_upper(out, v[0]);
  append_upper(out, v[1]);
}

void year_key(const std::string_view* v, std::string& out) {
  out += v[0];
  append_upper(out, v[1]);
}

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
  // The tape key is two numbers written 10 and 5 wide, whatever the fields' widths.
  static const std::vector<KeyExpression> keys = {
      {"uppe(title)", size(FieldId::TITLE), {name(FieldId::TITLE)}, title_key},
      {"str(val(tape_id),10)+str(val(start_no),5)",
       15,
       {name(FieldId::TAPE_ID), name(FieldId::START_NO)},
       tape_key},
      {"upper(type)+upper(title)",
       size(FieldId::TYPE) + size(FieldId::TITLE),
       {name(FieldId::TYPE), name(FieldId::TITLE)},
       type_key},
      {"year+upper(title)",
       size(FieldId::YEAR) + size(FieldId::TITLE),
       {name(FieldId::YEAR), name(FieldId::TITLE)},
       year_key},
  };
  return keys;
}

const KeyExpression& key_expression(std::string_view text) {
  const auto& keys = catalogue_keys();
  const auto it = std::find_if(keys.begin(), keys.end(),
                               [text](const KeyExpression& k) { return same_text(k.text, text); });
  if (it != keys.end()) return *it;
  throw RuntimeFault(FaultKind::expression, "expression error", "INDEX ON", std::string(text));
}

BoundKey::BoundKey(const KeyExpression& expr, const Table& table) : expr_(&expr) {
  if (expr.fields.size() > kMostFields)
    throw RuntimeFault(FaultKind::expression, "expression error", "INDEX ON",
                       std::string(expr.text));
  for (std::string_view name : expr.fields) {
    std::optional<std::size_t> at = table.field_index(name);
    if (!at) throw RuntimeFault(FaultKind::undefined, "undefined identifier", "_1", upper(name));
    const Field& f = table.field(*at);
    spans_.push_back({f.offset, f.width});
  }
}

void BoundKey::key_into(std::string_view record, std::string& out) const {
  std::array<std::string_view, kMostFields> values;
  for (std::size_t i = 0; i < spans_.size(); ++i)
    values[i] = record.substr(spans_[i].offset, spans_[i].width);
  out.clear();
  expr_->compute(values.data(), out);
  out.resize(expr_->length, ' ');
}

std::string BoundKey::operator()(std::string_view record) const {
  std::string key;
  key_into(record, key);
  return key;
}

}  // namespace reelix
