#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/text.h"
#include "fakes/fake_transport.h"
#include "manifest/fetch_manifest.h"
#include "manifest/manifest_envelope.h"
#include "platform/process/process.h"
#include "platform/process/program_lookup.h"
#include "publish_fixture.h"
#include "vectors.h"

namespace quarnel {
namespace {

TEST_F(PublishTest, KeygenWritesAPrivateKeyOnlyItsOwnerReadsAndPrintsThePublicKey) {
  const auto printed = run(kPublisher, {"keygen", "--out", (folder_.path() / "k2.pem").string()});
  ASSERT_EQ(printed.exit_code, 0);
  EXPECT_TRUE(std::regex_match(printed.output, std::regex("[0-9a-f]{64}\n")));
  EXPECT_NE(printed.output.substr(0, 64), public_hex_);

  const std::string pem = folder_.read("publisher.pem");
  EXPECT_TRUE(pem.starts_with("-----BEGIN PRIVATE KEY-----\n")) << pem;
  std::error_code error;
  EXPECT_EQ(fs::status(key_file(), error).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // The printed key is the public half of the written one, as another program reads it.
  const auto openssl = platform::find_program("openssl");
  ASSERT_TRUE(openssl) << "the openssl program is needed";
  const fs::path der = folder_.path() / "public.der";
  const auto pub = run(*openssl, {"pkey", "-in", key_file().string(), "-pubout", "-outform", "DER",
                                  "-out", der.string()});
  ASSERT_EQ(pub.exit_code, 0) << pub.errors;
  const std::string der_bytes = folder_.read("public.der");
  ASSERT_GE(der_bytes.size(), 32u);
  EXPECT_EQ(
      encode_hex(reinterpret_cast<const std::uint8_t*>(der_bytes.data()) + der_bytes.size() - 32,
                 32),
      public_hex_);

  const auto again = run(kPublisher, {"keygen", "--out", key_file().string()});
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_NE(again.errors.find("already exists"), std::string::npos) << again.errors;
  EXPECT_EQ(folder_.read("publisher.pem"), pem);

  const auto nowhere = run(kPublisher, {"keygen", "--out", (folder_.path() / "no/k.pem").string()});
  EXPECT_EQ(nowhere.exit_code, 1);
  EXPECT_NE(nowhere.errors.find("k.pem: No such file or directory (the folder "), std::string::npos)
      << nowhere.errors;
}

TEST_F(PublishTest, FlatReleasePassesTheLaunchersCheckAndStoresEveryFileAndPiece) {
  folder_.write("src/Vormi.exe", "game program");
  folder_.write("src/Launcher.exe", "launcher program");
  folder_.write("src/data.pack", pattern(2 * kMiB + kMiB / 2, 1));
  folder_.write("src/exact.dll", pattern(kMiB, 2));
  folder_.write("src/empty.dll", "");
  const auto published = release({"--version", "12", "--package", "77", "--game", "Vormi.exe",
                                  "--launcher", "Launcher.exe", "--chunk", "1048576", "--dev"});
  ASSERT_EQ(published.exit_code, 0) << published.errors;

  FakeTransport transport;
  transport.serve("https://updates.example/main/manifest.json?t=5", manifest_text());
  ClientTarget main;
  main.manifest = "https://updates.example/main/manifest.json";
  main.public_key = public_key_;
  const auto fetched = fetch_manifest(
      main, [&](const std::string& url) { return transport.fetch(url); }, 5);
  ASSERT_TRUE(fetched) << fetched.error().text;
  const SignedManifest* manifest = &fetched->manifest;
  EXPECT_EQ(manifest->version, 12u);
  ASSERT_TRUE(manifest->native);
  const NativePayload& list = *manifest->native;
  EXPECT_EQ(list.package, 77u);
  EXPECT_EQ(list.game, "Vormi.exe");
  EXPECT_EQ(list.launcher, "Launcher.exe");
  EXPECT_TRUE(list.dev);
  ASSERT_EQ(list.files.size(), 5u);

  std::map<std::string, std::size_t> pieces_by_path;
  for (const FileEntry& entry : list.files) {
    const std::string stored =
        folder_.read(fs::path("out") / "native" / entry.sha256.substr(0, 2) / entry.sha256);
    EXPECT_EQ(stored, folder_.read(fs::path("src") / entry.path)) << entry.path;
    EXPECT_EQ(testing::sha256_hex_of(stored), entry.sha256) << entry.path;
    EXPECT_EQ(stored.size(), entry.size) << entry.path;
    pieces_by_path[entry.path] = entry.chunks.size();
    for (std::size_t i = 0; i < entry.chunks.size(); ++i) {
      const std::string piece = stored.substr(i * *entry.chunk, *entry.chunk);
      EXPECT_EQ(testing::sha256_hex_of(piece), entry.chunks[i]) << entry.path << " piece " << i;
    }
  }
  // Only a file larger than the piece size is split.
  EXPECT_EQ(pieces_by_path["data.pack"], 3u);
  EXPECT_EQ(pieces_by_path["exact.dll"], 0u);
  EXPECT_EQ(pieces_by_path["empty.dll"], 0u);
}

TEST_F(PublishTest, SignatureVerifiesWithAnIndependentVerifier) {
  folder_.write("src/Vormi.exe", "game program");
  ASSERT_EQ(release({"--version", "1", "--package", "0", "--game", "Vormi.exe"}).exit_code, 0);
  const Json envelope = Json::parse(manifest_text());
  folder_.write("message", envelope["payload"].get<std::string>());
  folder_.write("signature", testing::bytes_of_hex(envelope["signature"]));
  folder_.write("tampered", envelope["payload"].get<std::string>() + " ");

  const fs::path pem = write_public_pem();
  const auto openssl = platform::find_program("openssl");
  ASSERT_TRUE(openssl) << "the openssl program is needed";
  const auto verify = [&](const char* message) {
    return run(*openssl, {"pkeyutl", "-verify", "-pubin", "-inkey", pem.string(), "-rawin", "-in",
                          (folder_.path() / message).string(), "-sigfile",
                          (folder_.path() / "signature").string()});
  };
  const auto good = verify("message");
  EXPECT_EQ(good.exit_code, 0) << good.output << good.errors;
  EXPECT_NE(good.output.find("Signature Verified Successfully"), std::string::npos);
  EXPECT_NE(verify("tampered").exit_code, 0);
}

TEST_F(PublishTest, TreeReleaseIsForTheUnityClientOnly) {
  folder_.write("src/game.exe", "unity game");
  folder_.write("src/Data/Level 1/map.bin", pattern(3000, 3));
  folder_.write("src/Data/readme", "text");
  fs::create_directories(src() / "Empty" / "Folder");
  ASSERT_EQ(release({"--version", "2", "--package", "4", "--game", "game.exe", "--layout", "tree"})
                .exit_code,
            0);
  const auto manifest = check_manifest(manifest_text(), public_key_, FileLayout::tree);
  ASSERT_TRUE(manifest) << manifest.error().text;
  std::vector<std::string> paths;
  for (const FileEntry& entry : manifest->native->files) paths.push_back(entry.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"Data/Level 1/map.bin", "Data/readme", "game.exe"}));
  EXPECT_FALSE(manifest->native->launcher);
  EXPECT_FALSE(manifest->native->dev);

