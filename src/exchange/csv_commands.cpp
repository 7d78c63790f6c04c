#include "exchange/csv_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "exchange/message_text.h"
#include "services/catalogue.h"
#include "services/catalogue_files.h"
#include "services/runtime.h"
#include "storage/fault.h"
#include "storage/file/file.h"
#include "storage/text.h"

namespace reelix {

namespace {

namespace fs = std::filesystem;

std::string entries(std::uint32_t n) {
  return count_of(n, "entry", "entries");
}

std::string shown(const std::string& file, const char* standard) {
  return file == "-" ? std::string(standard) : file;
}

// An export written over the catalogue's own files would destroy what it copies, or
// (a file not there yet) be taken for one at the next start: their names are refused
// in any folder and in any case, and so is another name for one of them.
bool is_catalogue_file(Runtime& rt, const fs::path& file) {
  static constexpr std::string_view kNames[] = {"MOVIE.DAT", "MOVIE.D1X",  "MOVIE.D2X", "MOVIE.D3X",
                                                "MOVIE.D4X", "REELIX.SYS", "REELIX.HLP"};
  const std::string name = upper(file.filename().string());
  if (std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames)) return true;
  std::vector<std::string> names = {data_name(rt, "MOVIE.DAT"), "REELIX.SYS"};
  for (int order = 1; order <= 4; ++order) names.push_back(index_name(rt, order));
  for (const std::string& n : names) {
    std::error_code ec;
    if (fs::equivalent(file, dos_path(rt, n, "USE"), ec)) return true;
  }
  return false;
}

// The one line of a run a signal stopped; the status the shell gives for the signal.
int stopped(std::ostream& err, const std::string& what, int signal) {
  say(err, what);
  return 128 + signal;
}

// Where the program started from the desktop menu keeps its catalogue.
fs::path menu_folder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && *data != '\0') return fs::path(data) / "reelix";
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? fs::path(home) / ".local/share/reelix" : fs::path();
}

// The folder looked in, and the menu's catalogue when there is one elsewhere, so that a
// user who keeps the catalogue through the menu is not led to think the tapes gone.
int no_catalogue(std::ostream& err, const std::string& table, const fs::path& path) {
  const fs::path folder = fs::absolute(path).parent_path();
  say(err, table + ": no catalogue in " + folder.string() + ", so nothing to export");
  const fs::path menu = menu_folder();
  std::error_code ec;
  if (!menu.empty() && fs::exists(menu / "MOVIE.DAT", ec) && !fs::equivalent(menu, folder, ec))
    say(err, "the catalogue the menu entry opens is in " + menu.string() +
                 ": run reelix --export there");
  return 1;
}

}  // namespace

std::string fault_line(const RuntimeFault& f) {
  const std::string& name = f.file.empty() ? f.operand : f.file;
  std::string line = name.empty() ? f.info : name + ": " + f.info;
  // A shell user reads the system's own words for the failure, not a DOS number.
  if (f.kind == FaultKind::open && f.system_error != 0)
    line += " (" + std::string(std::strerror(f.system_error)) + ")";
  return line;
}

int cannot(std::ostream& err, const std::string& what) {
  say(err, what);
  return 1;
}

