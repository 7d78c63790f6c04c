#include "services/catalogue.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <iterator>
#include <utility>

#include "services/runtime.h"
#include "storage/catalogue_schema.h"
#include "storage/fault.h"
#include "storage/file/file.h"
#include "storage/text.h"

namespace reelix {

// Fixed columns that CREATEDBF reads back: name in 0-9, type in 10, width right-aligned in 11-14,
// decimals in 15-16. Width 30 gives "C  30 0" after the padded name.
const std::vector<std::string>& catalogue_structure() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    for (const catalogue::FieldDef& f : catalogue::kFields) {
      std::string width = std::to_string(f.width);
      std::string line(f.name);
      line.resize(10, ' ');
      line += 'C' + std::string(4 - width.size(), ' ') + width + " 0";
      out.push_back(line);
    }
    return out;
  }();
  return lines;
}

std::filesystem::path dos_path(Runtime& rt, std::string_view dos_name, std::string_view model) {
  auto p = rt.platform.drives.resolve(dos_name);
  if (!p)
    throw file_fault(FaultKind::open, "open error", std::string(model), std::string(dos_name),
                     FaultCause::not_found, ENOENT);
  return *p;
}

std::string data_name(const Runtime& rt, std::string_view name) {
  return rt.pub.DRIVE + std::string(name);
}

// A name with a colon passes unchanged; a catalogue file's name in any case gains the drive, so
// "movie.d2x" becomes DRIVE plus "MOVIE.D2X".
std::string dos_file_name(const Runtime& rt, std::string_view file) {
  if (file.find(':') != std::string_view::npos) return std::string(file);
  const std::string upper_name = upper(file);
  for (int order = 0; order <= 4; ++order) {
    const std::string name = order == 0 ? "MOVIE.DAT" : "MOVIE.D" + std::to_string(order) + "X";
    if (upper_name == name) return data_name(rt, name);
  }
  return std::string(file);
}

std::string index_name(const Runtime& rt, int order) {
  return data_name(rt, "MOVIE.D" + std::to_string(order) + "X");
}

