// Forms: inputs placed on the screen and then read. Each input is bound to a memory
// variable or a field of the current record, has a picture ("X" any, "9" digit, "!"
// upper case) and an optional check run when the user tries to leave it.
// A read edits the pending inputs in order, runs hot keys, then drops them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace reelix {

struct Runtime;
class EditBuffer;

// An input's check: called with the read's Runtime once the value is stored, it reads
// the variable or field it guards; false keeps the cursor in the input. Empty: none.
using InputCheck = std::function<bool(Runtime&)>;

// Where an input goes, as the program's numbers give it: each is cut to a whole cell.
// A cell the code holds as whole numbers is taken as it is.
struct FormAt {
  constexpr FormAt(double r, double c) : row(r), col(c) {}
  constexpr FormAt(int r, int c) : row(r), col(c) {}
  double row;
  double col;
};

struct FormInput {
  int row = 0;
  int col = 0;
  std::string name;     // the variable or field name, upper case
  std::string picture;  // "" : as wide as the value, any character
  InputCheck check;
  std::function<std::string()> load;
  std::function<void(const std::string&)> store;
  int width = -1;  // set by place(): the picture's length, or the value's without one
};

class Forms {
 public:
  // Bound to a memory variable, which must outlive the read.
  void get(Runtime& rt, FormAt at, std::string& variable, const std::string& name,
           std::string picture = {}, InputCheck check = {});
  // The same, one column after the end of the text just written (at the cursor).
  void get_after(Runtime& rt, std::string& variable, const std::string& name,
                 std::string picture = {}, InputCheck check = {});
  // Bound to a field of the work area's current record, read when the input is placed
  // and entered, written when it is left changed. No open table: "database required".
  void get_field(Runtime& rt, FormAt at, const std::string& field, std::string picture = {},
                 InputCheck check = {});
  void get_field_after(Runtime& rt, const std::string& field, std::string picture = {},
                       InputCheck check = {});
  void place(Runtime& rt, FormInput input);  // shows it at once in the enhanced colour

  // Edits the pending inputs in order and drops them; nothing pending reads nothing.
  void read(Runtime& rt);
  void clear() { pending_.clear(); }  // drop pending inputs without reading them
  bool empty() const { return pending_.empty(); }
  // The active input's variable name, upper case; "" outside a read.
  const std::string& active_variable() const { return active_; }
  // For hot-key procedures: the active input's variable, which holds what has been
  // typed so far, and an assignment to it that the input shows when editing goes on.
  // Outside a read there is no active input: a fault.
  std::string active_value() const;
  void assign_active(const std::string& value);

  // Insert (true) or overwrite; Ins and Ctrl+V switch it, and it carries over from
  // one read to the next.
  bool insert_mode() const { return insert_; }

 private:
  enum class Move { next, previous, first, end, abandon };
  Move edit(Runtime& rt, FormInput& input, bool first, bool last);
  bool run_hot_key(Runtime& rt, int key, FormInput& input, EditBuffer& buffer);
  bool leave(Runtime& rt, FormInput& input, EditBuffer& buffer);
  void show(Runtime& rt, const FormInput& input, const EditBuffer& buffer) const;
  void show_insert_mode(Runtime& rt) const;
  void ring(Runtime& rt) const;

  std::vector<FormInput> pending_;
  std::string active_;
  FormInput* active_input_ = nullptr;
  bool insert_ = false;
};

}  // namespace reelix
