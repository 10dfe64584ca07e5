/*
 * Connects the setup screen to the real system: a size check over curl, the first install, the
 * folder picker, free disk space and the start of a program. Both jobs are abandoned once started
 * and answer through the reply channel they were given. The lambdas copy the environment, so the
 * move of the original into the result has to come after them.
 */
#include "app/setup_services.h"
#include "net/curl_transport.h"
#include "platform/files/disk_space.h"
#include "platform/process/process.h"
#include "platform/shell/folder_picker.h"
#include "setup/size_check_job.h"

namespace quarnel {

SetupServices system_setup_services(Environment environment, WindowShell& shell) {
  SetupServices services;
  const std::shared_ptr<Transport> transport = std::make_shared<CurlTransport>();
  // The inner fetch function takes its own share of the transport, because the job may still run
  // after this starter has returned.
  services.jobs.size_check = [transport](LauncherConfig config,
                                         std::shared_ptr<Channel<SizeResult>> reply) {
    // Unowned: closing the window ends the process with the job.
    start_size_check(
        std::move(config), [transport](const std::string& url) { return transport->fetch(url); },
        std::move(reply))
        .abandon();
  };
  services.jobs.install = [environment](FirstRunRequest request,
                                        std::shared_ptr<Channel<FirstRunResult>> reply) {
    start_first_install(std::move(request), environment, std::move(reply)).abandon();
  };
  services.pick_folder = platform::pick_folder;
  services.free_space = platform::free_disk_space;
  services.start_program =
      [environment](
          const std::filesystem::path& program, const std::vector<std::string>& arguments,
          const std::filesystem::path& working_folder) -> Result<EndProbe, std::error_code> {
    auto started =
        platform::start_detached(program, arguments, environment.variables(), working_folder);
    if (!started) return fail(started.error());
    // The probe owns the started process, so the exit code can be asked for as long as the probe
    // lives. A failed start gives the system's error instead.
    return EndProbe([program = std::move(*started)] { return program.exit_code(); });
  };
  services.now = [] { return std::chrono::steady_clock::now(); };
  services.environment = std::move(environment);
  // Borrowed, not owned: the shell has to outlive these services.
  services.shell = &shell;
  return services;
}

}  // namespace quarnel
