// CupsPrinter: the printer port over a CUPS queue (a named one, or the system's
// default destination). Ready means the queue exists, accepts jobs and is not stopped;
// a job is one UTF-8 text document under its name, streamed as it is written, set out
// for the queue's paper (text_layout.h) unless its driver takes text as it is, and a
// job that CUPS ends in any state but completed is a job that failed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/printer/print_encoding.h"
#include "platform/printer_port.h"

// CUPS's own name for its connection, declared here to keep cups.h out of this header.
using http_t = struct _http_s;  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace reelix {

class CupsPrinter final : public PrinterPort {
 public:
  static constexpr const char* kJobName = "Reelix listing";  // until name_job() says
  // CUPS's text filters read UTF-8 and nothing else.
  static constexpr const char* kDocumentFormat = "text/plain;charset=utf-8";

  // An empty name stands for the default destination, looked up at every check.
  explicit CupsPrinter(std::string queue);
  ~CupsPrinter() override;  // an unfinished job is cancelled
  CupsPrinter(const CupsPrinter&) = delete;
  CupsPrinter& operator=(const CupsPrinter&) = delete;

  // Asks the server when no job is open, after each page of a job (a form feed), after
  // an answer of not ready, and at least once a second; otherwise the last answer.
  std::uint8_t status() override;
  void name_job(std::string_view name) override;
  // A failed stream loses the job on the server; the next write or end_job() starts a
  // new one with every byte of the job so far, so the paper copy is never half a job.
  void write(std::string_view bytes) override;
  // Once the document is in, watches the job for a few seconds: stopped, cancelled or
  // aborted there throws, and the retry sends the whole job again. One still waiting
  // or printing when the watch ends is left to the queue.
  void end_job() override;
  void cancel_job() noexcept override;

 private:
  std::uint8_t ask_server();
  void open_job();  // creates the job and replays the copy; throws PlatformError
  void stream(std::string_view bytes);
  int job_state();              // ipp_jstate_t, or 0 when the server does not say
  int wait_for_end();           // the state that ended the job, or the last one seen
  void drop_stream() noexcept;  // the job is gone: the next write starts a new one
  void abandon() noexcept;      // the job and its copy are gone
  void forget_copy() noexcept;

  std::string queue_;
  std::string job_name_ = kJobName;
  PrintEncoding text_ = PrintEncoding::utf8();
  std::string destination_;  // the queue the open job goes to
  http_t* http_ = nullptr;   // the job's own connection, open while it streams
  int job_ = 0;
  std::FILE* copy_ = nullptr;  // the job's bytes so far, to replay into a new job
  bool job_started_ = false;   // something has been written since the last end
  bool ask_again_ = true;
  std::uint8_t last_status_ = 0;
  std::int64_t asked_at_ms_ = 0;
};

}  // namespace reelix
