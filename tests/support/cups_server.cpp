/*
 * Runs a private CUPS server for print tests, with its config, spool, logs and printer output
 * below one folder and its own loopback port. Construction writes the config and the PPD files,
 * starts cupsd and waits until it accepts a connection; destruction stops it. A queue prints into
 * a file in out/, so a test adds a queue, submits a job, calls wait_idle() and then reads
 * output(). Requests through libcups open a fresh connection to the port, while pid_ ties
 * starting, stopping and the search for running filters to one process.
 */
#include "support/cups_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "support/peer_command.h"

extern char** environ;

namespace reelix::testing {

namespace {

namespace fs = std::filesystem;

struct PaperSize {
  const char* name;
  const char* dimension;  // width and length in points
  const char* imageable;  // the printer's printable area: left, bottom, right, top
};
// The three papers leave the same margins, 18 points at the sides and 36 at top and bottom: for
// A4, 595 - 577 = 18 and 842 - 806 = 36.
constexpr PaperSize kA4{"A4", "595 842", "18 36 577 806"};
constexpr PaperSize kLetter{"Letter", "612 792", "18 36 594 756"};
constexpr PaperSize kLegal{"Legal", "612 1008", "18 36 594 972"};

// A text queue whose one filter gets the job as it came: gziptoany copies the bytes
// unchanged (form feeds, CR LF and 8-bit characters reach the device file as the
// program sent them); /bin/false fails every job, as a broken filter chain would. The
// queue's paper, and the margins its printer leaves, are the PPD's page size.
std::string text_ppd(const std::string& filter_line, const PaperSize& paper = kA4) {
  std::string ppd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TEXTPASS.PPD"
*Manufacturer: "Test"
*Product: "(Text Passthrough)"
*ModelName: "Text Passthrough"
*ShortNickName: "Text Passthrough"
*NickName: "Text Passthrough"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
%
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: @
*PageSize @/@: ""
*CloseUI: *PageSize
*DefaultPageRegion: @
*PageRegion @/@: ""
*DefaultImageableArea: @
*ImageableArea @/@: "#"
*DefaultPaperDimension: @
*PaperDimension @/@: "$"
)ppd";
  // Each mark stands for one text throughout the template, so with kA4 the line "*PageSize @/@"
  // becomes "*PageSize A4/A4". The filter line goes in first, so it must hold none of the later
  // marks.
  for (const auto& [mark, text] : {std::pair<char, std::string>{'%', filter_line},
                                   {'@', paper.name},
                                   {'#', paper.imageable},
                                   {'$', paper.dimension}}) {
    // The search resumes at the start of the text just put in, so a text that held its own mark
    // would be replaced without end.
    for (std::size_t at = ppd.find(mark); at != std::string::npos; at = ppd.find(mark, at))
      ppd.replace(at, 1, text);
  }
  return ppd;
}

std::string text_filter(const char* program) {
  return std::string("*cupsFilter: \"text/plain 0 ") + program + "\"";
}

// CUPS's own text-to-PDF chain, as a PDF printer has it; the device gets the PDF as is.
constexpr const char* kPdfPrinter =
    "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 gziptoany\"";

constexpr const char* kCupsd = "/usr/sbin/cupsd";

// Binds to port 0, which lets the kernel pick an unused port, and reads the number back. The
// socket is closed before returning so that cupsd can bind the port itself.
int free_loopback_port() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) throw std::runtime_error("no socket for a port");
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  // The port stays 0 if either call fails; the check for that comes after the close, so the
  // descriptor is released on the failing path too.
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  if (port == 0) throw std::runtime_error("no free loopback port");
  return port;
}

