// The catalogue's files: MOVIE.DAT and its four indexes on the data drive (named
// with the DRIVE prefix), REELIX.SYS in the current folder. CREATEDBF makes a table
// from structure lines, INDX rebuilds the four indexes, and an OpenCatalogue is the
// one way every procedure opens the table: holding it is having it open.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace reelix {

struct Runtime;

// The 15 structure lines of MOVIE.DAT: name (10), type (1), width (4), decimals (2).
const std::vector<std::string>& catalogue_structure();

// The host path of a DOS name ("C:MOVIE.DAT"); an unmapped drive is an open fault
// naming `model`.
std::filesystem::path dos_path(Runtime& rt, std::string_view dos_name, std::string_view model);
// DRIVE + name: MOVIE.DAT, MOVIE.D1X ... MOVIE.D4X.
std::string data_name(const Runtime& rt, std::string_view name);
std::string index_name(const Runtime& rt, int order);  // 1 .. 4
// The DOS name of a catalogue file a fault names ("MOVIE.D1X" -> "C:MOVIE.D1X");
// other names and names with a drive are returned as given.
std::string dos_file_name(const Runtime& rt, std::string_view file);

// Creates the empty table NAM with the fields of the structure lines STRU. True.
bool CREATEDBF(Runtime& rt, const std::string& NAM, const std::vector<std::string>& STRU);
// Rebuilds the four index files from every record of the table open in the work area.
void INDX(Runtime& rt);
// Appends whole records to the table open in the work area (deletion flag first, in
// its layout) and builds the four indexes anew with them, all or nothing as
// WorkArea::append_records does: a fault leaves every file as it was.
void append_entries(Runtime& rt, const std::vector<std::string>& blocks,
                    const std::function<bool()>& go_on = {});
// Makes the catalogue exactly these records, as one change: they go into a new table
// beside MOVIE.DAT, with the old one's fields, which takes its place once the four
// indexes are built over it. A fault leaves every file as it was.
void replace_entries(Runtime& rt, const std::vector<std::string>& blocks,
                     const std::function<bool()>& go_on = {});

// Opens MOVIE.DAT in the work area; with indexes, the four in order D1X .. D4X, then
// the first record in title order. It stays open until someone closes the work area;
// procedures hold an OpenCatalogue instead, which does that for them.
void open_catalogue(Runtime& rt, bool with_indexes);

// The catalogue opened as open_catalogue() does, and closed (header written, indexes
// closed clean) when the guard ends; a fault in that close goes to the handlers as
// any other. An exception leaving the guard's scope leaves the table as the fault
// found it, for the handler's box and the program's end. An empty guard (made empty,
// or moved from) holds nothing and closes nothing. A guard is held in a local, never
// in a container: its end may throw.
class [[nodiscard]] OpenCatalogue {
 public:
  OpenCatalogue() = default;
  OpenCatalogue(Runtime& rt, bool with_indexes);
  OpenCatalogue(OpenCatalogue&& other) noexcept;
  // One work area: a guard is never put over another.
  OpenCatalogue& operator=(OpenCatalogue&&) = delete;
  OpenCatalogue(const OpenCatalogue&) = delete;
  OpenCatalogue& operator=(const OpenCatalogue&) = delete;
  ~OpenCatalogue() noexcept(false);

  // It holds the open catalogue.
  explicit operator bool() const { return rt_ != nullptr; }

 private:
  Runtime* rt_ = nullptr;
  int uncaught_ = 0;  // exceptions in flight when it was made
};

}  // namespace reelix
