// Expression texts mapped to fixed functions. The program's check texts, search
// conditions and list rows are registered by the layers that own them; evaluating a
// text nobody registered is an expression fault. No user text is ever evaluated.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace reelix {

struct Runtime;
class Scope;

class Expressions {
 public:
  using Logical = std::function<bool(Runtime&)>;
  using Text = std::function<std::string(Runtime&)>;

  void define_logical(std::string text, Logical fn) { logical_[std::move(text)] = std::move(fn); }
  void define_text(std::string text, Text fn) { text_[std::move(text)] = std::move(fn); }

  // Throws RuntimeFault(expression, "expression error") for an unknown text.
  bool logical(Runtime& rt, std::string_view text) const;
  std::string text(Runtime& rt, std::string_view text) const;
  // The same after "&name" references in the text are expanded against `scope`, as a
  // condition built from a procedure's variables ("srch_item$(uppe(&lookfor))") is.
  bool logical(Runtime& rt, std::string_view text, const Scope& scope) const;
  std::string text(Runtime& rt, std::string_view text, const Scope& scope) const;
  // The function of a text, found once after its "&name" references are expanded, so a
  // scan calls it for every record without expanding and looking up again. Throws as
  // logical() does for an unknown text.
  Logical prepare_logical(std::string_view text, const Scope& scope) const;
  // Drops a definition whose function holds state that ends with its owner.
  void forget(std::string_view text);

 private:
  std::map<std::string, Logical, std::less<>> logical_;
  std::map<std::string, Text, std::less<>> text_;
};

}  // namespace reelix