// Replaces what the file held. The stream is a temporary, so the text is flushed and the file
// closed by the time this returns.
void write_text(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

struct HttpCloser {
  void operator()(http_t* h) const { httpClose(h); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;

// Gives null when no connection is made within the timeout: start() takes that as not ready yet,
// connect_to() as an error.
Http try_connect(int port, int timeout_ms) {
  return Http(httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                           timeout_ms, nullptr));
}

Http connect_to(int port) {
  Http h = try_connect(port, 5000);
  if (!h) throw std::runtime_error("cannot reach cupsd");
  return h;
}

// Only names the queue within the server. The request travels over the connection passed along
// with it, so the port is not needed here.
std::string printer_uri(const std::string& name) {
  return "ipp://localhost/printers/" + name;
}

}  // namespace

CupsServer::CupsServer() {
  if (::access(kCupsd, X_OK) != 0)
    throw std::runtime_error("cupsd is not installed (scripts/setup.sh lists its packages)");
  // Filters run as the server's user, who must reach the spool below this folder.
  fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  for (const char* sub : {"etc", "log", "spool", "spool/tmp", "cache", "state", "out"})
    fs::create_directories(dir_ / sub);
  // The port must be known before the config is written, since it goes into the Listen line, and
  // the config must be there before cupsd starts.
  port_ = free_loopback_port();
  write_config();
  start();
}

// Spawns cupsd and returns once it accepts a connection. It throws, with the end of the logs, if
// the process ends first or ten seconds pass.
void CupsServer::start() {
  const std::string log = (dir_ / "log" / "cupsd.out").string();
  const std::string conf = (dir_ / "etc" / "cupsd.conf").string();
  const std::string files = (dir_ / "etc" / "cups-files.conf").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Its own output file: a server holding the test's pipe would keep the runner waiting.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // File actions run in the order they were added, so stderr becomes a copy of the stdout that
  // already points at the log.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // With -f cupsd stays in the foreground, so pid_ is the server itself and not a parent that
  // exits at once; stop() and runs_job_processes() rely on that.
  std::vector<std::string> args = {kCupsd, "-f", "-c", conf, "-s", files};
  // One slot more than there are arguments leaves the null pointer that ends argv. The pointers
  // lead into args, which must stay unchanged until the spawn is done.
  std::vector<char*> argv(args.size() + 1, nullptr);
  std::transform(args.begin(), args.end(), argv.begin(), [](std::string& a) { return a.data(); });
  const int rc = posix_spawn(&pid_, kCupsd, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start cupsd");

  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    // WNOHANG returns at once, with pid_ only if the server has ended. That call also reaps it, so
    // pid_ is reset to keep stop() from signalling a number the system may give to another
    // process.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("cupsd ended at start:\n" + log_tail());
    }
    if (try_connect(port_, 200)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  throw std::runtime_error("cupsd did not answer:\n" + log_tail());
}

CupsServer::~CupsServer() {
  stop();
}

// Waits for the process to be gone after SIGTERM, so restart() can use the port again. A second
// call does nothing, because pid_ is -1 by then.
void CupsServer::stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  pid_ = -1;
}

// The port, config and folders stay as they were, so address() and the output files remain valid.
void CupsServer::restart() {
  stop();
  start();
}

void CupsServer::write_config() {
  const std::string d = dir_.path().string();
  // FileDevice Yes lets queues have file: device URIs, which is how add_queue() points each one at
  // its output file.
  std::string files = "ServerRoot " + d + "/etc\nRequestRoot " + d + "/spool\nTempDir " + d +
                      "/spool/tmp\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nAccessLog " +
                      d + "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d +
                      "/log/page_log\nPrintcap " + d + "/state/printcap\nFileDevice Yes\n";
  // As root, cupsd can run the filters as lp. Otherwise it cannot change user, so just the
  // caller's effective group is named as the system group, and a group without a name adds no
  // line.
  if (::geteuid() == 0) {
    files += "User lp\nGroup lp\nSystemGroup root\n";
  } else if (const group* g = ::getgrgid(::getegid())) {
    files += std::string("SystemGroup ") + g->gr_name + "\n";
  }
  write_text(dir_ / "etc" / "cups-files.conf", files);
  // Loopback only, and every operation allowed, so the test can stop and start queues.
  write_text(dir_ / "etc" / "cupsd.conf",
             "Listen 127.0.0.1:" + std::to_string(port_) +
                 "\nLogLevel info\nBrowsing Off\nWebInterface No\n<Policy default>\n"
                 "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  write_text(dir_ / "text-passthru.ppd", text_ppd(text_filter("gziptoany"), kA4));
  write_text(dir_ / "text-failing.ppd", text_ppd(text_filter("/bin/false"), kA4));
  write_text(dir_ / "pdf-a4.ppd", text_ppd(kPdfPrinter, kA4));
  write_text(dir_ / "pdf-letter.ppd", text_ppd(kPdfPrinter, kLetter));
  write_text(dir_ / "pdf-legal.ppd", text_ppd(kPdfPrinter, kLegal));
}

// Keeps the last 4000 bytes of both logs together. The error log comes second so that it survives
// the cut: with 3000 bytes of cupsd.out and 2500 of error_log, the first 1500 go and all of
// error_log stays.
std::string CupsServer::log_tail() const {
  std::string text;
  for (const char* f : {"log/cupsd.out", "log/error_log"}) {
    if (fs::exists(dir_ / f)) text += read_file(dir_ / f);
  }
  return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
}

std::string CupsServer::address() const {
  return "127.0.0.1:" + std::to_string(port_);
}

fs::path CupsServer::output_file(const std::string& name) const {
  return out_file(name);
}

fs::path CupsServer::out_file(const std::string& name) const {
  return dir_ / "out" / (name + ".prn");
}

// Prepares the device file, creates the queue with lpadmin or an uploaded PPD, then opens it for
// jobs.
void CupsServer::add_queue(const std::string& name, bool make_default, Driver driver) {
  // The device writes into a file that is there already.
  write_text(out_file(name), "");
  // All bits but the three execute bits make 0666, so a backend running as another user can write
  // the file whatever the umask was when it was created.
  fs::permissions(out_file(name), fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                      ~fs::perms::others_exec);
  if (driver == Driver::text_only_cp437) {
    // cups-filters' driver as its users set it up; its PPD option is set by lpadmin.
    run_peer("CUPS_SERVER=" + address() + " lpadmin -p " + shell_quoted(name) + " -v " +
             shell_quoted("file://" + out_file(name).string()) +
             " -m drv:///cupsfilters.drv/textonly.ppd -o PrinterEncoding=CP437");
  } else {
    const char* ppd = driver == Driver::failing         ? "text-failing.ppd"
                      : driver == Driver::pdf_on_a4     ? "pdf-a4.ppd"
                      : driver == Driver::pdf_on_letter ? "pdf-letter.ppd"
                      : driver == Driver::pdf_on_legal  ? "pdf-legal.ppd"
                                                        : "text-passthru.ppd";
    upload_queue(name, ppd);
  }
  // CUPS creates a queue stopped and refusing jobs unless told otherwise, so both steps are needed
  // before it prints.
  start_queue(name);
  accept_jobs(name);
  if (make_default) printer_request(IPP_OP_CUPS_SET_DEFAULT, name);
}

// Creates the queue, or changes one of that name, by sending the PPD as the file that goes with
// the request.
void CupsServer::upload_queue(const std::string& name, const std::string& ppd_file) {
  const Http h = connect_to(port_);
  ipp_t* req = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
  ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               printer_uri(name).c_str());
  ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(req, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr,
               ("file://" + out_file(name).string()).c_str());
  const std::string ppd = (dir_ / ppd_file).string();
  // The call frees req itself, so only the reply is left to delete here. The outcome is read from
  // cupsLastError(), not from the reply.
  ippDelete(cupsDoFileRequest(h.get(), req, "/admin/", ppd.c_str()));
  // The IPP success codes used here run from 0 to IPP_STATUS_OK_CONFLICTING, so anything above is
  // a failure.
  if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
    throw std::runtime_error("cannot add the queue " + name + ": " + cupsLastErrorString() + "\n" +
                             log_tail());
}

// Carries the operations that need no more than the queue's name: pause, resume, reject, accept
// and set as default.
void CupsServer::printer_request(int op, const std::string& name) {
  const Http h = connect_to(port_);
  ipp_t* req = ippNewRequest(static_cast<ipp_op_t>(op));
  ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               printer_uri(name).c_str());
  ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippDelete(cupsDoRequest(h.get(), req, "/admin/"));
  if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
    throw std::runtime_error("request on the queue " + name + " failed: " + cupsLastErrorString());
}

