// CupsServer: a private cupsd for one test, on a free loopback port, with its whole
// configuration, spool and logs in a folder of its own; queues print into files
// through a pass-through text driver, so a test reads back the bytes sent (or through
// cups-filters' text-only driver, CUPS's text-to-PDF filters as a PDF printer has them,
// or a filter that fails every job).
//
//   CupsServer cups;                       // throws std::runtime_error when it cannot
//   cups.add_queue("listing");             // idle, accepting, output in a file
//   ::setenv("CUPS_SERVER", cups.address().c_str(), 1);
//   ... print ...
//   ASSERT_TRUE(cups.wait_idle("listing"));
//   EXPECT_EQ(cups.output("listing"), expected);
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace reelix::testing {

class CupsServer {
 public:
  CupsServer();
  ~CupsServer();  // stops cupsd
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  std::string address() const;  // "127.0.0.1:PORT", for CUPS_SERVER
  // Stops cupsd and starts it again on the same port, queues and jobs kept, as after
  // a restart of the print service: open connections break.
  void restart();
  enum class Driver {
    pass_through,     // the file gets the bytes as sent
    text_only_cp437,  // cups-filters' Generic Text-Only Printer, PrinterEncoding=CP437
    failing,          // every job's filter fails: the job ends stopped, nothing printed
    pdf_on_a4,        // text set out by texttopdf on A4, Letter or Legal (a quarter
    pdf_on_letter,    // inch margin, half at top and bottom); the file gets the PDF
    pdf_on_legal,
  };
  // An idle queue that accepts jobs and writes each one over its file. Adding a queue
  // that is there changes its driver.
  void add_queue(const std::string& name, bool make_default = false,
                 Driver driver = Driver::pass_through);
  void stop_queue(const std::string& name);  // as after a paper jam: jobs wait
  void start_queue(const std::string& name);
  void reject_jobs(const std::string& name);
  void accept_jobs(const std::string& name);
  void cancel_job(const std::string& name, int id);  // as an operator would, with cancel

  struct Job {
    int id;
    int state;  // ipp_jstate_t
    std::string title;
    std::string format;
  };
  // Every job the queue has seen, oldest first.
  std::vector<Job> jobs(const std::string& name);
  // Until the queue holds no job that is pending, held or printing and the server runs
  // no filter or backend, so that nothing more can reach a device file.
  bool wait_idle(const std::string& name,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // What the queue's device received from its last job.
  std::string output(const std::string& name) const;
  std::filesystem::path output_file(const std::string& name) const;
  // The error lines ("E [...] ...") of the server's log, one job's filter errors among them.
  std::string error_lines() const;

 private:
  std::filesystem::path out_file(const std::string& name) const;
  void upload_queue(const std::string& name, const std::string& ppd_file);
  void printer_request(int op, const std::string& name);
  void write_config();
  void start();
  void stop();
  std::string log_tail() const;
  bool runs_job_processes() const;

  TempDir dir_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// The queue saw one job, it completed, the server logged no error, and the device
// received every one of `texts` (as the driver writes them).
void expect_one_clean_job_holding(CupsServer& cups, const std::string& queue,
                                  std::initializer_list<const char*> texts);

}  // namespace reelix::testing
