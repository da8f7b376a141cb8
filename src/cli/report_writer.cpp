#include "cli/report_writer.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/output.h"

namespace murelka {

namespace {

// Reports queued and not yet taken by the writer: a bound on the memory they
// hold, and on how far the analysis runs ahead of the disk. They are handed
// over sixteen at a time: waking the other thread costs more than writing a
// report, and on a busy virtual machine far more (4 at a time was slower than
// one thread there; 16 and 32 as fast or faster).
constexpr std::size_t kMaxQueued = 48;
constexpr std::size_t kTakenTogether = 16;
}  // namespace

ReportWriter::ReportWriter(std::size_t filesPerFlush) : filesPerFlush_(filesPerFlush) {
  try {
    thread_ = std::thread([this] { Run(); });
    threaded_ = true;
  } catch (const std::system_error&) {
    // No thread to be had (a process limit): the same work, done in turn.
  }
}

ReportWriter::~ReportWriter() { Finish(); }

// The analysing thread's side.

void ReportWriter::Queue(Job job) {
  const bool now = job.kind != Job::kWrite;
  gathered_.push_back(std::move(job));
  if (!threaded_ || now || gathered_.size() >= kTakenTogether) HandOver();
}

void ReportWriter::HandOver() {
  if (!threaded_) {
    for (Job& job : gathered_) Handle(job);
    gathered_.clear();
    return;
  }
  std::vector<Job> spent;  // freed here, after the lock is let go
  std::unique_lock lock(mutex_);
  spent.swap(spent_);
  done_.wait(lock, [this] { return jobs_.size() < kMaxQueued; });
  for (Job& job : gathered_) jobs_.push_back(std::move(job));
  gathered_.clear();
  queued_.notify_one();
}

void ReportWriter::Drop() {
  const std::uint64_t through = committedThrough_.load();
  while (!pending_.empty() && pending_.front().number <= through) {
    const Pending& done = pending_.front();
    pendingPaths_.erase(pendingPaths_.find(done.path));
    if (done.exists) pendingIdentities_.erase(pendingIdentities_.find(done.identity));
    pending_.pop_front();
  }
}

void ReportWriter::CatchUp() {
  const std::uint64_t number = ++lastNumber_;
  Queue({Job::kSync, number, {}, {}, 0});
  if (!threaded_) return;
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return syncedThrough_ >= number; });
}

bool ReportWriter::MayAffect(const WriteTarget& target) const {
  // What a name stands for changes only when an earlier report is put in place
  // under it, or, for a link, where the link leads.
  return target.link || pendingPaths_.count(target.path) != 0 ||
         (target.exists && pendingIdentities_.count({target.device, target.inode}) != 0);
}

bool ReportWriter::WaitingReplaces(const DumpLoad& load) {
  std::lock_guard lock(mutex_);  // the writer is idle: the lock only orders this look after its work
  return batch_.Waiting() > 0 && (!load.ok || batch_.Replaces(load.device, load.inode));
}

DumpLoad ReportWriter::Load(const std::string& path) {
  Drop();  // before the dump is read: whatever is put in place later still counts as pending
  DumpLoad load = LoadDumpFile(path);
  if (pending_.empty()) return load;
  if (load.ok && pendingIdentities_.count({load.device, load.inode}) == 0) return load;
  // It may be, or may become, one of this batch's reports: read it when the
  // writer has caught up, then decide as one thread would have.
  CatchUp();
  load = LoadDumpFile(path);
  if (!WaitingReplaces(load)) return load;
  const std::uint64_t number = ++lastNumber_;
  Queue({Job::kCommit, number, {}, {}, 0});
  if (threaded_) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return committedThrough_.load() >= number; });
  }
  return LoadDumpFile(path);
}

void ReportWriter::Write(const std::string& path, std::string bytes) {
  Drop();
  WriteTarget target = ResolveWriteTarget(path);
  if (MayAffect(target)) {
    CatchUp();  // the name now stands for what it will when this report is written
    target = ResolveWriteTarget(path);
  }
  const std::uint64_t number = ++lastNumber_;
  if (!target.writeInto) {
    pending_.push_back({number, target.path, target.exists, {target.device, target.inode}});
    pendingPaths_.insert(target.path);
    if (target.exists) pendingIdentities_.insert({target.device, target.inode});
  }
  Queue({Job::kWrite, number, std::move(target), std::move(bytes), 0});
}

void ReportWriter::Say(std::string line, int status) {
  Queue({Job::kSay, ++lastNumber_, {}, std::move(line), status});
}

int ReportWriter::Finish() {
  if (threaded_) {
    if (!gathered_.empty()) HandOver();
    {
      std::lock_guard lock(mutex_);
      finishing_ = true;
      queued_.notify_one();
    }
    thread_.join();
    threaded_ = false;
  } else {
    HandOver();
    CommitBatch(lastNumber_);
  }
  pending_.clear();
  pendingPaths_.clear();
  pendingIdentities_.clear();
  return worst_;
}

// The writer's side.

void ReportWriter::CommitBatch(std::uint64_t through) {
  for (const AtomicFileBatch::Failure& failure : batch_.Commit()) {
    SaveFailed(failure.path, failure.reason);
    worst_ = std::max<int>(worst_, kWriteFailed);
  }
  std::lock_guard lock(mutex_);
  committedThrough_ = through;
  done_.notify_all();
}

void ReportWriter::Handle(Job& job) {
  switch (job.kind) {
    case Job::kWrite: {
      std::string reason;
      if (!batch_.Write(job.target, job.bytes, reason)) {
        SaveFailed(job.target.requested, reason);
        worst_ = std::max<int>(worst_, kWriteFailed);
      }
      if (batch_.Waiting() >= filesPerFlush_) CommitBatch(job.number);
      break;
    }
    case Job::kSay:
      Err(job.bytes);
      worst_ = std::max(worst_, job.status);
      break;
    case Job::kSync:
      break;
    case Job::kCommit:
      CommitBatch(job.number);
      break;
  }
  // Nothing waiting: every report so far is in place, failed or written into a device.
  if (batch_.Waiting() == 0) committedThrough_ = job.number;
  if (job.kind == Job::kSync) {
    std::lock_guard lock(mutex_);
    syncedThrough_ = job.number;
    done_.notify_all();
  }
}

void ReportWriter::Run() {
  std::uint64_t last = 0;
  std::deque<Job> taken;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [this] { return !jobs_.empty() || finishing_; });
      if (jobs_.empty()) break;  // finishing, and nothing is left
      // The jobs done last go back to the analysing thread to be freed there:
      // the heap they came from is then worked on by that thread only.
      for (Job& job : taken) spent_.push_back(std::move(job));
      taken.clear();
      taken.swap(jobs_);
      done_.notify_all();  // room in the queue
    }
    for (Job& job : taken) {
      last = job.number;
      Handle(job);
    }
  }
  CommitBatch(last);
}

}  // namespace murelka
