// The update server's own refusals: bad command lines, bad fault files, paths leaving its root.
#include <gtest/gtest.h>

#include "fakes/dev_server.h"
#include "net/curl_transport.h"
#include "platform/process/process.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

// QUARNEL_BINARY_DIR has to be a string literal, since it is joined to the rest of the path by
// literal concatenation at compile time.
const std::filesystem::path kProgram = QUARNEL_BINARY_DIR "/tools/quarnel-devserver";

// Each row runs the real program and checks how it ends. A rejected command line gives exit code
// 2; a fault file that can't be opened gives 1, because the options themselves were well formed.
TEST(DevServerTool, RefusesBadCommandLines) {
  TempFolder folder;
  const std::string root = folder.path().string();
  const struct {
    std::vector<std::string> arguments;
    int exit_code;
    std::string first_line;
  } cases[] = {
      {{}, 2, "quarnel-devserver: --root is required"},
      {{"--root"}, 2, "quarnel-devserver: --root needs a value"},
      {{"--root", root, "--port", "65536"}, 2, "quarnel-devserver: not a port number: 65536"},
      {{"--root", root, "--verbose"}, 2, "quarnel-devserver: unknown option: --verbose"},
      {{"--root", root + "/missing"}, 2, "quarnel-devserver: not a folder: " + root + "/missing"},
      {{"--root", root, "--faults", root + "/missing"},
       1,
       "quarnel-devserver: " + root + "/missing: No such file or directory"},
  };
  for (const auto& c : cases) {
    const auto outcome =
        platform::run_process(kProgram, c.arguments, platform::ChildInput::null_device);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->exit_code, c.exit_code) << c.first_line;
    // Only the first line has to match, so more text may follow it. Without a newline, find gives
    // npos and the whole text is compared.
    EXPECT_EQ(outcome->errors.substr(0, outcome->errors.find('\n')), c.first_line);
    EXPECT_EQ(outcome->output, "");
  }
}

TEST(DevServerTool, RefusesBadFaultFiles) {
  TempFolder root;
  const struct {
    std::string faults;
    std::string reason;
  } cases[] = {
      {"/a status 99\n", "line 1: not a status code: 99"},
      {"# fine\n\n/a slow 5\n", "line 3: unknown fault: slow"},
      {"a cut 5\n", "line 1: not a path: a"},
      {"/a cut\n", "line 1: wrong number of values for cut"},
      {"/a whole 5\n", "line 1: wrong number of values for whole"},
      {"/a redirect 302\n", "line 1: wrong number of values for redirect"},
      {"/a flood\n", "line 1: wrong number of values for flood"},
      {"/a trickle 0\n", "line 1: a rate of 0"},
      {"/a cut x\n", "line 1: not a number: x"},
      {"/a cut 5 first\n", "line 1: wrong number of values for cut"},
      {"/a cut 5 first -1\n", "line 1: not a number: -1"},
      {"/a cut 5\n/a stall 5\n", "line 2: a second fault for /a"},
  };
  for (const auto& c : cases) {
    const auto server = DevServer::start(root.path(), c.faults);
    // A server that did start has no error to read, so the test has to end here and not go on to
    // error().
    ASSERT_FALSE(server.has_value()) << c.faults;
    EXPECT_NE(server.error().find(c.reason), std::string::npos) << server.error();
  }
}

// The root is site, with outside.txt beside it. The requests try to reach that file through a link
// to it, through a link to the parent folder, and through ".." with either its dots or its slash
// percent-encoded.
TEST(DevServerTool, NothingOutsideTheRootIsServed) {
  TempFolder folder;
  folder.write("outside.txt", "secret");
  folder.write("site/inside.txt", "public");
  std::filesystem::create_symlink(folder.path() / "outside.txt", folder.path() / "site/link.txt");
  std::filesystem::create_directory_symlink(folder.path(), folder.path() / "site/up");
  auto server = DevServer::start(folder.path() / "site");
  ASSERT_TRUE(server.has_value()) << server.error();
  CurlTransport transport;

  // One successful fetch comes first, so the refusals below can't be explained by a server that
  // answers nothing.
  EXPECT_EQ(transport.fetch((*server)->url("/inside.txt")).value(), "public");
  for (const std::string path :
       {"/link.txt", "/up/outside.txt", "/%2e%2e/outside.txt", "/..%2foutside.txt", "/", "/up"}) {
    const auto body = transport.fetch((*server)->url(path));
    ASSERT_FALSE(body.has_value()) << path;
    // Folders get the same 404 as escapes, which is why "/" is listed although it is the root
    // itself.
    EXPECT_EQ(body.error().http_status, 404) << path;
  }
}

}  // namespace
}  // namespace quarnel
