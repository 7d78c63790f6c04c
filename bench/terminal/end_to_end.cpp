// What the user waits for: the built program (with /S, so no sound effect paces a
// screen) timed from the key that starts an operation to the frame that ends it, on a
// pty, against the operation's floor timed in the same run, in interleaved pairs; the
// command-line exchanges timed from start to exit. Prints for each operation the
// medians and the ratio of each pair (median, least, most).
//   bench_end_to_end [records [rounds [only]]]   (default 1000000 records, 5 rounds;
//   `only`: the operations whose name holds that text)
// Floors: delete, `cp MOVIE.DAT x && sync` (a kernel copy and a flush of the copy);
// no-hit search, one read of MOVIE.DAT in 1 MB blocks; export, that read and a write
// of the CSV's bytes; re-index, that read and a write and flush of the index files'
// bytes; import, that read, a write of the rows' records and of the index files'
// bytes, flushed. Catalogues as for bench/run (REELIX_BENCH_DIR).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue_data.h"
#include "terminal/program_on_pty.h"

extern char** environ;

namespace reelix::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::size_t kBlock = std::size_t{1} << 20;
const char* const kFiles[] = {"MOVIE.DAT", "MOVIE.D1X", "MOVIE.D2X", "MOVIE.D3X", "MOVIE.D4X"};

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

[[noreturn]] void fail(const std::string& what) {
  (void)std::fprintf(stderr, "bench_end_to_end: %s\n", what.c_str());
  std::exit(1);
}

std::uint64_t index_bytes(const fs::path& folder) {
  std::uint64_t n = 0;
  for (int k = 1; k <= 4; ++k) n += fs::file_size(folder / ("MOVIE.D" + std::to_string(k) + "X"));
  return n;
}

// Reads `from` whole in 1 MB blocks.
void read_whole(const fs::path& from) {
  const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("cannot read " + from.string());
  std::vector<char> block(kBlock);
  while (::read(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
}

// Writes n bytes to a new `to` in 1 MB blocks, flushed when asked.
void write_new(const fs::path& to, std::uint64_t n, bool flush) {
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("cannot write " + to.string());
  const std::vector<char> block(kBlock, 'x');
  for (std::uint64_t left = n; left > 0;) {
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlock));
    if (::write(fd, block.data(), piece) != static_cast<ssize_t>(piece)) fail("short write");
    left -= piece;
  }
  if (flush) ::fdatasync(fd);
  ::close(fd);
  fs::remove(to);
}

void copy_and_sync(const fs::path& from, const fs::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (in < 0 || out < 0) fail("cannot copy");
  while (::copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0) > 0) {
  }
  ::fdatasync(out);
  ::close(in);
  ::close(out);
  fs::remove(to);
}

