/*
 * Looks a text up in one of two maps and calls the function registered for it; the Scope overloads
 * expand the text first, so it is the expanded form that must be registered.
 */
#include "services/expressions.h"

#include "services/substitute.h"
#include "storage/fault.h"

namespace reelix {

bool Expressions::logical(Runtime& rt, std::string_view text) const {
  auto it = logical_.find(text);
  if (it == logical_.end())
    throw RuntimeFault(FaultKind::expression, "expression error", std::string(text));
  return it->second(rt);
}

std::string Expressions::text(Runtime& rt, std::string_view text) const {
  auto it = text_.find(text);
  if (it == text_.end())
    throw RuntimeFault(FaultKind::expression, "expression error", std::string(text));
  return it->second(rt);
}

bool Expressions::logical(Runtime& rt, std::string_view text, const Scope& scope) const {
  return logical(rt, expand(text, scope));
}

std::string Expressions::text(Runtime& rt, std::string_view text, const Scope& scope) const {
  return this->text(rt, expand(text, scope));
}

Expressions::Logical Expressions::prepare_logical(std::string_view text, const Scope& scope) const {
  const std::string expanded = expand(text, scope);
  auto it = logical_.find(expanded);
  if (it == logical_.end()) throw RuntimeFault(FaultKind::expression, "expression error", expanded);
  // Returned as a copy, so the caller can go on using it after forget() drops the text, provided
  // any state the function refers to is still alive.
  return it->second;
}

void Expressions::forget(std::string_view text) {
  // A text may be defined in both maps, so both are searched; one found in neither is passed over.
  if (auto it = logical_.find(text); it != logical_.end()) logical_.erase(it);
  if (auto it = text_.find(text); it != text_.end()) text_.erase(it);
}

}  // namespace reelix