int run_export(Runtime& rt, const std::string& file, CommandStreams io, const StopSignal& stop) {
  if (file != "-" && is_catalogue_file(rt, file))
    return cannot(io.err, file + ": a file of the catalogue itself; export to another name");
  take_catalogue(rt);
  const std::string table = data_name(rt, "MOVIE.DAT");
  if (const fs::path path = dos_path(rt, table, "USE"); !WorkArea::file_exists(path))
    return no_catalogue(io.err, table, path);
  const auto signal = [&stop] { return stop ? stop() : 0; };
  const auto go_on = [&signal] { return signal() == 0; };
  std::uint32_t n = 0;
  try {
    if (file == "-") {
      n = export_catalogue(
          rt,
          [&io](std::string_view rows) {
            io.out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
          },
          go_on);
      io.out.flush();
      if (!io.out) return cannot(io.err, "standard output: the rows could not all be written");
    } else if (std::error_code ec; fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
      // A pipe or a device cannot be replaced: it takes the rows as they come.
      std::ofstream out(file, std::ios::binary);
      if (!out) return cannot(io.err, file + ": " + std::strerror(errno));
      n = export_catalogue(
          rt,
          [&out](std::string_view rows) {
            out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
          },
          go_on);
      out.close();
      if (!out) return cannot(io.err, file + ": the rows could not all be written");
    } else {
      // Written whole beside FILE and renamed over it: a fault, a kill or a stop part-way
      // leaves the old FILE as it was.
      File::replace(
          file, ".new", "COPY TO",
          [&](File& out) {
            std::uint64_t at = 0;
            n = export_catalogue(
                rt,
                [&](std::string_view rows) {
                  out.write(at, rows);
                  at += rows.size();
                },
                go_on);
          },
          rt.work.fault_plan());
    }
  } catch (const RuntimeFault&) {
    if (signal() != 0)
      return stopped(io.err,
                     file == "-" ? "export stopped" : "export stopped: " + file + " left as it was",
                     signal());
    throw;
  }
  say(io.err, entries(n) + " exported to " + shown(file, "standard output"));
  return 0;
}

int run_import(Runtime& rt, const std::string& file, CommandStreams io, const StopSignal& stop,
               ImportMode mode) {
  take_catalogue(rt);
  const std::string from = shown(file, "standard input");
  if (file == "-" && io.in_closed)
    return cannot(io.err, "standard input is closed, so there is nothing to import");
  const auto signal = [&stop] { return stop ? stop() : 0; };
  ImportRows rows;
  std::size_t already = 0;
  try {
    const RecordLayout layout = import_layout(rt);
    if (file == "-") {
      rows = read_import_rows(io.in, kImportPieceBytes, layout);
    } else {
      std::ifstream in(file, std::ios::binary);
      if (!in) return cannot(io.err, file + ": " + std::strerror(errno));
      rows = read_import_rows(in, kImportPieceBytes, layout);
    }
    if (signal() != 0) return stopped(io.err, "import stopped: nothing imported", signal());
    if (rows.problem_count > 0) {
      for (const std::string& p : rows.problems) say(io.err, p);
      if (rows.problem_count > rows.problems.size())
        say(io.err, "and " + std::to_string(rows.problem_count - rows.problems.size()) + " more");
      return cannot(io.err, "nothing imported from " + from);
    }
    const bool replace = mode == ImportMode::replace;
    if (!replace && WorkArea::file_exists(dos_path(rt, data_name(rt, "MOVIE.DAT"), "USE"))) {
      const OpenCatalogue open(rt, false);
      already = drop_known_rows(rt.work.table(), rows);
    }
    append_import_rows(
        rt, rows, [&signal] { return signal() == 0; }, replace);
  } catch (const RuntimeFault& fault) {
    // A write past the file-size limit fails as it raises SIGXFSZ: the signal says why.
    if (signal() != 0) return stopped(io.err, "import stopped: nothing imported", signal());
    say(io.err, fault_line(fault));
    return cannot(io.err, "nothing imported from " + from);
  } catch (const std::bad_alloc&) {
    say(io.err, "not enough memory for the import");
    return cannot(io.err, "nothing imported from " + from);
  } catch (const std::system_error& e) {
    say(io.err, "the system would not start a thread (" + e.code().message() + ")");
    return cannot(io.err, "nothing imported from " + from);
  }
  // A stop asked after the rows were counted comes too late to undo them: the import
  // is reported as done.
  for (const std::string& note : rows.notes) say(io.err, note);
  if (rows.windows_1252) say(io.err, from + ": read as Windows-1252");
  for (const std::string& change : rows.changes) say(io.err, change);
  if (rows.changed_count > 0)
    say(io.err, count_of(rows.changed_count, "value", "values") +
                    " stored with the nearest letters code page 437 has");
  if (already > 0) say(io.err, count_of(already, "row", "rows") + " already in the catalogue");
  say(io.err, entries(rows.count) + " imported from " + from + " into " +
                  data_name(rt, "MOVIE.DAT") +
                  (mode == ImportMode::replace ? ", in place of every entry it held" : ""));
  return 0;
}

}  // namespace reelix
