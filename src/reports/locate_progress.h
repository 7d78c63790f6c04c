// LOCFUNC: the progress of a scan, "NNN % done" on the top border of the results
// window (row 2, column 45), as the share of the table's records; always true, so it
// can stand in a record condition. The terminal sees it at a bounded frame rate.
#pragma once

#include <cstdint>

namespace reelix {

struct Runtime;

inline constexpr int kLocfuncCol = 45;

// For a scan: the record count read once, then one call per record, which does what
// LOCFUNC does, at column `col` of row 2 for a title other than the search's; the
// border is written only when its number changes, which is what it shows all the same.
class LocateProgress {
 public:
  explicit LocateProgress(Runtime& rt, int col = kLocfuncCol);
  // The share of `of` rather than of the records in the file: a listing counts entries,
  // and a record marked deleted is none.
  struct Share {
    int col = kLocfuncCol;
    std::uint32_t of = 0;
  };
  LocateProgress(Runtime& rt, Share span);
  // The share shown only grows with the record number: between the first and the last
  // record known to show the number on the border, nothing changes and nothing is
  // drawn, and the colour stays as the last call left it.
  bool operator()(double LOCNUM) { return (LOCNUM >= low_ && LOCNUM <= high_) || show(LOCNUM); }

 private:
  bool show(double LOCNUM);
  double share(double LOCNUM) const;  // per cent of the records

  Runtime& rt_;
  int col_;
  double records_;
  // The record numbers known to show what the border shows now; none yet.
  double low_ = 1;
  double high_ = 0;
  bool first_shown_ = false;
};

bool LOCFUNC(Runtime& rt, double LOCNUM);

}  // namespace reelix
