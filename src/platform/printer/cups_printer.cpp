#include "platform/printer/cups_printer.h"

#include <cups/cups.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/platform_error.h"
#include "platform/printer/text_layout.h"

namespace reelix {

namespace {

// The status bytes of a queue that is not ready: an unknown queue or an unreachable
// server is a printer that is not there (not selected); a stopped queue, or one that
// refuses jobs, is selected but in error.
constexpr std::uint8_t kAbsent = 0x00;
constexpr std::uint8_t kInError = 0x98;
constexpr std::int64_t kAskAtLeastEveryMs = 1000;
constexpr std::size_t kReplayChunk = 64 * 1024;
constexpr int kConnectTimeoutMs = 5000;
// Long enough for the filters to take the listing or fail on it, short enough that a
// real printer still busy with the paper does not keep the user waiting long.
constexpr std::int64_t kWatchJobMs = 5000;
constexpr std::int64_t kWatchPauseMaxMs = 200;

std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct DestDeleter {
  void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
using Dest = std::unique_ptr<cups_dest_t, DestDeleter>;

Dest find_destination(const std::string& queue) {
  return Dest(
      cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(), nullptr));
}

std::string option(const cups_dest_t& d, const char* name) {
  const char* v = cupsGetOption(name, d.num_options, d.options);
  return v != nullptr ? v : "";
}

constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;

// The queue's default paper and the margins its printer leaves, as CUPS knows them
// from the driver or the printer itself; empty when it cannot say.
std::optional<Paper> default_paper(http_t* http, cups_dest_t* dest) {
  cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
  if (info == nullptr) return std::nullopt;
  cups_size_t size{};
  const int known = cupsGetDestMediaDefault(http, dest, info, 0, &size);
  cupsFreeDestInfo(info);
  if (known == 0) return std::nullopt;
  const auto pt = [](int hundredths_mm) { return hundredths_mm * kPointsPerHundredthMm; };
  return Paper{pt(size.width), pt(size.length), pt(size.left),
               pt(size.right), pt(size.top),    pt(size.bottom)};
}

// Whether the queue's driver takes the text itself (a text-only printer's driver, a
// pass-through) rather than having CUPS's text filter set it out on pages: such a
// driver reads the layout options in its own units, or not at all. A queue without a
// driver file is set out by CUPS.
bool driver_takes_text(http_t* http, const std::string& queue) {
  std::FILE* ppd = std::tmpfile();
  if (ppd == nullptr) return false;
  const std::string resource = "/printers/" + queue + ".ppd";
  bool takes_text = false;
  if (cupsGetFd(http, resource.c_str(), fileno(ppd)) == HTTP_STATUS_OK) {
    std::rewind(ppd);
    std::array<char, 1024> line{};
    while (!takes_text && std::fgets(line.data(), line.size(), ppd) != nullptr) {
      const std::string_view l = line.data();
      takes_text = (l.starts_with("*cupsFilter:") || l.starts_with("*cupsFilter2:")) &&
                   l.find("\"text/plain ") != std::string_view::npos;
    }
  }
  (void)std::fclose(ppd);  // scratch: nothing is lost
  return takes_text;
}

struct OptionsDeleter {
  int count = 0;
  void operator()(cups_option_t* o) const { cupsFreeOptions(count, o); }
};

[[noreturn]] void fail(const std::string& what) {
  throw PlatformError(what + ": " + cupsLastErrorString());
}

}  // namespace

CupsPrinter::CupsPrinter(std::string queue) : queue_(std::move(queue)) {}

void CupsPrinter::name_job(std::string_view name) {
  job_name_ = name;
}

CupsPrinter::~CupsPrinter() {
  cancel_job();
}

std::uint8_t CupsPrinter::ask_server() {
  const Dest d = find_destination(queue_);
  if (!d) return kAbsent;
  const bool stopped = option(*d, "printer-state") == std::to_string(IPP_PSTATE_STOPPED);
  const bool accepting = option(*d, "printer-is-accepting-jobs") == "true";
  if (stopped || !accepting) return kInError;
  if (!job_started_) destination_ = d->name;
  return kPrinterReady;
}

std::uint8_t CupsPrinter::status() {
  const std::int64_t now = now_ms();
  if (!job_started_ || ask_again_ || last_status_ != kPrinterReady ||
      now - asked_at_ms_ >= kAskAtLeastEveryMs) {
    last_status_ = ask_server();
    asked_at_ms_ = now;
    ask_again_ = false;
  }
  return last_status_;
}

void CupsPrinter::open_job() {
  const std::string wanted = destination_.empty() ? queue_ : destination_;
  const Dest d = find_destination(wanted);
  if (!d) fail(wanted.empty() ? "no default printer queue" : "no printer queue " + wanted);
  destination_ = d->name;
  http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                       kConnectTimeoutMs, nullptr);
  if (http_ == nullptr) fail("cannot reach the print server");
  // CUPS's text filter sets the text out on the queue's paper as these say.
  cups_option_t* list = nullptr;
  int count = 0;
  if (!driver_takes_text(http_, destination_)) {
    for (const auto& [name, value] : fit_page(default_paper(http_, d.get())).options())
      count = cupsAddOption(name.c_str(), value.c_str(), count, &list);
  }
  const std::unique_ptr<cups_option_t, OptionsDeleter> options(list, OptionsDeleter{count});
  job_ = cupsCreateJob(http_, destination_.c_str(), job_name_.c_str(), count, options.get());
  if (job_ == 0) {
    const std::string why = cupsLastErrorString();
    drop_stream();
    throw PlatformError("the queue " + destination_ + " refused the job: " + why);
  }
  if (cupsStartDocument(http_, destination_.c_str(), job_, job_name_.c_str(), kDocumentFormat, 1) !=
      HTTP_STATUS_CONTINUE) {
    drop_stream();
    fail("cannot start the listing on " + destination_);
  }
  if (copy_ == nullptr) return;
  // A job lost on the way is sent again whole.
  std::rewind(copy_);
  std::string chunk(kReplayChunk, '\0');
  for (;;) {
    const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), copy_);
    if (n == 0) break;
    stream(std::string_view(chunk.data(), n));
  }
  if (std::ferror(copy_) != 0) {
    drop_stream();
    throw PlatformError("cannot read back the listing kept for the printer");
  }
}

