/*
 * Looks up the current record's tape among the loans and, if it is out, writes one centred line.
 */
#include "operations/loan_notice.h"

#include <string>

#include "services/display_format.h"
#include "services/loans.h"
#include "services/runtime.h"

namespace reelix {

void show_loan_line(Runtime& rt) {
  const std::optional<Loan> loan = tape_on_loan(rt, rt.work.read_field("TAPE_ID"));
  if (!loan) return;
  const std::string line = "On loan to " + loan->borrower + " since " + mdy(loan->lent);
  const Palette& p = rt.pub.colours;
  const int row = rt.screen.row();
  const int col = rt.screen.col();
  // For borrower ANNA the line has 11 + 4 + 7 + 8 = 30 characters, so it starts at column (80 -
  // 30) / 2 = 25.
  const int centred = (80 - static_cast<int>(line.size())) / 2;
  rt.screen.say_in(20, centred, line, ColourPair{p.WHITE, p.BLUE}.attribute());
  rt.screen.move_to(row, col);
}

}  // namespace reelix