  const auto as_main = check_manifest(manifest_text(), public_key_, FileLayout::flat);
  ASSERT_FALSE(as_main);
  EXPECT_EQ(as_main.error(), UpdateError::bad_list("native: the layout belongs to another client"));
}

TEST_F(PublishTest, TamperedManifestIsRefusedWithItsExactError) {
  folder_.write("src/Vormi.exe", "game program");
  ASSERT_EQ(release({"--version", "7", "--package", "1", "--game", "Vormi.exe"}).exit_code, 0);
  const Json written = Json::parse(manifest_text());
  const auto check = [&](const std::function<void(Json&)>& change) {
    Json envelope = written;
    change(envelope);
    const auto result = check_manifest(envelope.dump(), public_key_, FileLayout::flat);
    return result ? UpdateError::network("accepted") : result.error();
  };
  const auto replace_in_payload = [](const std::string& from, const std::string& to) {
    return [=](Json& envelope) {
      std::string payload = envelope["payload"];
      payload.replace(payload.find(from), from.size(), to);
      envelope["payload"] = payload;
    };
  };
  std::string other_key(64, 'a');
  EXPECT_EQ(check([](Json&) {}), UpdateError::network("accepted"));
  EXPECT_EQ(check(replace_in_payload("\"version\":7", "\"version\":8")),
            UpdateError::bad_signature());
  EXPECT_EQ(check(replace_in_payload("Vormi.exe", "vormi.exe")), UpdateError::bad_signature());
  EXPECT_EQ(check([&](Json& e) { e["key"] = other_key; }), UpdateError::bad_signature());
  EXPECT_EQ(check([](Json& e) { e["format"] = "vormi-update-2"; }),
            UpdateError::bad_list("unknown manifest format"));
  EXPECT_EQ(check([](Json& e) { e.erase("payload"); }), UpdateError::bad_list("no payload"));

  Ed25519PublicKey wrong = public_key_;
  wrong[5] ^= 0x20;
  const auto under_other_key = check_manifest(manifest_text(), wrong, FileLayout::flat);
  ASSERT_FALSE(under_other_key);
  EXPECT_EQ(under_other_key.error(), UpdateError::bad_signature());
}

struct RefusedRelease {
  const char* name;
  std::function<void(const TempFolder&)> prepare;
  std::vector<std::string> arguments;
  std::string message;
};

// Each refusal names the rule and the fix, in the publisher's words rather than the
// launcher's internal ones, and writes nothing.
TEST_F(PublishTest, RefusesWhatTheLauncherWouldRefuseWithTheRuleAndWritesNothing) {
  const auto game_and = [](std::vector<std::string> names) {
    return [names](const TempFolder& f) {
      f.write("src/Vormi.exe", "game");
      for (const std::string& name : names) f.write("src/" + name, "x");
    };
  };
  const auto game_only = game_and({});
  const std::vector<std::string> normal = {"--version", "1",      "--package",
                                           "1",         "--game", "Vormi.exe"};
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> arguments = normal;
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
  };
  const auto tree = with({"--layout", "tree"});
  const RefusedRelease cases[] = {
      {"other extension", game_and({"readme.txt"}), normal,
       "\"readme.txt\": the main client's folder takes only .exe, .dll and .pack files; put "
       "other data into a .pack file"},
      {"space in a name", game_and({"my data.pack"}), normal,
       "\"my data.pack\": a file name of the main client's folder has 1 to 64 characters, only "
       "letters A-Z and a-z, digits, \"-\", \".\" and \"_\""},
      {"device name", game_and({"COM1.pack"}), normal,
       "\"COM1.pack\": CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 are device names"},
      {"70 files",
       [](const TempFolder& f) {
         f.write("src/Vormi.exe", "game");
         for (int i = 0; i < 69; ++i) f.write("src/f" + std::to_string(i) + ".dll", "x");
       },
       normal, "holds 70 files; the main client's folder takes at most 64: join small files"},
      {"no files", [](const TempFolder& f) { fs::create_directories(f.path() / "src"); }, normal,
       "holds no files to publish"},
      {"file too large",
       [](const TempFolder& f) {
         f.write("src/Vormi.exe", "game");
         f.write("src/huge.pack", "");
         std::error_code error;
         fs::resize_file(f.path() / "src/huge.pack", 3221225472, error);
       },
       normal,
       "\"huge.pack\" is 3221225472 bytes (3.0 GiB); the launcher takes files of at most "
       "2147483648 bytes (2.0 GiB): split it into several files"},
      {"names differing in case",
       [](const TempFolder& f) {
         f.write("src/Vormi.exe", "game");
         f.write("src/Data.pack", "a");
         f.write("src/data.PACK", "b");
       },
       normal,
       "\"Data.pack\" and \"data.PACK\" differ only in letter case, which a Windows folder "
       "cannot hold apart; rename one"},
      {"file beside a folder of its name",
       [](const TempFolder& f) {
         f.write("src/Vormi.exe", "game");
         f.write("src/Data", "a");
         f.write("src/data/x.bin", "b");
       },
       tree, "\"Data\" is a file, and \"data/x.bin\" lies in a folder of the same name"},
      {"game misspelt",
       game_and({"Tool.exe"}),
       {"--version", "1", "--package", "1", "--game", "Vorm.exe"},
       "--game Vorm.exe is not an .exe directly in " + src().string() +
           "; did you mean Vormi.exe?"},
      {"game far off",
       game_and({"Tool.exe"}),
       {"--version", "1", "--package", "1", "--game", "Starfall.exe"},
       "; the programs there are Tool.exe, Vormi.exe"},
      {"launcher is the game", game_only, with({"--launcher", "VORMI.exe"}),
       "--launcher VORMI.exe names the game itself; it must be another .exe"},
      {"launcher in a tree", game_only, with({"--launcher", "Vormi.exe", "--layout", "tree"}),
       "--launcher is for the main client's flat release only"},
      {"program below the root", game_and({"bin/tool.exe"}), tree,
       "\"bin/tool.exe\": programs (.exe) may lie only directly in --src, not in a folder"},
      {"script in a tree", game_and({"tools/setup.BAT"}), tree,
       "\"tools/setup.BAT\": the launcher never installs scripts or shortcuts"},
      {"too deep", game_and({"a/b/c/d/e/f/g/h/i/j/k/l/m.bin"}), tree,
       "has at most 12 parts (11 folders and the file)"},
      {"folder in a flat release", game_and({"sub/x.dll"}), normal, "is a folder"},
      {"piece size too small", game_only, with({"--chunk", "1048575"}),
       "--chunk must be from 1048576 to 134217728"},
      {"piece size too large", game_only, with({"--chunk", "134217729"}),
       "--chunk must be from 1048576 to 134217728"},
      {"version 0",
       game_only,
       {"--version", "0", "--package", "1", "--game", "Vormi.exe"},
       "--version must be 1 or more"},
      {"bad number",
       game_only,
       {"--version", "1x", "--package", "1", "--game", "Vormi.exe"},
       "--version must be a whole number"},
      {"no game", game_only, {"--version", "1", "--package", "1"}, "--game is required"},
      {"other layout", game_only, with({"--layout", "flat"}), "--layout takes only tree"},
      {"unknown option", game_only, with({"--verison", "2"}),
       "unknown option for release: --verison; did you mean --version?"},
      {"damaged key",
       [](const TempFolder& f) {
         f.write("src/Vormi.exe", "game");
         f.write("publisher.pem", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
       },
       normal,
       "is not a private key written by quarnel-publish keygen (a PEM file that begins with "
       "-----BEGIN PRIVATE KEY-----)"},
  };
  const std::string key = folder_.read("publisher.pem");
  for (const RefusedRelease& c : cases) {
    std::error_code error;
    fs::remove_all(src(), error);
    folder_.write("publisher.pem", key);
    c.prepare(folder_);
    const auto outcome = release(c.arguments);
    EXPECT_EQ(outcome.exit_code, 1) << c.name;
    EXPECT_NE(outcome.errors.find(c.message), std::string::npos)
        << c.name << ": " << outcome.errors;
    EXPECT_TRUE(outcome.errors.starts_with("quarnel-publish: ")) << c.name;
    EXPECT_EQ(outcome.errors.find("native:"), std::string::npos) << c.name;
    EXPECT_EQ(outcome.errors.find("error:"), std::string::npos) << c.name << ": " << outcome.errors;
    EXPECT_FALSE(fs::exists(out(), error)) << c.name;
  }
}

TEST_F(PublishTest, RefusesAnOutputFolderInsideTheSource) {
  folder_.write("src/game.exe", "game");
  const auto outcome =
      run(kPublisher, {"release", "--key", key_file().string(), "--src", src().string(), "--out",
                       (src() / "site").string(), "--version", "1", "--package", "1", "--game",
                       "game.exe", "--layout", "tree"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_NE(outcome.errors.find("--out must not lie inside --src"), std::string::npos);
  EXPECT_FALSE(fs::exists(src() / "site"));
}

TEST_F(PublishTest, HelpDocumentsEveryOption) {
  const auto help = run(kPublisher, {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  for (const char* option : {"keygen",       "pubkey",        "release",
                             "verify",       "config",        "prune",
                             "--key",        "--src",         "--out",
                             "--version",    "--package",     "--game",
                             "--launcher",   "--layout tree", "--chunk",
                             "--dev",        "--dry-run",     "--force",
                             "--public-key", "--manifest",    "--unity-manifest",
                             "--args",       "--yes",         "1048576",
                             "134217728",    "8388608",       "2147483648",
                             "promote",      "feed check",    "--rotate-key",
                             "--live",       "--sample",      "--keep",
                             "--links",      "--baseline",    "docs/publishing.md",
                             "--old-key"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
  const auto wrong = run(kPublisher, {"relase"});
  EXPECT_EQ(wrong.exit_code, 1);
  EXPECT_NE(wrong.errors.find("unknown command: relase; did you mean release?"), std::string::npos)
      << wrong.errors;
}

}  // namespace
}  // namespace quarnel
