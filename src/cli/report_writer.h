// The batch's reports, written on a thread of their own while the next dumps
// are read and analysed: the disk work of one dump overlaps the analysis of
// the next. Everything the batch says on stderr goes through the writer, in
// the order of the dumps, so the output is the same as one thread would give.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analysis/dumpfile.h"

namespace murelka {

// The line murelka-cli says when `path` cannot be written.
std::string SaveFailedLine(const std::string& path, const std::string& reason);

class ReportWriter {
 public:
  // `filesPerFlush`: reports written before they are flushed and put in place together.
  explicit ReportWriter(std::size_t filesPerFlush);
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;
  ~ReportWriter();  // Finish()

  // Queues a report for `target` (looked up with ResolveWriteTarget).
  void Write(WriteTarget target, std::string bytes);
  // Queues a line for stderr and the status that goes with it.
  void Say(std::string line, int status);

  // True when a report queued and not yet in place replaces the file `device`, `inode`.
  bool Replaces(std::uint64_t device, std::uint64_t inode);
  // True when any report queued is not yet in place.
  bool AnyWaiting();
  // Waits until every report queued so far is in place (or has failed).
  void Commit();
  // Commits and ends the thread; returns the worst status of everything queued.
  int Finish();

 private:
  struct Job {
    enum Kind { kWrite, kSay, kCommit } kind;
    std::uint64_t number;
    WriteTarget target;
    std::string bytes;  // the report, or the line to say
    int status = 0;
  };
  // Identity of the file a queued report replaces, kept by the analysing thread.
  struct Pending {
    std::uint64_t number;
    bool replaces;
    std::uint64_t device, inode;
  };

  void Queue(Job job);
  void HandOver();  // gives the jobs gathered so far to the writer
  void Run();
  void Drop();  // forgets pending reports that are in place by now

  const std::size_t filesPerFlush_;
  mutable std::mutex mutex_;
  std::condition_variable queued_, done_;
  std::deque<Job> jobs_;
  std::vector<Job> spent_;  // written, to be freed by the analysing thread
  bool finishing_ = false;
  std::atomic<std::uint64_t> committedThrough_ = 0;  // every job up to this number is done and in place
  int worst_ = 0;

  // The analysing thread's own.
  std::vector<Job> gathered_;  // jobs not yet handed over: a few go together
  std::uint64_t lastNumber_ = 0;
  std::deque<Pending> pending_;

  std::thread thread_;
};

}  // namespace murelka
