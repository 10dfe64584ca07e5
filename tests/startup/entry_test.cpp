/*
 * Drives run_entry from an argument list to an exit code, with recording callbacks in place of the
 * modes it can hand control to. Each test fills a Harness with an environment and files in a
 * temporary folder, calls run, then checks the exit code, the printed text, the calls in order and
 * the last request a mode received. The calls also show how far a run got: a refused command line
 * leaves them empty, while a later failure still shows the staged-launcher step. The last test
 * checks parse_command_line alone.
 */
#include "startup/entry.h"

#include <gtest/gtest.h>

#include <sstream>

#include "startup/start_options.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

const std::string kValidConfig =
    R"({"manifest":"https://games.example/updates/live/manifest.json",)"
    R"("public_key":"d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a",)"
    R"("args":["-a"]})";

// Runs the entry with recording modes.
struct Harness {
  TempFolder folder;
  Environment environment;
  std::ostringstream out, err;
  // Never cleared, like the two streams above, so a second run on the same Harness adds to what
  // the first left.
  std::vector<std::string> calls;
  std::optional<CliRequest> request;
  std::optional<LocalStartRequest> local;
  int uninstall_code = 0;
  std::optional<int> handed_over;  // what the staged-launcher step answers

  // Puts the program name in front as argument 0, so the position in a refusal counts from 1 over
  // the list a test passes: in {"--cli", "\xC3\x28"} the bad one is argument 2.
  int run(std::vector<std::string> args, bool with_modes = true) {
    args.insert(args.begin(), "quarnel-launcher");
    // The working folder "/cwd" is not the program's folder, so a request that carries
    // folder.path() shows that the folder came from the program's path.
    EntryContext context{args,   environment, folder.path() / "QuarnelLauncher.exe",
                         "/cwd", out,         err};
    Modes modes;
    if (with_modes) {
      modes.local_start = [&](const LocalStartRequest& r) {
        calls.push_back("local");
        local = r;
        return 0;
      };
      modes.uninstall = [&](const std::filesystem::path&, const std::filesystem::path&, Lang,
                            bool assume_yes) {
        calls.push_back(assume_yes ? "uninstall --yes" : "uninstall");
        return uninstall_code;
      };
      modes.setup_window = [&](auto&&...) {
        calls.push_back("setup");
        return 0;
      };
      modes.command_line = [&](const CliRequest& r) {
        calls.push_back("cli");
        request = r;
        return 0;
      };
      modes.main_window = [&](const CliRequest& r) {
        calls.push_back("window");
        request = r;
        return 0;
      };
      // An empty answer lets the run go on to its mode; a number ends it there with that exit
      // code.
      modes.apply_staged_launcher = [&](const auto&, const auto&, bool wait) -> std::optional<int> {
        calls.push_back(wait ? "staged, waiting" : "staged");
        return handed_over;
      };
    }
    return run_entry(context, modes);
  }
};

// Help wins over the wrong client on the same line: the exit code is 0 instead of 2.
TEST(Entry, HelpPrintsTheUsageLine) {
  Harness h;
  EXPECT_EQ(h.run({"--cli", "--help", "--client", "beta"}), 0);
  EXPECT_EQ(h.out.str(),
            "quarnel-launcher [--cli] [--no-start] [--dir FOLDER] [--lang pt|en] "
            "[--client main|unity] [--allow-dev-unity] [--verify] [--play-local [--build N]] "
            "[--uninstall [--yes]]\n");
  EXPECT_EQ(h.err.str(), "");
  EXPECT_TRUE(h.calls.empty());
}

// An unknown name, no value at all, and a switch where the name should be give the same answer.
// Not even the staged-launcher step runs.
TEST(Entry, InvalidClientExitsTwoBeforeTouchingFiles) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--client", "beta"}, {"--client"}, {"--client", "--cli"}}) {
    Harness h;
    EXPECT_EQ(h.run(args), 2);
    EXPECT_EQ(h.err.str(), "--client main|unity\n");
    EXPECT_TRUE(h.calls.empty());
  }
}