namespace {

// The number in a structure line's columns, leading blanks removed.
int number_in(const std::string& line, std::size_t from, std::size_t n) {
  // A line too short for the column yields 0, and reading stops at the first non-digit.
  std::string digits = trim(line.size() > from ? line.substr(from, n) : std::string{});
  int v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

namespace {

void name_fault(RuntimeFault& fault, const std::string& dos_name) {
  if (fault.kind == FaultKind::open) fault.operand = dos_name;
  // A fault that named no file stays without one, unless opening failed.
  if (fault.kind == FaultKind::open || !fault.file.empty()) fault.file = dos_name;
}

// Works on a catalogue file; a fault about it names the file as the user knows it
// (an open fault in its operand too), never a host path or a temporary.
template <typename Work>
void on_named(Runtime& rt, const std::string& dos_name, const char* model, Work work) {
  // Resolved outside the try, as a failure here already carries the DOS name.
  auto path = dos_path(rt, dos_name, model);
  try {
    work(path);
  } catch (RuntimeFault& fault) {
    name_fault(fault, dos_name);
    throw;
  }
}

}  // namespace

bool CREATEDBF(Runtime& rt, const std::string& NAM, const std::vector<std::string>& STRU) {
  Proc proc(rt.procs, "CREATEDBF");
  // The fields go straight into the new table; no structure table is written to the
  // current folder on the way.
  rt.work.close();
  std::vector<FieldSpec> fields;
  for (const std::string& line : STRU) {
    FieldSpec f;
    f.name = trim(line.substr(0, 10));
    f.type = line.size() > 10 ? line[10] : 'C';
    f.width = number_in(line, 11, 4);
    f.decimals = number_in(line, 15, 2);
    fields.push_back(f);
  }
  on_named(rt, NAM, "CREATE",
           [&](const std::filesystem::path& p) { rt.work.create_table(p, fields); });
  return true;
}

namespace {

std::vector<WorkArea::IndexToBuild> catalogue_indexes(Runtime& rt) {
  const auto& keys = catalogue_keys();
  std::vector<WorkArea::IndexToBuild> wanted;
  for (std::size_t i = 0; i < keys.size(); ++i)
    wanted.push_back({std::string(keys[i].text),
                      dos_path(rt, index_name(rt, static_cast<int>(i) + 1), "INDEX ON")});
  return wanted;
}

// The work on the four index files, with a fault about one of them named as the user
// knows it.
template <typename Work>
void on_indexes(Runtime& rt, Work&& work) {
  const std::vector<WorkArea::IndexToBuild> wanted = catalogue_indexes(rt);
  try {
    work(wanted);
  } catch (RuntimeFault& fault) {
    for (std::size_t i = 0; i < wanted.size(); ++i)
      if (fault.file == wanted[i].path.filename().string() ||
          (fault.kind == FaultKind::open && fault.operand == wanted[i].path.filename().string()))
        name_fault(fault, index_name(rt, static_cast<int>(i) + 1));
    throw;
  }
}

}  // namespace

void INDX(Runtime& rt) {
  Proc proc(rt.procs, "INDX");
  // One pass over the table for all four.
  on_indexes(rt, [&rt](const auto& wanted) { rt.work.build_indexes(wanted); });
}

void append_entries(Runtime& rt, const std::vector<std::string>& blocks,
                    const std::function<bool()>& go_on) {
  on_indexes(rt, [&](const auto& wanted) { rt.work.append_records(blocks, wanted, go_on); });
}

void replace_entries(Runtime& rt, const std::vector<std::string>& blocks,
                     const std::function<bool()>& go_on) {
  // A linked table is replaced where the link leads, so the link keeps the catalogue.
  const std::filesystem::path target =
      File::followed(dos_path(rt, data_name(rt, "MOVIE.DAT"), "USE"));
  std::vector<FieldSpec> fields;
  {
    const OpenCatalogue open(rt, false);
    const std::vector<Field>& held = rt.work.table().fields();
    std::transform(held.begin(), held.end(), std::back_inserter(fields), [](const Field& f) {
      return FieldSpec{f.name, f.type, static_cast<int>(f.width), static_cast<int>(f.decimals)};
    });
  }
  // A name of the kind a start after a kill removes, so a new table cut short by one
  // never outlives it.
  std::filesystem::path fresh;
  {
    File reserved = File::fresh_beside(target, ".new", "CREATE", rt.work.fault_plan());
    fresh = reserved.path();
    reserved.close();
  }
  try {
    rt.work.create_table(fresh, fields);
    rt.work.open_table(fresh);
    on_indexes(rt,
               [&](const auto& wanted) { rt.work.append_records(blocks, wanted, go_on, target); });
  } catch (...) {
    try {
      rt.work.close();
    } catch (const RuntimeFault&) {  // NOLINT(bugprone-empty-catch)
      // The first fault is the one to report: the new table goes whatever its close did.
    }
    std::error_code ec;
    std::filesystem::remove(fresh, ec);
    throw;
  }
}

void open_catalogue(Runtime& rt, bool with_indexes) {
  on_named(rt, data_name(rt, "MOVIE.DAT"), "USE",
           [&rt](const std::filesystem::path& p) { rt.work.open_table(p); });
  if (!with_indexes) return;
  // Added in ascending order, so that a file's number is also its order number.
  for (int order = 1; order <= 4; ++order)
    on_named(rt, index_name(rt, order), "SET INDEX",
             [&rt](const std::filesystem::path& p) { rt.work.add_index(p); });
  rt.work.go_top();
  rt.work.set_order(1);
}

OpenCatalogue::OpenCatalogue(Runtime& rt, bool with_indexes)
    : rt_(&rt), uncaught_(std::uncaught_exceptions()) {
  open_catalogue(rt, with_indexes);
}

// The source is left null, so only the new owner closes the table.
OpenCatalogue::OpenCatalogue(OpenCatalogue&& other) noexcept
    : rt_(std::exchange(other.rt_, nullptr)), uncaught_(other.uncaught_) {}

// Closing may throw, hence noexcept(false). If the count was 0 at opening, a fault unwinding past
// makes it 1, and the close is skipped; a second exception then would terminate the program.
OpenCatalogue::~OpenCatalogue() noexcept(false) {
  // Closing writes the header: not while a fault is on its way to its handler.
  if (rt_ != nullptr && std::uncaught_exceptions() <= uncaught_) rt_->work.close();
}

}  // namespace reelix