// A paused queue still takes jobs and keeps them waiting until start_queue().
void CupsServer::stop_queue(const std::string& name) {
  printer_request(IPP_OP_PAUSE_PRINTER, name);
}
void CupsServer::start_queue(const std::string& name) {
  printer_request(IPP_OP_RESUME_PRINTER, name);
}
// The reverse of pausing: new jobs are refused, while those already queued may still print.
void CupsServer::reject_jobs(const std::string& name) {
  printer_request(IPP_OP_CUPS_REJECT_JOBS, name);
}
void CupsServer::accept_jobs(const std::string& name) {
  printer_request(IPP_OP_CUPS_ACCEPT_JOBS, name);
}

void CupsServer::cancel_job(const std::string& name, int id) {
  const Http h = connect_to(port_);
  // The final 0 cancels the job without purging it from the server's history.
  if (cupsCancelJob2(h.get(), name.c_str(), id, 0) > IPP_STATUS_OK_CONFLICTING)
    throw std::runtime_error("cannot cancel job " + std::to_string(id) + ": " +
                             cupsLastErrorString());
}

// Lists the jobs of every user, finished ones included, in ascending order of id.
std::vector<CupsServer::Job> CupsServer::jobs(const std::string& name) {
  const Http h = connect_to(port_);
  cups_job_t* list = nullptr;
  const int n = cupsGetJobs2(h.get(), &list, name.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<Job> found;
  // A failed call gives a count of -1; without the max it would turn into a huge size. The loop
  // then does not run and the list is empty.
  found.reserve(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i)
    found.push_back({list[i].id, list[i].state, list[i].title != nullptr ? list[i].title : "",
                     list[i].format != nullptr ? list[i].format : ""});
  cupsFreeJobs(n, list);
  std::sort(found.begin(), found.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
  return found;
}

bool CupsServer::runs_job_processes() const {
  // A job's filters and backend are children of cupsd; one that is stopping may still
  // write to its device file after the job's state has changed.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    // Only the entries of /proc whose names are all digits are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // pid (command) state ppid ...: the command may hold blanks and parentheses.
    const std::size_t close = stat.rfind(')');
    // A process may end between the listing and the read; its text is then empty and it is
    // skipped.
    if (close == std::string::npos) continue;
    char state = 0;
    pid_t ppid = 0;
    // For "12 (a) b) S 7 ..." the last parenthesis is the one after b, which leaves " S 7 ...":
    // state S, parent 7.
    std::istringstream(stat.substr(close + 1)) >> state >> ppid;
    // A zombie has finished and can write nothing more, so it does not count even while cupsd has
    // yet to reap it.
    if (ppid == pid_ && state != 'Z') return true;
  }
  return false;
}

// Needs both signs of rest: no live child of cupsd, for whichever queue, and no unfinished job in
// this one. The state is checked before the deadline, so even a timeout of zero gets one look.
bool CupsServer::wait_idle(const std::string& name, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    bool busy = runs_job_processes();
    // States below IPP_JSTATE_STOPPED are pending, held and processing. A job waiting in a paused
    // queue therefore counts as busy and the wait runs to its timeout; stopped, cancelled, aborted
    // and completed jobs do not.
    for (const Job& j : jobs(name)) busy = busy || j.state < IPP_JSTATE_STOPPED;
    if (!busy) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Reads whatever has been written so far, so call wait_idle() first to get a whole job.
std::string CupsServer::output(const std::string& name) const {
  return read_file(out_file(name));
}

// Each line of the error log opens with a letter for its level, E for an error. The log is the
// whole server's, so errors from other queues are included; without a log the result is empty.
std::string CupsServer::error_lines() const {
  const fs::path log = dir_ / "log" / "error_log";
  std::string errors;
  if (!fs::exists(log)) return errors;
  for (const std::string& line : split(read_file(log), '\n'))
    if (line.starts_with("E ")) errors += line + "\n";
  return errors;
}

// Does not wait by itself, so the caller must have seen wait_idle() succeed.
void expect_one_clean_job_holding(CupsServer& cups, const std::string& queue,
                                  std::initializer_list<const char*> texts) {
  const auto jobs = cups.jobs(queue);
  // ASSERT leaves this function when the count is wrong, which protects jobs[0] below; the calling
  // test itself goes on.
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
  EXPECT_EQ(cups.error_lines(), "") << "no illegal input";
  const std::string out = cups.output(queue);
  for (const char* text : texts)
    EXPECT_NE(out.find(text), std::string::npos) << ::testing::PrintToString(text) << " in\n"
                                                 << out;
}

}  // namespace reelix::testing