void CupsPrinter::stream(std::string_view bytes) {
  if (cupsWriteRequestData(http_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
    const std::string why = cupsLastErrorString();
    drop_stream();
    throw PlatformError("the print server did not take the listing: " + why);
  }
}

void CupsPrinter::write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (copy_ == nullptr) {
    copy_ = std::tmpfile();
    if (copy_ == nullptr) throw PlatformError("no room to keep the listing for the printer");
  }
  if (http_ == nullptr) open_job();
  const std::string text = text_.encode(bytes);
  stream(text);
  job_started_ = true;
  // Only bytes the server took are kept, so a retry of a failed write sends them once.
  if (std::fseek(copy_, 0, SEEK_END) != 0 ||
      std::fwrite(text.data(), 1, text.size(), copy_) != text.size()) {
    abandon();
    throw PlatformError("no room to keep the listing for the printer");
  }
  if (bytes.find('\f') != std::string_view::npos) ask_again_ = true;
}

void CupsPrinter::end_job() {
  if (!job_started_) return;
  if (http_ == nullptr) open_job();
  const ipp_status_t st = cupsFinishDocument(http_, destination_.c_str());
  if (st > IPP_STATUS_OK_CONFLICTING) {
    const std::string why = cupsLastErrorString();
    drop_stream();
    throw PlatformError("the print server did not finish the listing: " + why);
  }
  const int ended = wait_for_end();
  if (ended >= IPP_JSTATE_STOPPED && ended != IPP_JSTATE_COMPLETED) {
    // A stopped job could still be restarted and print beside the retry's new one.
    drop_stream();
    throw PlatformError(ended == IPP_JSTATE_STOPPED ? "the print server stopped the listing"
                                                    : "the print server did not print the listing");
  }
  httpClose(http_);
  http_ = nullptr;
  job_ = 0;
  job_started_ = false;
  destination_.clear();
  forget_copy();
}

int CupsPrinter::job_state() {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/jobs/%d", job_);
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "job-state");
  ipp_t* answer = cupsDoRequest(http_, request, "/");
  ipp_attribute_t* state = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
  const int value = state != nullptr ? ippGetInteger(state, 0) : 0;
  ippDelete(answer);
  return value;
}

int CupsPrinter::wait_for_end() {
  const std::int64_t until = now_ms() + kWatchJobMs;
  std::int64_t pause_ms = 5;
  for (;;) {
    const int state = job_state();
    // A server that cannot say has the job all the same: it is not sent twice.
    if (state == 0 || state >= IPP_JSTATE_STOPPED || now_ms() >= until) return state;
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    pause_ms = std::min(pause_ms * 2, kWatchPauseMaxMs);
  }
}

void CupsPrinter::drop_stream() noexcept {
  if (http_ != nullptr) httpClose(http_);
  http_ = nullptr;
  if (job_ != 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), job_, 0);
  job_ = 0;
}

void CupsPrinter::cancel_job() noexcept {
  abandon();
}

void CupsPrinter::abandon() noexcept {
  drop_stream();
  job_started_ = false;
  destination_.clear();
  forget_copy();
}

void CupsPrinter::forget_copy() noexcept {
  // The copy is scratch that is thrown away: a failed close loses nothing.
  if (copy_ != nullptr) (void)std::fclose(copy_);
  copy_ = nullptr;
}

}  // namespace reelix