TEST(Entry, CliWithoutConfigFailsWithTheConfigText) {
  Harness h;
  EXPECT_EQ(h.run({"--cli", "--lang", "en"}), 1);
  EXPECT_EQ(h.err.str(),
            "The launcher settings (launcher.json) are invalid. Download the game again from the "
            "website. (launcher.json: No such file or directory)\n");
  Harness pt;
  EXPECT_EQ(pt.run({"--cli"}), 1);
  EXPECT_TRUE(pt.err.str().starts_with("Configuração do launcher inválida (launcher.json)."));
}

// Spaces after the closing brace are valid JSON, so the size alone can cause this refusal: 1048576
// spaces plus the settings come to just over 1 MiB.
TEST(Entry, AnOversizedConfigIsAConfigErrorNamingTheBound) {
  Harness h;
  h.folder.write("launcher.json", kValidConfig + std::string(1048576, ' '));
  EXPECT_EQ(h.run({"--cli", "--lang", "en"}), 1);
  EXPECT_EQ(h.err.str(),
            "The launcher settings (launcher.json) are invalid. Download the game again from the "
            "website. (launcher.json is larger than 1 MiB)\n");
  EXPECT_FALSE(h.request);
}

// With "--dir", a missing launcher.json ends in exit code 1 and no window opens. Without it, a
// launcher.json that is a folder, made here by writing a file below it, leads to the setup window.
TEST(Entry, DirWithoutConfigIsAConfigErrorNotTheWizard) {
  Harness h;
  EXPECT_EQ(h.run({"--dir", h.folder.path().string()}), 1);
  EXPECT_TRUE(h.calls == std::vector<std::string>{"staged"});
  Harness wizard;
  wizard.folder.write("launcher.json/inside", "a folder named like the file");
  EXPECT_EQ(wizard.run({}), 0);
  EXPECT_EQ(wizard.calls.back(), "setup");
}

// Options the launcher knows are taken out; the others keep their order after the "-a" that the
// settings ask for.
TEST(Entry, ExtraArgumentsFollowTheConfiguredOnes) {
  Harness h;
  h.folder.write("launcher.json", kValidConfig);
  EXPECT_EQ(h.run({"-windowed", "--cli", "-x", "--first-run", "--no-start"}), 0);
  ASSERT_TRUE(h.request);
  EXPECT_EQ(h.request->config.args, (std::vector<std::string>{"-a", "-windowed", "-x"}));
  EXPECT_TRUE(h.request->no_start);
  EXPECT_TRUE(h.request->first_run);
  EXPECT_EQ(h.request->config.folder, h.folder.path());
}

TEST(Entry, VerifyAndDevUnityTravelWithEachRunsRequest) {
  Harness h;
  h.folder.write("launcher.json", kValidConfig);
  EXPECT_EQ(h.run({"--cli", "--verify", "--allow-dev-unity"}), 0);
  EXPECT_TRUE(h.request->verify);
  EXPECT_TRUE(h.request->allow_dev_unity);
  EXPECT_EQ(h.run({"--cli"}), 0);  // a run asks for nothing an earlier one asked for
  EXPECT_FALSE(h.request->verify);
  EXPECT_FALSE(h.request->allow_dev_unity);

  // The variable has to be exactly "1"; a value such as "true" does not turn it on.
  for (const auto& [value, allowed] :
       std::vector<std::pair<std::string, bool>>{{"1", true}, {"true", false}, {"", false}}) {
    h.environment = Environment({{"QUARNEL_ALLOW_DEV_UNITY", value}});
    EXPECT_EQ(h.run({}), 0);
    EXPECT_EQ(h.request->allow_dev_unity, allowed) << value;
    EXPECT_FALSE(h.request->verify);
  }
}

TEST(Entry, ClientFromOptionThenSettingsWhenUnityIsPossible) {
  Harness h;
  h.folder.write("launcher.json", kValidConfig);
  h.folder.write(".quarnel_launcher/settings.json", R"({"client":"unity"})");
  EXPECT_EQ(h.run({}), 0);
  EXPECT_EQ(h.request->client, ClientKind::unity);
  EXPECT_EQ(h.run({"--client", "MAIN"}), 0);
  EXPECT_EQ(h.request->client, ClientKind::main);

  // The same stored "unity" is passed over with these settings, whose manifest address and key
  // differ, and the run falls back to the main client.
  Harness no_unity;
  no_unity.folder.write("launcher.json", R"({"manifest":"https://h/m.json","public_key":")" +
                                             std::string(64, 'a') + "\"}");
  no_unity.folder.write(".quarnel_launcher/settings.json", R"({"client":"unity"})");
  EXPECT_EQ(no_unity.run({"--cli"}), 0);
  EXPECT_EQ(no_unity.request->client, ClientKind::main);
}