// The program run to its end with `args` in `folder`; its exit status.
int run_program(const fs::path& folder, const std::vector<std::string>& args) {
  std::vector<std::string> words{REELIX_PROGRAM};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv(words.size() + 1, nullptr);
  std::transform(words.begin(), words.end(), argv.begin(), [](std::string& w) { return w.data(); });
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    fail("cannot start the program");
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// A folder of the catalogue's own: links to the generated files for operations that
// write none of them in place, else copies, whose indexes a first start builds anew
// (outside the timing) since they describe another file.
fs::path folder_for(const CatalogueFiles& files, const std::string& name, bool copies) {
  fs::path folder = files.folder().parent_path() / ("e2e-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const char* f : kFiles) {
    if (copies)
      fs::copy_file(files.folder() / f, folder / f);
    else
      fs::create_hard_link(files.folder() / f, folder / f);
  }
  if (copies) {
    ProgramOnPty first(folder, {"/S"});
    first.terminal().send("q\r");
    first.terminal().wait_exit(seconds(600));
  }
  ::sync();
  return folder;
}

bool at_menu(const testing::PtyTerminal& t) {
  return t.contains("Quit to DOS") && !t.contains("Do you wish") && !t.contains("Re-Indexing") &&
         !t.contains("Search For");
}

struct Operation {
  const char* name;
  std::function<double()> reelix;
  std::function<double()> floor;
};

struct Figures {
  std::vector<double> reelix, floor, ratio;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace
}  // namespace reelix::bench

int main(int argc, char** argv) {
  using namespace reelix::bench;  // NOLINT(google-build-using-namespace): the bench's own names
  const std::uint32_t n = argc > 1 ? static_cast<std::uint32_t>(std::stoul(argv[1])) : 1000000;
  const int rounds = argc > 2 ? std::stoi(argv[2]) : 5;
  const std::string only = argc > 3 ? argv[3] : "";
  const CatalogueFiles files(bench_folder() / std::to_string(n), n);
  const fs::path table = files.table();
  const fs::path scratch = files.folder().parent_path() / "e2e-floor";
  fs::create_directories(scratch);
  const std::uint64_t indexes = index_bytes(files.folder());
  std::uint64_t csv_bytes = 0;
  const std::uint32_t import_rows = std::max<std::uint32_t>(1, n / 10);
  const fs::path csv = scratch / "import.csv";
  {
    std::FILE* out = std::fopen(csv.c_str(), "w");
    if (out == nullptr) fail("cannot write the import file");
    (void)std::fputs("TITLE,YEAR\r\n", out);
    for (std::uint32_t i = 0; i < import_rows; ++i)
      (void)std::fprintf(out, "Imported %u,1999\r\n", i);
    (void)std::fclose(out);
  }
  const std::uint64_t import_records = std::uint64_t{import_rows} * 352;

  const Operation operations[] = {
      {"delete the first entry",
       [&] {
         const fs::path folder = folder_for(files, "delete", true);
         ProgramOnPty run(folder, {"/S"});
         reelix::testing::PtyTerminal& t = run.terminal();
         t.send("d\r");
         run.need(t.wait_for_text("Title : ", seconds(20)), "no title prompt");
         std::string title = generated_title(0);
         title.erase(title.find_last_not_of(' ') + 1);
         t.send(title + "\r");
         run.need(t.wait_for_text("Do you wish to delete this entry", seconds(20)), "no question");
         t.press(VTERM_KEY_RIGHT);
         t.wait_stable(milliseconds(200));
         const auto start = Clock::now();
         t.send("\r");
         run.need(t.wait_until([&] { return at_menu(t); }, seconds(600)), "no menu after delete");
         const double took = since(start);
         t.send("q\r");
         t.wait_exit(seconds(60));
         return took;
       },
       [&] {
         const auto start = Clock::now();
         copy_and_sync(table, scratch / "COPY.DAT");
         return since(start);
       }},
      {"no-hit title search",
       [&] {
         const fs::path folder = folder_for(files, "search", false);
         ProgramOnPty run(folder, {"/S"});
         reelix::testing::PtyTerminal& t = run.terminal();
         run.type_search(0, "no such title");
         const auto start = Clock::now();
         t.press(VTERM_KEY_ENTER);
         run.need(t.wait_for_text("Press any key to Return to Menu", seconds(600)), "no end");
         const double took = since(start);
         run.leave_search_and_quit();
         return took;
       },
       [&] {
         const auto start = Clock::now();
         read_whole(table);
         return since(start);
       }},
      {"re-index",
       [&] {
         const fs::path folder = folder_for(files, "reindex", false);
         ProgramOnPty run(folder, {"/S"});
         reelix::testing::PtyTerminal& t = run.terminal();
         const auto start = Clock::now();
         t.send("r\r");
         run.need(t.wait_for_text("Re-Indexing", seconds(20)), "no re-index window");
         run.need(t.wait_until([&] { return at_menu(t); }, seconds(600)), "no menu after it");
         const double took = since(start);
         t.send("q\r");
         t.wait_exit(seconds(60));
         return took;
       },
       [&] {
         const auto start = Clock::now();
         read_whole(table);
         write_new(scratch / "INDEX", indexes, true);
         return since(start);
       }},
      {"export",
       [&] {
         const fs::path folder = folder_for(files, "export", false);
         const auto start = Clock::now();
         if (run_program(folder, {"--export", "out.csv"}) != 0) fail("the export failed");
         const double took = since(start);
         csv_bytes = fs::file_size(folder / "out.csv");
         return took;
       },
       [&] {
         const auto start = Clock::now();
         read_whole(table);
         write_new(scratch / "EXPORT", csv_bytes, false);
         return since(start);
       }},
      {"import a tenth as many rows",
       [&] {
         const fs::path folder = folder_for(files, "import", true);
         const auto start = Clock::now();
         if (run_program(folder, {"--import", csv.string()}) != 0) fail("the import failed");
         return since(start);
       },
       [&] {
         const auto start = Clock::now();
         read_whole(csv);
         read_whole(table);
         write_new(scratch / "RECORDS", import_records, true);
         write_new(scratch / "INDEX", indexes, true);
         return since(start);
       }},
  };
  (void)std::printf("%u records, %d interleaved pairs each; load %s\n", n, rounds, [] {
    static char load[64] = "?";
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
      if (std::fgets(load, sizeof load, f) == nullptr) load[0] = 0;
      (void)std::fclose(f);
    }
    load[std::strcspn(load, "\n")] = 0;
    return load;
  }());
  (void)std::printf("%-28s %10s %10s %8s %14s\n", "operation", "reelix s", "floor s", "ratio",
                    "ratio spread");
  for (const Operation& op : operations) {
    if (std::string(op.name).find(only) == std::string::npos) continue;
    Figures f;
    for (int r = 0; r < rounds; ++r) {
      // Which goes first alternates, so neither always meets a cache the other warmed.
      double a = 0;
      double b = 0;
      if (r % 2 == 0) {
        a = op.reelix();
        b = op.floor();
      } else {
        b = op.floor();
        a = op.reelix();
      }
      f.reelix.push_back(a);
      f.floor.push_back(b);
      f.ratio.push_back(a / b);
    }
    (void)std::printf("%-28s %10.3f %10.3f %8.2f %6.2f – %5.2f\n", op.name, median(f.reelix),
                      median(f.floor), median(f.ratio),
                      *std::min_element(f.ratio.begin(), f.ratio.end()),
                      *std::max_element(f.ratio.begin(), f.ratio.end()));
    (void)std::fflush(stdout);
  }
  for (const char* name : {"delete", "search", "reindex", "export", "import"})
    fs::remove_all(files.folder().parent_path() / (std::string("e2e-") + name));
  fs::remove_all(scratch);
  return 0;
}
