// engine_fetch: downloads one file through the engine's seven exported functions, as the
// program does (a task parameter record in, task info records out), and prints what it took.
// The benchmarks run it beside aria2c and curl.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/engine_stage.h"
#include "bench/fetch_options.h"
#include "bench/peak_memory.h"
#include "bench/xldl_library.h"
#include "download/task_info_record.h"
#include "download/task_param_record.h"

namespace {

using namespace starsail;
using namespace starsail::bench;
using Clock = std::chrono::steady_clock;

// The program polls about once a second; a benchmark wants the end within a few milliseconds.
constexpr auto pollInterval = std::chrono::milliseconds(20);

// XL_Init now, XL_UnInit when it goes.
class EngineSession {
 public:
  explicit EngineSession(const XldlLibrary& engine) : engine_(engine) {
    if (!engine_.init()) throw std::runtime_error("XL_Init failed");
  }
  ~EngineSession() { engine_.uninit(); }
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;

 private:
  const XldlLibrary& engine_;
};

struct Outcome {
  std::int32_t state = 0;
  std::int32_t failCode = 0;
  std::int64_t bytes = 0;
  std::int32_t connections = 0;  // the most the engine reported at once
  double seconds = 0;
  // By the wall clock, so that the transfers of several processes can be laid side by side.
  double startedAt = 0;
  double endedAt = 0;
  // From the first look that found every byte on disk to the end of the task: the wait after
  // the last byte, the engine's digest included.
  double afterLastByte = -1;
  std::string sha256;  // the engine's, computed while it downloaded; empty when it has none
};

double epochSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The way a crash or a power cut ends a download: no chance to save anything.
[[noreturn]] void killSelf(std::int64_t bytes) {
  std::printf("killed bytes=%lld\n", static_cast<long long>(bytes));
  std::fflush(stdout);
  std::raise(SIGKILL);
  std::abort();
}

bool finished(std::int32_t state) { return state == XL_STAT_COMPLETE || state == XL_STAT_CANCELLED; }

Outcome download(const XldlLibrary& engine, const FetchOptions& options) {
  TaskParamRecord param;
  if (!param.build(options.url, {}, {}, options.name, options.folder.string(), false, true, options.resume)) {
    throw std::runtime_error("cannot build the task parameter record");
  }
  TaskInfoRecord info;
  if (!info.build()) throw std::runtime_error("cannot build the task info record");

  const XL_TASK task = engine.createTask(param.data());
  if (!task) throw std::runtime_error("XL_CreateTask refused the task");
  Outcome outcome;
  outcome.startedAt = epochSeconds();
  const auto started = Clock::now();
  if (!engine.startTask(task)) throw std::runtime_error("XL_StartTask failed");

  std::optional<Clock::time_point> lastByte;
  do {
    std::this_thread::sleep_for(pollInterval);
    if (!engine.queryTaskInfoEx(task, info.data())) throw std::runtime_error("XL_QueryTaskInfoEx failed");
    if (!lastByte && info.nTotalSize() > 0 && info.nTotalDownload() == info.nTotalSize()) lastByte = Clock::now();
    outcome.connections = std::max(outcome.connections, info.nSrcTotal());
    if (options.killAt && info.nTotalSize() > 0 && info.nTotalDownload() >= *options.killAt * info.nTotalSize()) {
      killSelf(info.nTotalDownload());
    }
  } while (!finished(info.stat()));
  const auto ended = Clock::now();
  outcome.seconds = std::chrono::duration<double>(ended - started).count();
  if (lastByte) outcome.afterLastByte = std::chrono::duration<double>(ended - *lastByte).count();
  char digest[65] = {};
  if (engine.queryTaskSha256 && engine.queryTaskSha256(task, digest)) outcome.sha256 = digest;
  outcome.endedAt = epochSeconds();
  outcome.state = info.stat();
  outcome.failCode = info.fail_code();
  outcome.bytes = info.nTotalDownload();
  engine.deleteTask(task);
  return outcome;
}

void print(const Outcome& outcome) {
  const double mib = static_cast<double>(outcome.bytes) / (1 << 20);
  std::printf("state=%d fail_code=%d bytes=%lld seconds=%.3f mib_per_s=%.1f connections=%d peak_rss_kib=%llu "
              "started_at=%.3f ended_at=%.3f after_last_byte=%.3f sha256=%s\n",
              outcome.state, outcome.failCode, static_cast<long long>(outcome.bytes), outcome.seconds,
              outcome.seconds > 0 ? mib / outcome.seconds : 0.0, outcome.connections,
              static_cast<unsigned long long>(peakResidentKib().value_or(0)), outcome.startedAt, outcome.endedAt,
              outcome.afterLastByte, outcome.sha256.empty() ? "-" : outcome.sha256.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = parseFetchOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "engine_fetch: %s\n%s", error.c_str(), fetchUsage);
    return 2;
  }
  try {
    std::optional<EngineStage> stage;
    std::vector<std::string> settings = options->settings;
    if (options->connections) settings.insert(settings.begin(), "connections=" + std::to_string(*options->connections));
    if (!settings.empty()) stage.emplace(options->library, settings);
    const XldlLibrary engine(stage ? stage->library() : options->library);
    Outcome outcome;
    {
      const EngineSession session(engine);
      outcome = download(engine, *options);
    }
    print(outcome);
    return outcome.state == XL_STAT_COMPLETE ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "engine_fetch: %s\n", e.what());
    return 1;
  }
}
