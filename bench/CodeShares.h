// Where a run spends its time, by whose code runs: the plug-in's own (its layers' libraries), the
// stand-in's (the host library, and the benchmark and shell in the program itself) and the
// libraries both call (the C and C++ runtimes, pugixml, cairo, libpng, zlib ...) with the system
// calls made from them. A thread of its own looks at the measured thread at a fixed rate of wall
// time: a running thread is interrupted and the interrupted instruction is counted for the module
// that holds it; a thread asleep in a system call (waiting for a reply, a lock, the disk) is
// counted for the libraries and system calls without an interruption. A thread interrupted again
// and again while it waits would see its waits fail (a socket library gives up a wait that is
// interrupted ten times in a row), so that the sampling would change what it measures.
//
//   CodeShares shares;    // the modules as loaded now
//   shares.Start();       // the calling thread is sampled from here
//   ... the run ...
//   shares.Stop();
//   shares.plugin, shares.standin, shares.libraries: the samples of each
//
// One sampling at a time in the process (the counts are the signal handler's).
#pragma once

#include <link.h>
#include <pthread.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace bench {

class CodeShares {
 public:
  enum Owner { kPlugin, kStandin, kLibraries, kOwners };
  // Samples a second: often enough for a run of a few milliseconds to be seen. The interruptions
  // are not free (on a virtual machine a run sampled so took up to a third longer), so a run whose
  // time is measured is not sampled.
  static constexpr long kRate = 2000;

  CodeShares() {
    Ranges().clear();
    dl_iterate_phdr(AddModule, &Ranges());
    std::sort(Ranges().begin(), Ranges().end(), [](const Range& a, const Range& b) { return a.from < b.from; });
  }
  ~CodeShares() { Stop(); }
  CodeShares(const CodeShares&) = delete;
  CodeShares& operator=(const CodeShares&) = delete;

  void Start() {
    for (int owner = 0; owner < kOwners; ++owner) Counts()[owner].store(0);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = OnSample;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPROF, &action, &fPrevious);
    fStop.store(false);
    const pthread_t sampled = pthread_self();
    const std::string stat = "/proc/self/task/" + std::to_string(static_cast<long>(syscall(SYS_gettid))) + "/stat";
    const int state = open(stat.c_str(), O_RDONLY | O_CLOEXEC);
    fSampler = std::thread([this, sampled, state] {
      timespec next;
      clock_gettime(CLOCK_MONOTONIC, &next);
      while (!fStop.load()) {
        next.tv_nsec += 1000000000L / kRate;
        if (next.tv_nsec >= 1000000000L) {
          next.tv_nsec -= 1000000000L;
          ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        if (fStop.load()) break;
        if (Waiting(state))
          Counts()[kLibraries].fetch_add(1, std::memory_order_relaxed);
        else
          pthread_kill(sampled, SIGPROF);
      }
      if (state >= 0) close(state);
    });
  }

  void Stop() {
    if (!fSampler.joinable()) return;
    fStop.store(true);
    fSampler.join();
    sigaction(SIGPROF, &fPrevious, nullptr);
    plugin = Counts()[kPlugin].load();
    standin = Counts()[kStandin].load();
    libraries = Counts()[kLibraries].load();
  }

  uint64_t plugin = 0, standin = 0, libraries = 0;

 private:
  struct Range {
    uintptr_t from, to;
    Owner owner;
  };
  // Filled before the sampling starts and only read by the signal handler.
  static std::vector<Range>& Ranges() {
    static std::vector<Range> ranges;
    return ranges;
  }
  static std::atomic<uint64_t>* Counts() {
    static std::atomic<uint64_t> counts[kOwners];
    return counts;
  }

  // True when the thread whose stat file is open on fd sleeps in the kernel ("S" or "D" after the
  // command's closing parenthesis); false when it runs or its state cannot be read.
  static bool Waiting(int fd) {
    if (fd < 0) return false;
    char text[512];
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return false;
    text[got] = '\0';
    const char* close = std::strrchr(text, ')');
    return close && close[1] == ' ' && (close[2] == 'S' || close[2] == 'D');
  }

  static Owner OwnerOf(const char* path) {
    const std::string name = path ? path : "";
    const std::string file = name.substr(name.find_last_of('/') + 1);
    if (name.empty()) return kStandin;  // the program: the benchmark and the host shell
    if (file.rfind("libqv_", 0) == 0 || file.rfind("libfolionet", 0) == 0) return kPlugin;
    if (file.rfind("libhost.so", 0) == 0) return kStandin;
    return kLibraries;
  }

  static int AddModule(dl_phdr_info* info, size_t, void* data) {
    auto* ranges = static_cast<std::vector<Range>*>(data);
    const Owner owner = OwnerOf(info->dlpi_name);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
      const ElfW(Phdr)& segment = info->dlpi_phdr[i];
      if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
      const uintptr_t from = info->dlpi_addr + segment.p_vaddr;
      ranges->push_back({from, from + segment.p_memsz, owner});
    }
    return 0;
  }

  static void OnSample(int, siginfo_t*, void* context) {
    uintptr_t pc = 0;
#if defined(__x86_64__)
    pc = static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    pc = static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#endif
    Owner owner = kLibraries;  // also code loaded after the modules were listed
    const std::vector<Range>& ranges = Ranges();
    size_t low = 0, high = ranges.size();
    while (low < high) {
      const size_t middle = (low + high) / 2;
      if (ranges[middle].to <= pc)
        low = middle + 1;
      else
        high = middle;
    }
    if (low < ranges.size() && ranges[low].from <= pc) owner = ranges[low].owner;
    Counts()[owner].fetch_add(1, std::memory_order_relaxed);
  }

  std::thread fSampler;
  std::atomic<bool> fStop{false};
  struct sigaction fPrevious {};
};

}  // namespace bench
