/*
 * Builds the start-up context from the compiled-in configuration, either on the calling thread or
 * on a temporary one with a larger stack. The threaded form passes its input and result through a
 * Job on the caller's stack.
 */
#include "shell/app_context.h"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <optional>

namespace korvel::shell {

AppContext build_app_context(const AssetTable& assets) {
  const AppConfig& config = app_config();
  std::filesystem::path data = app_data_dir(config.identifier);
  return AppContext{&config, &assets, Authority(window_capability(), data), data};
}

namespace {

struct Job {
  const AssetTable* assets;
  std::optional<AppContext> context;
};

void* build_on_thread(void* raw) {
  auto* job = static_cast<Job*>(raw);
  try {
    job->context.emplace(build_app_context(*job->assets));
  } catch (...) {
    // An exception leaving a thread's start function would end the process, so failure is reported
    // as an empty context.
    job->context.reset();
  }
  return nullptr;
}

}  // namespace

Result<AppContext> build_app_context_on_thread(const AssetTable& assets) {
  Job job{&assets, std::nullopt};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextStackSize);
  pthread_t thread;
  int error = pthread_create(&thread, &attributes, build_on_thread, &job);
  pthread_attr_destroy(&attributes);
  // pthread_create returns its error code instead of setting errno.
  if (error != 0) return fail(std::string("unable to create thread with 8MiB stack: ") + std::strerror(error));
  pthread_setname_np(thread, "context-build");
  // The join must come before the context is read and before `job` goes out of scope.
  pthread_join(thread, nullptr);
  if (!job.context) return fail("the generated application context failed during its creation");
  return std::move(*job.context);
}

}  // namespace korvel::shell
