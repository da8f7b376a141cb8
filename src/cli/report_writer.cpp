#include "cli/report_writer.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace murelka {

namespace {

// Reports queued and not yet taken by the writer: a bound on the memory they
// hold, and on how far the analysis runs ahead of the disk. They are handed
// over a few at a time: waking a thread costs more than writing one report.
constexpr std::size_t kMaxQueued = 16;
constexpr std::size_t kTakenTogether = 4;
constexpr int kWriteFailed = 5;  // murelka-cli's status when the output cannot be written

void Err(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

void SaveFailed(const std::string& path, const std::string& reason) { Err(SaveFailedLine(path, reason)); }

}  // namespace

std::string SaveFailedLine(const std::string& path, const std::string& reason) {
  return "murelka-cli: " + path + ": ファイルを保存できません (" + reason + ")\n";
}

ReportWriter::ReportWriter(std::size_t filesPerFlush)
    : filesPerFlush_(filesPerFlush), thread_([this] { Run(); }) {}

ReportWriter::~ReportWriter() { Finish(); }

void ReportWriter::Queue(Job job) {
  const bool now = job.kind == Job::kCommit;
  gathered_.push_back(std::move(job));
  if (now || gathered_.size() >= kTakenTogether) HandOver();
}

void ReportWriter::HandOver() {
  std::vector<Job> spent;  // freed here, after the lock is let go
  std::unique_lock lock(mutex_);
  spent.swap(spent_);
  done_.wait(lock, [this] { return jobs_.size() < kMaxQueued; });
  for (Job& job : gathered_) jobs_.push_back(std::move(job));
  gathered_.clear();
  queued_.notify_one();
}

void ReportWriter::Write(WriteTarget target, std::string bytes) {
  const std::uint64_t number = ++lastNumber_;
  pending_.push_back({number, target.exists && !target.writeInto, target.device, target.inode});
  Queue({Job::kWrite, number, std::move(target), std::move(bytes), 0});
}

void ReportWriter::Say(std::string line, int status) {
  Queue({Job::kSay, ++lastNumber_, {}, std::move(line), status});
}

void ReportWriter::Drop() {
  const std::uint64_t through = committedThrough_.load();
  while (!pending_.empty() && pending_.front().number <= through) pending_.pop_front();
}

bool ReportWriter::AnyWaiting() {
  Drop();
  return !pending_.empty();
}

bool ReportWriter::Replaces(std::uint64_t device, std::uint64_t inode) {
  Drop();
  return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) {
    return p.replaces && p.device == device && p.inode == inode;
  });
}

void ReportWriter::Commit() {
  const std::uint64_t number = ++lastNumber_;
  Queue({Job::kCommit, number, {}, {}, 0});
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return committedThrough_ >= number; });
  pending_.clear();
}

int ReportWriter::Finish() {
  if (thread_.joinable()) {
    if (!gathered_.empty()) HandOver();
    {
      std::lock_guard lock(mutex_);
      finishing_ = true;
      queued_.notify_one();
    }
    thread_.join();
    pending_.clear();
  }
  return worst_;
}

void ReportWriter::Run() {
  AtomicFileBatch batch;
  int worst = 0;
  auto commit = [&](std::uint64_t through) {
    for (const AtomicFileBatch::Failure& failure : batch.Commit()) {
      SaveFailed(failure.path, failure.reason);
      worst = std::max(worst, kWriteFailed);
    }
    std::lock_guard lock(mutex_);
    committedThrough_ = through;
    worst_ = worst;
    done_.notify_all();
  };
  std::uint64_t last = 0;
  std::deque<Job> taken;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [this] { return !jobs_.empty() || finishing_; });
      if (jobs_.empty()) break;  // finishing, and nothing is left
      // The jobs written last go back to the analysing thread to be freed
      // there: the heap they came from is then worked on by that thread only.
      for (Job& job : taken) spent_.push_back(std::move(job));
      taken.clear();
      taken.swap(jobs_);
      done_.notify_all();  // room in the queue
    }
    for (Job& job : taken) {
      last = job.number;
      switch (job.kind) {
        case Job::kWrite: {
          std::string reason;
          if (!batch.Write(job.target, job.bytes, reason)) {
            SaveFailed(job.target.requested, reason);
            worst = std::max(worst, kWriteFailed);
          }
          if (batch.Waiting() >= filesPerFlush_) commit(job.number);
          break;
        }
        case Job::kSay:
          Err(job.bytes);
          worst = std::max(worst, job.status);
          break;
        case Job::kCommit:
          commit(job.number);
          break;
      }
    }
  }
  commit(last);
}

}  // namespace murelka
