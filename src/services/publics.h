// Publics: the program's public variables, alive for the whole run and visible to
// every procedure. Also the scope that "&name" references in texts are expanded
// against (only the character variables count there).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/colour.h"

namespace reelix {

// A set of named variables that "&name" expansion can read. Names arrive upper-cased.
class Scope {
 public:
  virtual ~Scope() = default;
  // The value of a character variable; nothing for an unknown name or another type.
  virtual std::optional<std::string> text_variable(std::string_view upper_name) const = 0;
};

// The eighteen colour variables: colour codes, and BLINK and HINT the two flags that
// are or-ed onto one (p.WHITE | p.BLINK).
struct Palette {
  ColourCode RED, LRED, GREEN, LGREEN, BLUE, LBLUE, PURPLE, LPURPLE, BROWN, YELLOW, CYAN, LCYAN,
      BLACK, WHITE, GREY, GRAY, BLINK, HINT;
};

struct Publics : Scope {
  bool COLAR = true;
  bool WHOOSH = true;
  bool FLICKER = false;
  bool IBM = true;
  std::string DRIVE = "C:";
  int DOS_ROW = 0;
  int DOS_COL = 0;
  Colour DOSCOLOR = Colour::standard_only({code::W, code::N});  // of the cell at 0, 0
  std::string VER = "v" REELIX_VERSION;
  bool HELPON = false;
  std::optional<int> OPTION;  // not set until the first menu returns
  int START_NUM = 1;
  std::string USR_DEF1 = "User Def 1";
  std::string USR_DEF2 = "User Def 2";
  bool MOUSE = false;
  int TABBED = 0;
  std::vector<std::string> HLPARRAY;
  Palette colours;

  std::optional<std::string> text_variable(std::string_view upper_name) const override;
};

// Locals of a procedure layered over another scope, for texts a procedure builds
// from its own variables.
class LocalScope : public Scope {
 public:
  LocalScope(const Scope& outer, std::vector<std::pair<std::string, std::string>> vars)
      : outer_(outer), vars_(std::move(vars)) {}
  std::optional<std::string> text_variable(std::string_view upper_name) const override;

 private:
  const Scope& outer_;
  std::vector<std::pair<std::string, std::string>> vars_;  // upper-case names
};

}  // namespace reelix
