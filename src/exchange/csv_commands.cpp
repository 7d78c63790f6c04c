#include "exchange/csv_commands.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "services/catalogue.h"
#include "services/catalogue_files.h"
#include "services/runtime.h"
#include "storage/fault.h"

namespace reelix {

namespace {

namespace fs = std::filesystem;

std::string entries(std::uint32_t n) {
  return std::to_string(n) + (n == 1 ? " entry" : " entries");
}

std::string shown(const std::string& file, const char* standard) {
  return file == "-" ? std::string(standard) : file;
}

// An export written over the catalogue's own files would destroy what it copies.
bool is_catalogue_file(Runtime& rt, const fs::path& file) {
  std::vector<std::string> names = {data_name(rt, "MOVIE.DAT"), "REELIX.SYS"};
  for (int order = 1; order <= 4; ++order) names.push_back(index_name(rt, order));
  for (const std::string& name : names) {
    std::error_code ec;
    if (fs::equivalent(file, dos_path(rt, name, "USE"), ec)) return true;
  }
  return false;
}

int stopped(std::ostream& err, const char* what, int signal) {
  err << "reelix: " << what << " stopped: nothing " << what << "ed\n";
  return 128 + signal;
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
  err << "reelix: " << what << "\n";
  return 1;
}

int run_export(Runtime& rt, const std::string& file, CommandStreams io, const StopSignal& stop) {
  take_catalogue(rt);
  const std::string table = data_name(rt, "MOVIE.DAT");
  if (!WorkArea::file_exists(dos_path(rt, table, "USE")))
    return cannot(io.err, table + ": no catalogue here, so nothing to export");
  if (!indexes_current(rt)) rebuild_indexes(rt);
  std::uint32_t n = 0;
  if (file == "-") {
    n = export_catalogue(rt, io.out);
    io.out.flush();
    if (!io.out) return cannot(io.err, "standard output: the rows could not all be written");
  } else {
    if (is_catalogue_file(rt, file))
      return cannot(io.err, file + ": a file of the catalogue itself; export to another name");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return cannot(io.err, file + ": " + std::strerror(errno));
    n = export_catalogue(rt, out);
    out.close();
    if (!out) return cannot(io.err, file + ": the rows could not all be written");
  }
  if (const int signal = stop ? stop() : 0; signal != 0) return stopped(io.err, "export", signal);
  io.err << "reelix: " << entries(n) << " exported to " << shown(file, "standard output") << "\n";
  return 0;
}

int run_import(Runtime& rt, const std::string& file, CommandStreams io, const StopSignal& stop) {
  take_catalogue(rt);
  const std::string from = shown(file, "standard input");
  const auto signal = [&stop] { return stop ? stop() : 0; };
  ImportRows rows;
  try {
    const RecordLayout layout = import_layout(rt);
    if (file == "-") {
      rows = read_import_rows(io.in, kImportPieceBytes, layout);
    } else {
      std::ifstream in(file, std::ios::binary);
      if (!in) return cannot(io.err, file + ": " + std::strerror(errno));
      rows = read_import_rows(in, kImportPieceBytes, layout);
    }
    if (signal() != 0) return stopped(io.err, "import", signal());
    if (rows.problem_count > 0) {
      for (const std::string& p : rows.problems) io.err << "reelix: " << p << "\n";
      if (rows.problem_count > rows.problems.size())
        io.err << "reelix: and " << rows.problem_count - rows.problems.size() << " more\n";
      return cannot(io.err, "nothing imported from " + from);
    }
    append_import_rows(rt, rows, [&signal] { return signal() == 0; });
  } catch (const RuntimeFault& fault) {
    // A write past the file-size limit fails as it raises SIGXFSZ: the signal says why.
    if (signal() != 0) return stopped(io.err, "import", signal());
    io.err << "reelix: " << fault_line(fault) << "\n";
    return cannot(io.err, "nothing imported from " + from);
  } catch (const std::bad_alloc&) {
    io.err << "reelix: not enough memory for the import\n";
    return cannot(io.err, "nothing imported from " + from);
  } catch (const std::system_error& e) {
    io.err << "reelix: the system would not start a thread (" << e.code().message() << ")\n";
    return cannot(io.err, "nothing imported from " + from);
  }
  // A stop asked after the rows were counted comes too late to undo them: the import
  // is reported as done.
  io.err << "reelix: " << entries(rows.count) << " imported from " << from << " into "
         << data_name(rt, "MOVIE.DAT") << "\n";
  return 0;
}

}  // namespace reelix
