// The batch's reports, written on a thread of their own while the next dumps
// are read and analysed: the disk work of one dump overlaps the analysis of
// the next. What the batch does is what one thread doing it all in turn would
// do: the same reports put in place at the same moments, the same lines on
// stderr in the same order, every dump read as that thread would find it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/dumpfile.h"

namespace murelka {

class ReportWriter {
 public:
  // `filesPerFlush`: reports written before they are flushed and put in place together.
  explicit ReportWriter(std::size_t filesPerFlush);
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;
  ~ReportWriter();  // Finish()

  // Reads a dump. A dump that a report of this batch not yet in place may
  // replace, or that cannot be read while reports are waiting (it may be one
  // of them), is read again once the writer has caught up; and once more after
  // the waiting reports are put in place, when one of them replaces it.
  DumpLoad Load(const std::string& path);
  // Queues a report to be written under `path`.
  void Write(const std::string& path, std::string bytes);
  // Queues a line for stderr and the status that goes with it.
  void Say(std::string line, int status);
  // Puts every waiting report in place and ends the thread; returns the worst
  // status of everything queued.
  int Finish();

 private:
  struct Job {
    enum Kind { kWrite, kSay, kSync, kCommit } kind;
    std::uint64_t number;
    WriteTarget target;
    std::string bytes;  // the report, or the line to say
    int status = 0;
  };
  // A report queued and perhaps not yet in place, as the analysing thread knows it.
  struct Pending {
    std::uint64_t number;
    std::string path;  // the file it replaces or creates
    bool exists;       // then its identity:
    std::pair<std::uint64_t, std::uint64_t> identity;
  };

  void Queue(Job job);
  void HandOver();  // gives the jobs gathered so far to the writer
  void Run();
  void Handle(Job& job);  // the writer's work on one job
  void CommitBatch(std::uint64_t through);

  // The analysing thread's side.
  void Drop();     // forgets pending reports that are in place by now
  void CatchUp();  // waits until the writer has done every job queued so far
  bool MayAffect(const WriteTarget& target) const;
  bool WaitingReplaces(const DumpLoad& load);  // after CatchUp: as one thread would decide

  const std::size_t filesPerFlush_;

  std::mutex mutex_;
  std::condition_variable queued_, done_;
  std::deque<Job> jobs_;
  std::vector<Job> spent_;  // written, to be freed by the analysing thread
  bool finishing_ = false;
  std::uint64_t syncedThrough_ = 0;
  // Every report queued up to this number is in place, failed or written into a device.
  std::atomic<std::uint64_t> committedThrough_ = 0;

  // The writer's (the analysing thread looks at it only while the writer is idle).
  AtomicFileBatch batch_;
  int worst_ = 0;

  // The analysing thread's own.
  std::vector<Job> gathered_;  // jobs not yet handed over: a few reports go together
  std::uint64_t lastNumber_ = 0;
  std::deque<Pending> pending_;
  std::multiset<std::string> pendingPaths_;
  std::multiset<std::pair<std::uint64_t, std::uint64_t>> pendingIdentities_;

  std::thread thread_;
  bool threaded_ = false;  // without a thread (none could be started) the jobs are done at once
};

}  // namespace murelka
