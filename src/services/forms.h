// Forms: inputs placed on the screen and then read. Each input is bound to a memory
// variable or a field of the current record, has a picture ("X" any, "9" digit, "!"
// upper case) and an optional check text evaluated when the user tries to leave it.
// A read edits the pending inputs in order, runs hot keys, then drops them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace reelix {

struct Runtime;

struct FormInput {
  int row = 0;
  int col = 0;
  std::string name;     // the variable or field name, upper case
  std::string picture;  // "" : as wide as the value, any character
  std::string check;    // "" : no check
  std::function<std::string()> load;
  std::function<void(const std::string&)> store;
};

class Forms {
 public:
  // Bound to a memory variable, which must outlive the read.
  void get(Runtime& rt, double row, double col, std::string& variable, std::string name,
           std::string picture = {}, std::string check = {});
  // Bound to a field of the work area's current record.
  void get_field(Runtime& rt, double row, double col, const std::string& field,
                 std::string picture = {}, std::string check = {});
  void place(Runtime& rt, FormInput input);  // shows it at once in the enhanced colour

  void read(Runtime& rt);
  void clear() { pending_.clear(); }  // drop pending inputs without reading them
  bool empty() const { return pending_.empty(); }
  // The active input's variable name, upper case; "" outside a read.
  const std::string& active_variable() const { return active_; }

 private:
  std::vector<FormInput> pending_;
  std::string active_;
};

}  // namespace reelix