// None of these runs has a launcher.json, so neither mode needs one. " +17 " shows that a build
// number may carry spaces around it and a plus sign.
TEST(Entry, ModeOrderPlayLocalThenUninstall) {
  Harness h;
  EXPECT_EQ(h.run({"--uninstall", "--play-local", "--build", " +17 "}), 0);
  EXPECT_EQ(h.calls, (std::vector<std::string>{"staged", "local"}));
  EXPECT_EQ(h.local->build, 17u);
  EXPECT_EQ(h.local->folder, h.folder.path());
  Harness u;
  EXPECT_EQ(u.run({"--uninstall"}), 0);
  EXPECT_EQ(u.calls.back(), "uninstall");
  // A refused uninstall's code is the process's; "--yes" reaches it.
  Harness refused;
  refused.uninstall_code = 1;
  EXPECT_EQ(refused.run({"--yes", "--uninstall"}), 1);
  EXPECT_EQ(refused.calls.back(), "uninstall --yes");
}

TEST(Entry, RestartedRunLeavesTheStagedLauncherAlone) {
  Harness h;
  h.environment.set("QUARNEL_LAUNCHER_RESTARTED", "");
  EXPECT_EQ(h.run({"--play-local"}), 0);
  EXPECT_EQ(h.calls, std::vector<std::string>{"local"});
}

// The new program's code is this process's code; the command-line mode asks to wait for it.
TEST(Entry, HandedOverRunEndsWithTheCodeOfTheNewProgram) {
  Harness cli;
  cli.folder.write("launcher.json", kValidConfig);
  cli.handed_over = 1;
  EXPECT_EQ(cli.run({"--cli"}), 1);
  EXPECT_EQ(cli.calls, std::vector<std::string>{"staged, waiting"});
  // Code 0 is an answer too: no launcher.json is here, yet the setup window is not reached.
  Harness window;
  window.handed_over = 0;
  EXPECT_EQ(window.run({}), 0);
  EXPECT_EQ(window.calls, std::vector<std::string>{"staged"});
}

// Order of precedence: "--lang", QUARNEL_LANG, LC_ALL, LANG, then Portuguese. A "--lang" with no
// value, a blank variable and one that is not UTF-8 are passed over, but "--lang fr" is not: it
// gives Portuguese despite an English LANG. "C" counts as English, so LC_ALL=C beats LANG=pt_BR.
TEST(Entry, LanguageFromOptionThenEnvironment) {
  const struct {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    Lang lang;
  } cases[] = {
      {{"--lang"}, {{"LANG", "en_US.UTF-8"}}, Lang::en},
      {{"--lang", "fr"}, {{"LANG", "en_US.UTF-8"}}, Lang::pt},
      {{}, {{"QUARNEL_LANG", "   "}, {"LC_ALL", "C"}, {"LANG", "pt_BR"}}, Lang::en},
      {{}, {{"QUARNEL_LANG", "pt"}, {"LC_ALL", "C"}}, Lang::pt},
      {{}, {{"LC_ALL", "\xFF"}, {"LANG", "en"}}, Lang::en},
      {{}, {}, Lang::pt},
  };
  for (const auto& c : cases) {
    Harness h;
    h.environment = Environment(c.env);
    auto args = c.args;
    // In front, not behind, so that in the first case "--lang" stays last and has no value.
    args.insert(args.begin(), "--play-local");
    EXPECT_EQ(h.run(args), 0);
    ASSERT_TRUE(h.local);
    EXPECT_EQ(h.local->lang, c.lang);
  }
}

// 0xC3 opens a two-byte UTF-8 character, and 0x28 cannot continue one.
TEST(Entry, InvalidUtf8ArgumentIsRefused) {
  Harness h;
  EXPECT_EQ(h.run({"--cli", "\xC3\x28"}), 1);
  EXPECT_EQ(h.err.str(), "quarnel-launcher: o argumento 2 não é texto UTF-8 válido\n");
  EXPECT_TRUE(h.calls.empty());
}

