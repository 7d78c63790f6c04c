// Printer: the printer as a positioned output device on the PrinterPort. Reaching a
// later row sends CR LF per row, an earlier column a CR, then blanks up to the column;
// a row before the current one ejects the page first. Eject is FF CR.
#pragma once

#include <string_view>

namespace reelix {

struct Runtime;

class Printer {
 public:
  void to_printer(bool on) { on_ = on; }
  bool to_printer() const { return on_; }

  // True when the port reports exactly not busy, selected, no error (status 0x90); a
  // machine without a port is never ready.
  bool ready(Runtime& rt) const;
  // Positioned printing; a printer that is not ready calls the not-ready hook (try
  // again while it says so) or raises the printer fault. Fractions are dropped.
  void say(Runtime& rt, double row, double col, std::string_view text);
  void eject(Runtime& rt);
  void end_job(Runtime& rt);
  int prow() const { return row_; }
  int pcol() const { return col_; }

 private:
  void send(Runtime& rt, std::string_view bytes);
  bool on_ = false;
  int row_ = 0;
  int col_ = 0;
};

}  // namespace reelix
