/*
 * Exercises the publisher's release, verify, pubkey, config and prune commands as a separate
 * process, checking exit codes, messages and files. Most release tests begin with publish_first(),
 * change a source or stored file, and run another command against the result. published() and
 * stored() read the manifest in the output folder, so they describe whichever release is there at
 * the moment of the call. The config tests feed the written file to parse_config and read_links,
 * so that the writer and the launcher's reader are held to the same rules.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/json.h"
#include "config/launcher_config.h"
#include "config/launcher_links.h"
#include "manifest/manifest_envelope.h"
#include "publish_fixture.h"
#include "vectors.h"

namespace quarnel {
namespace {

// Splits at line ends without adding an empty line for a closing one: "a\nb\n" gives a and b, and
// empty text gives no lines. An empty line in the middle is kept. Tests use the count as the
// number of reported problems, so this matters.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    // Without a further line end, end is npos and the length becomes very large; substr then stops
    // at the end of the text.
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

class PublishCommandsTest : public PublishTest {
 protected:
  // A first release: a game, a small file and a file of three pieces of 1 MiB.
  void publish_first() {
    folder_.write("src/Vormi.exe", "game program");
    folder_.write("src/small.dll", "small");
    // 2097252 bytes cut at 1048576 give two full pieces and a last one of 100 bytes, so the tests
    // can damage a chosen piece and shorten the file at a piece boundary.
    folder_.write("src/data.pack", pattern(2 * kMiB + 100, 4));
    const auto first =
        release({"--version", "3", "--package", "30", "--game", "Vormi.exe", "--chunk", "1048576"});
    ASSERT_EQ(first.exit_code, 0) << first.errors;
  }

  // Checks the manifest under the fixture's key, so a release signed by another key counts as a
  // failure here. The failure is recorded and an empty manifest returned, which lets the calling
  // test go on without reading a missing value.
  SignedManifest published() const {
    const auto manifest = check_manifest(manifest_text(), public_key_, FileLayout::flat);
    EXPECT_TRUE(manifest) << manifest.error().text;
    return manifest ? manifest.value() : SignedManifest{};
  }

  // Finds where a listed file is stored by looking up its hash in the current manifest. Call it
  // while that manifest is still readable, and keep the path if a later release will replace the
  // file: afterwards the same name leads to the new content.
  fs::path stored(const std::string& path) const {
    const SignedManifest manifest = published();
    if (!manifest.native) return {};
    for (const FileEntry& entry : manifest.native->files) {
      if (entry.path == path) return out() / "native" / entry.sha256.substr(0, 2) / entry.sha256;
    }
    ADD_FAILURE() << path << " is not listed";
    return {};
  }

  platform::ProcessOutcome verify(const std::string& key_hex) {
    return run(kPublisher, {"verify", out().string(), "--public-key", key_hex});
  }
};

TEST_F(PublishCommandsTest, DryRunWritesNothingAndNamesWhatWouldChange) {
  publish_first();
  const std::string before = manifest_text();
  folder_.write("src/small.dll", "changed");
  folder_.write("src/new.pack", "new");
  fs::remove(src() / "data.pack");
  // The sources now hold the untouched Vormi.exe, a changed small.dll and a new.pack, while
  // data.pack is gone. That makes 3 files, with one each added, changed, removed and unchanged.
  const auto dry =
      release({"--version", "4", "--package", "40", "--game", "Vormi.exe", "--dry-run"});
  ASSERT_EQ(dry.exit_code, 0) << dry.errors;
  EXPECT_NE(dry.output.find("dry run, nothing written"), std::string::npos) << dry.output;
  EXPECT_NE(dry.output.find("version 4, 3 files"), std::string::npos) << dry.output;
  EXPECT_NE(dry.output.find("(version 3 before)"), std::string::npos) << dry.output;
  EXPECT_NE(dry.output.find("added (1): new.pack\n"), std::string::npos) << dry.output;
  EXPECT_NE(dry.output.find("changed (1): small.dll\n"), std::string::npos) << dry.output;
  EXPECT_NE(dry.output.find("removed (1): data.pack\n"), std::string::npos) << dry.output;
  EXPECT_NE(dry.output.find("unchanged: 1 files"), std::string::npos) << dry.output;
  // Neither the manifest nor the stored files may change: the new content of small.dll must not
  // appear under its hash.
  EXPECT_EQ(manifest_text(), before);
  EXPECT_FALSE(fs::exists(out() / "native" / testing::sha256_hex_of("changed").substr(0, 2) /
                          testing::sha256_hex_of("changed")));

  // A dry run is refused where the release would be.
  const auto lower =
      release({"--version", "2", "--package", "1", "--game", "Vormi.exe", "--dry-run"});
  // Version 2 is below the published 3, and --dry-run does not soften that rule.
  EXPECT_EQ(lower.exit_code, 1);
}

TEST_F(PublishCommandsTest, VersionGuardSaysWhatPlayersWouldSeeAndForceOverrides) {
  publish_first();
  const std::string first = manifest_text();
  // Has to match publish_first() in every value, the piece size included, to count as the same
  // release.
  const std::vector<std::string> same_files = {"--version", "3",         "--package", "30",
                                               "--game",    "Vormi.exe", "--chunk",   "1048576"};

  // The same release again is only signed again.
  const auto again = release(same_files);
  EXPECT_EQ(again.exit_code, 0) << again.errors;
  EXPECT_EQ(published().version, 3u);

  const auto below = release({"--version", "2", "--package", "30", "--game", "Vormi.exe"});
  EXPECT_EQ(below.exit_code, 1);
  EXPECT_NE(below.errors.find("--version 2 is below version 3"), std::string::npos) << below.errors;
  // The refusal quotes what a launcher at version 3 would show its player, so the publisher learns
  // the effect of a lower number.
  EXPECT_NE(below.errors.find("\"The server update (2) is older than yours (3). Nothing was "
                              "changed.\""),
            std::string::npos)
      << below.errors;
  EXPECT_NE(below.errors.find("publish them as version 4 or higher"), std::string::npos);

  // With one file changed, the arguments accepted a moment ago are refused: a version number
  // stands for one set of files.
  folder_.write("src/small.dll", "other bytes");
  const auto same_version = release(same_files);
  EXPECT_EQ(same_version.exit_code, 1);
  EXPECT_NE(same_version.errors.find("version 3 is already published"), std::string::npos)
      << same_version.errors;
  EXPECT_NE(same_version.errors.find("--force"), std::string::npos);
  // The comparison text was read before the release was signed a second time, so equality also
  // shows that signing again gave the same bytes. Ed25519 signatures are deterministic, which
  // makes that possible.
  EXPECT_EQ(manifest_text(), first);

  // The other client's release in the same folder.
  const auto tree =
      release({"--version", "9", "--package", "1", "--game", "Vormi.exe", "--layout", "tree"});
  // Version 9 is above the published 3, so the version rule is not what refuses this; the
  // different layout is.
  EXPECT_EQ(tree.exit_code, 1);
  EXPECT_NE(tree.errors.find("publish each client to its own folder"), std::string::npos)
      << tree.errors;
  EXPECT_EQ(manifest_text(), first);

  // Lower than the published version and with changed files, so without --force this would be
  // refused.
  std::vector<std::string> forced = {"--version", "2",         "--package", "30",
                                     "--game",    "Vormi.exe", "--force"};
  const auto forced_below = release(forced);
  EXPECT_EQ(forced_below.exit_code, 0) << forced_below.errors;
  EXPECT_EQ(published().version, 2u);
}

// One way to spoil a good release. name labels a failing case, apply does the damage in the output
// folder, and problem is the text that verify's line must contain.
struct Damage {
  const char* name;
  std::function<void()> apply;
  std::string problem;
};

TEST_F(PublishCommandsTest, VerifyNamesEveryProblemOnALineOfItsOwn) {
  publish_first();
  const auto good = verify(public_hex_);
  EXPECT_EQ(good.exit_code, 0) << good.errors;
  EXPECT_NE(good.output.find("version 3, 3 files"), std::string::npos) << good.output;
  // A good release leaves the error output empty, since every line there is counted as a problem
  // below.
  EXPECT_EQ(good.errors, "");

  const fs::path other_key = folder_.path() / "other.pem";
  const auto other = run(kPublisher, {"keygen", "--out", other_key.string()});
  ASSERT_EQ(other.exit_code, 0);
  const std::string other_hex = other.output.substr(0, 64);
  // Inverts one byte in place, so the content surely differs while the size stays the same.
  // Opening for both reading and writing keeps the rest of the file. The seek before put is needed
  // twice over: reading moved the position on, and a file stream needs a seek when it turns from
  // reading to writing.
  const auto flip_byte = [](const fs::path& file, std::uint64_t offset) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekg(static_cast<std::streamoff>(offset));
    const char byte = static_cast<char>(stream.get() ^ 0xFF);
    stream.seekp(static_cast<std::streamoff>(offset));
    stream.put(byte);
  };
  // The actions run later, in the loop, and capture by reference. "SMALL" has the same 5 bytes in
  // length as "small", so the hash and not the size must catch it. Offset 1048576 + 7 falls in the
  // second piece of data.pack, which is why the message names piece 2 of 3.
  const Damage cases[] = {
      {"missing file", [&] { fs::remove(stored("small.dll")); }, "(small.dll): missing"},
      {"damaged file", [&] { std::ofstream(stored("small.dll"), std::ios::binary) << "SMALL"; },
       "(small.dll): does not match its listed SHA-256"},
      {"shortened file", [&] { fs::resize_file(stored("data.pack"), kMiB); },
       "(data.pack): 1048576 bytes, listed with 2097252"},
      {"damaged piece", [&] { flip_byte(stored("data.pack"), kMiB + 7); },
       "(data.pack): piece 2 of 3 does not match its listed SHA-256"},
      {"foreign signature",
       [&] {
         // Releases the same files and version again under the other key, so that the signer is
         // the one thing wrong with the folder.
         const auto resigned =
             run(kPublisher, {"release", "--key", other_key.string(), "--src", src().string(),
                              "--out", out().string(), "--version", "3", "--package", "30",
                              "--game", "Vormi.exe", "--chunk", "1048576", "--rotate-key"});
         // An ASSERT may stand in this lambda because it returns nothing. It leaves the lambda
         // alone, not the test.
         ASSERT_EQ(resigned.exit_code, 0) << resigned.errors;
       },
       "manifest.json: signed by another key (" + other_hex + "), not by " + public_hex_},
      {"payload changed after signing",
       [&] {
         // The payload is a JSON text held as a string inside the envelope, so it is edited as
         // text. The replaced part, \"package\":30 with its quotes, is 12 characters long, and the
         // signature stays the one made for the old number.
         Json envelope = Json::parse(manifest_text());
         std::string payload = envelope["payload"];
         payload.replace(payload.find("\"package\":30"), 12, "\"package\":31");
         envelope["payload"] = payload;
         envelope.erase("key");
         folder_.write("out/manifest.json", envelope.dump());
       },
       "manifest.json: the signature does not verify under " + public_hex_},
      {"no manifest", [&] { fs::remove(out() / "manifest.json"); }, "manifest.json: missing"},
  };
  // The copy is taken before any damage, as the starting point for every case.
  const fs::path pristine = folder_.path() / "pristine";
  fs::copy(out(), pristine, fs::copy_options::recursive);
  for (const Damage& c : cases) {
    std::error_code error;
    // The folder is removed before it is copied back, or files left by the last case would mix
    // with the good ones. This must come before apply(), because stored() reads the manifest that
    // the last case may have changed or removed.
    fs::remove_all(out(), error);
    fs::copy(pristine, out(), fs::copy_options::recursive, error);
    c.apply();
    const auto checked = verify(public_hex_);
    EXPECT_EQ(checked.exit_code, 1) << c.name;
    const auto problems = lines_of(checked.errors);
    // Exactly one line is required, so a single fault must not be reported twice, for example as
    // both a wrong size and a wrong hash.
    ASSERT_EQ(problems.size(), 1u) << c.name << ":\n" << checked.errors;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.name << ": " << problems[0];
    EXPECT_NE(checked.output.find("1 problem(s)"), std::string::npos) << c.name;
  }

  // Problems add up, one line each: a foreign signature does not hide a missing file.
  std::error_code error;
  fs::remove_all(out(), error);
  fs::copy(pristine, out(), fs::copy_options::recursive, error);
  fs::remove(stored("small.dll"));
  // Offset 5 lies in the first piece. The manifest is untouched, so data.pack can still be looked
  // up after small.dll is gone.
  flip_byte(stored("data.pack"), 5);
  const auto both = run(kPublisher, {"verify", out().string(), "--public-key", other_hex});
  EXPECT_EQ(both.exit_code, 1);
  // The three lines are the signer, who is not the other key asked for, the missing small.dll and
  // the damaged data.pack.
  EXPECT_EQ(lines_of(both.errors).size(), 3u) << both.errors;
}

TEST_F(PublishCommandsTest, PubkeyPrintsThePublicKeyAgainAndRefusesAPublicKeyFile) {
  const auto printed = run(kPublisher, {"pubkey", "--key", key_file().string()});
  EXPECT_EQ(printed.exit_code, 0) << printed.errors;
  // The whole output is compared, so scripts can take the line as the key without cutting anything
  // off.
  EXPECT_EQ(printed.output, public_hex_ + "\n");

  // The public half as the usual tools write it.
  folder_.write("public.pem",
                "-----BEGIN PUBLIC KEY-----\n"
                "MCowBQYDK2VwAyEA11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=\n"
                "-----END PUBLIC KEY-----\n");
  const auto refused =
      run(kPublisher, {"pubkey", "--key", (folder_.path() / "public.pem").string()});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.errors.find("holds a public key; --key needs the private key file"),
            std::string::npos)
      << refused.errors;
  // The refusal should read as a plain sentence, so a message containing "error:" fails the test.
  EXPECT_EQ(refused.errors.find("error:"), std::string::npos) << refused.errors;

  const auto missing = run(kPublisher, {"pubkey", "--key", (folder_.path() / "none.pem").string()});
  EXPECT_EQ(missing.exit_code, 1);
  // A missing key file has to lead the user to the command that makes one.
  EXPECT_NE(missing.errors.find("quarnel-publish keygen --out"), std::string::npos)
      << missing.errors;
}

TEST_F(PublishCommandsTest, ConfigWritesWhatTheLaunchersReaderAccepts) {
  const fs::path file = folder_.path() / "game" / "launcher.json";
  fs::create_directories(file.parent_path());
  // --args comes last because everything after it belongs to the game: --lang is passed on instead
  // of being read as an option of config, and "x y" stays one argument.
  const auto written =
      run(kPublisher, {"config", "--manifest", "https://dl.example.com/updates/live/manifest.json",
                       "--key", key_file().string(), "--game", "Starfall.exe", "--out",
                       file.string(), "--args", "-windowed", "--lang", "x y"});
  ASSERT_EQ(written.exit_code, 0) << written.errors;
  // Without --feed the address is built from the manifest's: the host is kept and the path
  // replaced.
  EXPECT_NE(written.output.find("news feed: https://dl.example.com/vormi_launcher_feed.php "
                                "(derived from --manifest)"),
            std::string::npos)
      << written.output;

  // Reading the file back with parse_config checks what a launcher would make of it, not how the
  // JSON is laid out.
  const auto config = parse_config(folder_.read("game/launcher.json"), file.parent_path());
  ASSERT_TRUE(config) << config.error().text;
  EXPECT_EQ(config->manifest, "https://dl.example.com/updates/live/manifest.json");
  EXPECT_EQ(encode_hex(config->public_key.data(), 32), public_hex_);
  EXPECT_EQ(config->game, "Starfall.exe");
  EXPECT_EQ(config->args, (std::vector<std::string>{"-windowed", "--lang", "x y"}));
  // Not given on the command line, so it follows from the manifest address, with the folder live
  // replaced by unity.
  EXPECT_EQ(config->unity_manifest, "https://dl.example.com/updates/unity/manifest.json");

  // Plain http is accepted for the loopback address here, while the refusal table further down
  // shows it turned away for another host. --force is needed because the first half of the test
  // already wrote this file.
  const auto unity =
      run(kPublisher,
          {"config", "--manifest", "http://127.0.0.1:8080/live/manifest.json", "--unity-manifest",
           "https://cdn.example.com/u/manifest.json", "--unity-game", "StarfallVR.exe", "--feed",
           "https://example.com/feed.json", "--key", key_file().string(), "--game", "Starfall.exe",
           "--out", file.string(), "--force"});
  ASSERT_EQ(unity.exit_code, 0) << unity.errors;
  const auto with_unity = parse_config(folder_.read("game/launcher.json"), file.parent_path());
  ASSERT_TRUE(with_unity) << with_unity.error().text;
  EXPECT_EQ(with_unity->unity_manifest, "https://cdn.example.com/u/manifest.json");
  EXPECT_EQ(with_unity->unity_game, "StarfallVR.exe");
  EXPECT_EQ(with_unity->feed, "https://example.com/feed.json");
  // The earlier arguments are gone, so a forced write replaces the file and does not merge with
  // it.
  EXPECT_TRUE(with_unity->args.empty());
}

TEST_F(PublishCommandsTest, ConfigTakesThePublicKeyAloneWithLinksAndBaselineAndNeverOverwrites) {
  const fs::path file = folder_.path() / "game" / "launcher.json";
  fs::create_directories(file.parent_path());
  const fs::path pem = write_public_pem();
  folder_.write("public.txt", public_hex_ + "\n");
  const std::string manifest = "https://dl.example.com/updates/live/manifest.json";
  // Varies the form of the public key and the extra options while the remaining arguments stay the
  // same. The three forms used are the digits themselves, a PEM file and a text file holding the
  // digits and a line end.
  const auto config_with = [&](const std::string& public_key, std::vector<std::string> extra) {
    std::vector<std::string> arguments = {"config",       "--manifest", manifest,
                                          "--public-key", public_key,   "--game",
                                          "S.exe",        "--out",      file.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return run(kPublisher, arguments);
  };

  const auto first = config_with(
      public_hex_, {"--links", "discord=https://discord.gg/s,site=", "--baseline", "7"});
  ASSERT_EQ(first.exit_code, 0) << first.errors;
  const std::string written = folder_.read("game/launcher.json");
  const auto read = parse_config(written, file.parent_path());
  ASSERT_TRUE(read) << read.error().text;
  EXPECT_EQ(encode_hex(read->public_key.data(), 32), public_hex_);
  EXPECT_EQ(read->baseline, 7u);
  // The three links show three cases: discord has the address given, site was given empty and so
  // has no link, and wiki was not mentioned and falls back to an address on the manifest's host.
  const LauncherLinks links = read_links(file.parent_path(), manifest);
  EXPECT_EQ(links.discord, "https://discord.gg/s");
  EXPECT_EQ(links.site, std::nullopt);
  EXPECT_EQ(links.wiki, "https://dl.example.com/wiki");

  // An existing file is replaced only when asked to.
  const auto refused = config_with(pem.string(), {});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.errors.find("exists already"), std::string::npos) << refused.errors;
  // The refused call must leave the old file as it was, baseline and links included.
  EXPECT_EQ(folder_.read("game/launcher.json"), written);
  for (const fs::path& key : {pem, folder_.path() / "public.txt"}) {
    const auto replaced = config_with(key.string(), {"--force"});
    ASSERT_EQ(replaced.exit_code, 0) << replaced.errors;
    const auto again = parse_config(folder_.read("game/launcher.json"), file.parent_path());
    ASSERT_TRUE(again) << again.error().text;
    EXPECT_EQ(encode_hex(again->public_key.data(), 32), public_hex_) << key;
    // The first file had baseline 7. A replacement that does not name one goes back to 0.
    EXPECT_EQ(again->baseline, 0u);
  }
}

TEST_F(PublishCommandsTest, ConfigRefusesWhatTheLauncherWouldRefuseOrDrop) {
  const fs::path file = folder_.path() / "launcher.json";
  const std::string manifest = "https://dl.example.com/updates/live/manifest.json";
  const std::string key = key_file().string();
  // Each entry pairs the options with a part of the message they must cause. The key entries cover
  // neither option, both options, a private key given as the public one, and a value that is
  // neither digits nor a file.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--manifest", "http://dl.example.com/m.json", "--key", key, "--game", "S.exe"},
       "--manifest must begin with https://"},
      {{"--manifest", manifest, "--key", key, "--game", "Star fall.exe"},
       "--game Star fall.exe must be the file name of an .exe"},
      {{"--manifest", manifest, "--key", key, "--game", "S.exe", "--unity-manifest", "ftp://x"},
       "--unity-manifest must begin with https://"},
      {{"--manifest", manifest, "--key", key, "--game", "S.exe", "--feed", "http://x.com/f"},
       "--feed must begin with https://"},
      {{"--manifest", manifest, "--key", key, "--gme", "S.exe"},
       "unknown option for config: --gme; did you mean --game?"},
      {{"--manifest", manifest, "--game", "S.exe"}, "config needs either --public-key"},
      {{"--manifest", manifest, "--key", key, "--public-key", key, "--game", "S.exe"},
       "config needs either --public-key"},
      {{"--manifest", manifest, "--public-key", key, "--game", "S.exe"},
       "holds a private key; --public-key takes the public key only"},
      {{"--manifest", manifest, "--public-key", "abcd", "--game", "S.exe"},
       "--public-key abcd is neither 64 hexadecimal digits nor a file"},
      {{"--manifest", manifest, "--key", key, "--game", "S.exe", "--links", "forum=https://a.b/"},
       "\"forum=https://a.b/\" is not one"},
      {{"--manifest", manifest, "--key", key, "--game", "S.exe", "--links", "wiki=http://a.b/"},
       "--links wiki=http://a.b/: a button's address"},
      {{"--manifest", manifest, "--key", key, "--game", "S.exe", "--baseline", "1.5"},
       "--baseline must be a whole number"},
  };
  for (const auto& [arguments, message] : cases) {
    std::vector<std::string> all = {"config", "--out", file.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const auto refused = run(kPublisher, all);
    EXPECT_EQ(refused.exit_code, 1) << message;
    EXPECT_NE(refused.errors.find(message), std::string::npos) << refused.errors;
    // Refusals must come before anything is written. All cases share this path, so a file left
    // behind would also make later ones fail because it exists already.
    EXPECT_FALSE(fs::exists(file)) << message;
  }
}

TEST_F(PublishCommandsTest, PruneWithKeepOneRemovesWhatTheManifestDoesNotListAfterAsking) {
  publish_first();
  // Looked up while release 3 is current; after the next release the same call would give the path
  // of the new content.
  const fs::path old_small = stored("small.dll");
  folder_.write("src/small.dll", "second");
  ASSERT_EQ(
      release({"--version", "4", "--package", "40", "--game", "Vormi.exe", "--chunk", "1048576"})
          .exit_code,
      0);
  // Together with the old small.dll this makes the 2 files expected below. Vormi.exe and data.pack
  // did not change, so release 4 still lists their stored copies.
  folder_.write("out/native/zz/leftover.tmp", "half a copy");

  // Without a terminal answer and without --yes nothing goes.
  const auto asked = run(kPublisher, {"prune", out().string(), "--keep", "1"});
  EXPECT_EQ(asked.exit_code, 1);
  EXPECT_NE(asked.output.find("2 file(s)"), std::string::npos) << asked.output;
  EXPECT_NE(asked.output.find("nothing removed"), std::string::npos) << asked.output;
  EXPECT_TRUE(fs::exists(old_small));

  // With -c, the shell takes the first argument after the script as $0 and the next as $1. Passing
  // the paths this way, in quotes, keeps spaces in them intact.
  const auto answered = run("/bin/sh", {"-c", "echo yes | \"$0\" prune \"$1\" --keep 1",
                                        kPublisher.string(), out().string()});
  EXPECT_EQ(answered.exit_code, 0) << answered.errors;
  EXPECT_NE(answered.output.find("removed 2 file(s)"), std::string::npos) << answered.output;
  EXPECT_FALSE(fs::exists(old_small));
  // The folder itself must go too once its last file is removed.
  EXPECT_FALSE(fs::exists(out() / "native" / "zz"));
  // Pruning may not touch what the current manifest lists, so the release has to verify as before.
  const auto still_good = verify(public_hex_);
  EXPECT_EQ(still_good.exit_code, 0) << still_good.errors;

  const auto again = run(kPublisher, {"prune", out().string(), "--yes", "--keep", "1"});
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_NE(again.output.find("nothing to remove"), std::string::npos) << again.output;

  const auto no_manifest = run(kPublisher, {"prune", src().string(), "--yes"});
  EXPECT_EQ(no_manifest.exit_code, 1);
  // Without a manifest every file would look unlisted, so prune must refuse such a folder even
  // with --yes.
  EXPECT_NE(no_manifest.errors.find("is missing; prune keeps what the manifest lists"),
            std::string::npos)
      << no_manifest.errors;
}

}  // namespace
}  // namespace quarnel
