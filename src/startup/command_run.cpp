#include "startup/command_run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "devices/drive_routines.h"
#include "platform/platform_error.h"
#include "services/catalogue.h"
#include "services/runtime.h"
#include "startup/catalogue_check.h"
#include "startup/csv_export.h"
#include "startup/csv_import.h"
#include "startup/start_messages.h"
#include "startup/usage.h"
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

std::string fault_line(const RuntimeFault& f) {
  const std::string& name = f.file.empty() ? f.operand : f.file;
  std::string line = name.empty() ? f.info : name + ": " + f.info;
  // A shell user reads the system's own words for the failure, not a DOS number.
  if (f.kind == FaultKind::open && f.system_error != 0)
    line += " (" + std::string(std::strerror(f.system_error)) + ")";
  return line;
}

int cannot(CommandStreams io, const std::string& what) {
  io.err << "reelix: " << what << "\n";
  return 1;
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

int run_export(Runtime& rt, const std::string& file, CommandStreams io) {
  take_catalogue(rt);
  const std::string table = data_name(rt, "MOVIE.DAT");
  if (!WorkArea::file_exists(dos_path(rt, table, "USE")))
    return cannot(io, table + ": no catalogue here, so nothing to export");
  if (!indexes_current(rt)) rebuild_indexes(rt);
  std::uint32_t n = 0;
  if (file == "-") {
    n = export_catalogue(rt, io.out);
    io.out.flush();
    if (!io.out) return cannot(io, "standard output: the rows could not all be written");
  } else {
    if (is_catalogue_file(rt, file))
      return cannot(io, file + ": a file of the catalogue itself; export to another name");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return cannot(io, file + ": " + std::strerror(errno));
    n = export_catalogue(rt, out);
    out.close();
    if (!out) return cannot(io, file + ": the rows could not all be written");
  }
  io.err << "reelix: " << entries(n) << " exported to " << shown(file, "standard output") << "\n";
  return 0;
}

int run_import(Runtime& rt, const std::string& file, CommandStreams io) {
  take_catalogue(rt);
  ImportRows rows;
  if (file == "-") {
    rows = read_import_rows(io.in);
  } else {
    std::ifstream in(file, std::ios::binary);
    if (!in) return cannot(io, file + ": " + std::strerror(errno));
    rows = read_import_rows(in);
  }
  const std::string from = shown(file, "standard input");
  if (rows.problem_count > 0) {
    for (const std::string& p : rows.problems) io.err << "reelix: " << p << "\n";
    if (rows.problem_count > rows.problems.size())
      io.err << "reelix: and " << rows.problem_count - rows.problems.size() << " more\n";
    return cannot(io, "nothing imported from " + from);
  }
  append_import_rows(rt, rows);
  io.err << "reelix: " << entries(rows.count) << " imported from " << from << " into "
         << data_name(rt, "MOVIE.DAT") << "\n";
  return 0;
}

int print(std::ostream& out, const std::string& text) {
  out << text;
  out.flush();
  return out ? 0 : 1;
}

}  // namespace

int run_command(Platform& platform, const CommandRun& run, CommandStreams io, FaultPlan* faults) {
  if (run.word == CommandWord::help) return print(io.out, usage_text());
  if (run.word == CommandWord::version) return print(io.out, version_line());
  if (!run.problem.empty()) return cannot(io, run.problem);

  Runtime rt(platform, faults);
  rt.pub.DRIVE = DRIVE(rt) + ":";
  // The switches mean what they mean at start-up: /DRIVE= picks the catalogue, the
  // others change only the screen and sound, which these runs do not use.
  if (CommandLineCheck check = check_command_line(rt, run.switches); !check.ok) {
    show_syntax_screen(rt, check.message);
    return 1;
  }
  try {
    return run.word == CommandWord::export_csv ? run_export(rt, run.file, io)
                                               : run_import(rt, run.file, io);
  } catch (const RuntimeFault& fault) {
    return cannot(io, fault_line(fault));
  }
}

}  // namespace reelix