// Delete, 0x7F, lies above the printable ASCII characters, so a check for bytes below 0x20 alone
// would miss the last folder.
TEST(Entry, AFolderWithAControlCharacterIsRefusedBeforeAnyMode) {
  for (const std::string folder : {"/games/gf\nnext", "/games/a\tb", "/games/\x1b[2J", "/g\x7f"}) {
    Harness h;
    h.environment = Environment(std::map<std::string, std::string>{{"LANG", "en"}});
    EXPECT_EQ(h.run({"--cli", "--dir", folder}), 1) << folder;
    EXPECT_EQ(h.err.str(),
              "quarnel-launcher: argument 3 names a folder with a control character (such as a "
              "line break)\n");
    EXPECT_TRUE(h.calls.empty());
  }
}

// The language is settled over the whole line before a refusal is worded: in the first case the
// fault is at argument 3 and "en" only comes at 5.
TEST(Entry, ARefusalIsWordedInTheLanguageAskedForAnywhereOnTheLine) {
  const std::string folder_en = " names a folder with a control character (such as a line break)\n";
  const std::string folder_pt =
      " indica uma pasta com um caractere de controle (como uma quebra de linha)\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--cli", "--dir", "a\nb", "--lang", "en"}, "quarnel-launcher: argument 3" + folder_en},
      {{"--lang", "en", "--dir", "a\nb"}, "quarnel-launcher: argument 4" + folder_en},
      {{"--cli", "\xC3\x28", "--lang", "en"},
       "quarnel-launcher: argument 2 is not valid UTF-8 text\n"},
      {{"--dir", "\xC3\x28", "--lang", "en"},
       "quarnel-launcher: argument 2 is not valid UTF-8 text\n"},
      // The first refusal wins over later ones, over "--help" and over a wrong client.
      {{"--dir", "a\tb", "--cli", "\xC3\x28", "--lang", "en"},
       "quarnel-launcher: argument 2" + folder_en},
      {{"--dir", "a\tb", "--help", "--client", "beta", "--lang", "en"},
       "quarnel-launcher: argument 2" + folder_en},
      // The last "--lang" counts, as it does for a run.
      {{"--lang", "en", "--dir", "a\nb", "--lang", "pt"},
       "quarnel-launcher: o argumento 4" + folder_pt},
      // "--lang" given as the folder's value asks for nothing.
      {{"--dir", "--lang", "--dir", "a\nb", "en"}, "quarnel-launcher: o argumento 4" + folder_pt},
  };
  for (const auto& c : cases) {
    Harness h;
    h.environment = Environment(std::map<std::string, std::string>{{"LANG", "pt_BR.UTF-8"}});
    EXPECT_EQ(h.run(c.args), 1) << c.err;
    EXPECT_EQ(h.err.str(), c.err);
    EXPECT_TRUE(h.calls.empty());
  }
}

// The staged-launcher callback is empty as well, and that does not stop the run; the missing local
// start does.
TEST(Entry, MissingModeSaysItIsNotAvailable) {
  Harness h;
  EXPECT_EQ(h.run({"--play-local"}, false), 1);
  EXPECT_EQ(h.err.str(), "quarnel-launcher: the local start is not available in this build\n");
}

TEST(StartOptions, ValuesAndSwitches) {
  // An option that takes a value takes whatever comes next, so the second "--dir" swallows "--cli"
  // and the switch stays off. That later value replaces "a", the final "--dir" without a value
  // changes nothing, and "-5" gives no build.
  const auto parsed = parse_command_line({"x", "--dir", "a", "--dir", "--cli", "--build", "-5",
                                          "--verify", "--allow-dev-unity", "--dir"});
  const auto* options = std::get_if<StartOptions>(&parsed);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->dir, "--cli");
  EXPECT_FALSE(options->cli);
  EXPECT_FALSE(options->build);
  EXPECT_TRUE(options->verify);
  EXPECT_TRUE(options->allow_dev_unity);
}

}  // namespace
}  // namespace quarnel
