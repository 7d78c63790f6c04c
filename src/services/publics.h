// Publics: the program's public variables, alive for the whole run and visible to
// every procedure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/colour_values.h"

namespace reelix {

// The eighteen colour variables: colour codes, and BLINK and HINT the two flags that
// are or-ed onto one (p.WHITE | p.BLINK).
struct Palette {
  ColourCode RED, LRED, GREEN, LGREEN, BLUE, LBLUE, PURPLE, LPURPLE, BROWN, YELLOW, CYAN, LCYAN,
      BLACK, WHITE, GREY, GRAY, BLINK, HINT;
};

struct Publics {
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
};

}  // namespace reelix
