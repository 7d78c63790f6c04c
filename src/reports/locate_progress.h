// LOCFUNC: the progress of a scan, "NNN % done" on the top border of the results
// window (row 2, column 45), as the share of the table's records; always true, so it
// can stand in a record condition. The terminal sees it at a bounded frame rate.
#pragma once

#include <cstdint>
#include <string>

namespace reelix {

struct Runtime;

// For a scan: the colours expanded and the record count read once, then one call per
// record, which does what LOCFUNC does; the border is written only when its number
// changes, which is what it shows all the same.
class LocateProgress {
 public:
  explicit LocateProgress(Runtime& rt);
  // The share shown only grows with the record number: between the first and the last
  // record known to show the number on the border, nothing changes and nothing is
  // drawn, and the colour stays as the last call left it.
  bool operator()(double LOCNUM) { return (LOCNUM >= low_ && LOCNUM <= high_) || show(LOCNUM); }

 private:
  bool show(double LOCNUM);
  double share(double LOCNUM) const;  // per cent of the records

  Runtime& rt_;
  std::uint8_t text_attr_;    // "&white/&red"
  std::string after_colour_;  // "&blue/&grey,&blue/&grey", expanded
  double records_;
  // The record numbers known to show what the border shows now; none yet.
  double low_ = 1;
  double high_ = 0;
};

bool LOCFUNC(Runtime& rt, double LOCNUM);

}  // namespace reelix
