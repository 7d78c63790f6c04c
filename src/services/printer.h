// Printer: the printer as a positioned output device on the PrinterPort. Reaching a
// later row sends CR LF per row, an earlier column a CR, then blanks up to the column;
// a row before the current one ejects the page first. Eject is FF CR. Those are the only
// controls that move the head: the same bytes in a text are printed as "?".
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
  // The name of the next job, where the printer shows one.
  void name_job(Runtime& rt, std::string_view name);
  // Positioned printing; a printer that is not ready calls the not-ready hook (try
  // again while it says so) or raises the printer fault. Fractions are dropped.
  void say(Runtime& rt, double row, double col, std::string_view text);
  void eject(Runtime& rt);
  // Hands the job to the printer, retried through the not-ready hook as output is.
  void end_job(Runtime& rt);
  // Drops the job unfinished (nothing half-sent stays queued where the port can
  // take it back) and starts the next one at row 0, column 0.
  void cancel_job(Runtime& rt) noexcept;
  int prow() const { return row_; }
  int pcol() const { return col_; }

 private:
  void send(Runtime& rt, std::string_view bytes);
  // The hook's answer to a failed output; the printer fault when there is no retry.
  static void retry_or_fault(Runtime& rt);
  bool on_ = false;
  int row_ = 0;
  int col_ = 0;
};

}  // namespace reelix
