#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/text.h"
#include "fakes/fake_transport.h"
#include "manifest/signed_manifest.h"
#include "platform/process.h"
#include "platform/program_lookup.h"
#include "temp_folder.h"
#include "vectors.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

const fs::path kPublisher = fs::path(QUARNEL_BINARY_DIR) / "tools" / "quarnel-publish";
constexpr std::uint64_t kMiB = 1048576;

platform::ProcessOutcome run(const fs::path& program, const std::vector<std::string>& arguments) {
  auto outcome = platform::run_process(program, arguments, platform::ChildInput::null_device);
  EXPECT_TRUE(outcome) << program;
  return outcome ? std::move(outcome).value() : platform::ProcessOutcome{-1, {}, {}};
}

// Bytes that differ from piece to piece, so a piece hash taken at the wrong offset shows.
std::string pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>((i * 31 + seed + i / kMiB) % 251);
  return bytes;
}

class PublishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto keygen = run(kPublisher, {"keygen", "--out", key_file().string()});
    ASSERT_EQ(keygen.exit_code, 0) << keygen.errors;
    public_hex_ = keygen.output.substr(0, 64);
    const auto bytes = decode_hex(public_hex_);
    ASSERT_TRUE(bytes && bytes->size() == 32) << keygen.output;
    std::copy(bytes->begin(), bytes->end(), public_key_.begin());
  }

  fs::path key_file() const { return folder_.path() / "publisher.pem"; }
  fs::path src() const { return folder_.path() / "src"; }
  fs::path out() const { return folder_.path() / "out"; }

  platform::ProcessOutcome release(std::vector<std::string> extra) {
    std::vector<std::string> arguments = {"release",      "--key", key_file().string(), "--src",
                                          src().string(), "--out", out().string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return run(kPublisher, arguments);
  }

  std::string manifest_text() const { return folder_.read("out/manifest.json"); }

  TempFolder folder_;
  std::string public_hex_;
  Ed25519PublicKey public_key_{};
};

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
  const auto manifest = fetch_manifest(
      "https://updates.example/main/manifest.json", public_key_, false,
      [&](const std::string& url) { return transport.fetch(url); }, 5);
  ASSERT_TRUE(manifest) << manifest.error().text;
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

  const auto openssl = platform::find_program("openssl");
  ASSERT_TRUE(openssl) << "the openssl program is needed";
  const fs::path pem = folder_.path() / "public.pem";
  ASSERT_EQ(run(*openssl, {"pkey", "-in", key_file().string(), "-pubout", "-out", pem.string()})
                .exit_code,
            0);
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
  const auto manifest = check_manifest(manifest_text(), public_key_, true);
  ASSERT_TRUE(manifest) << manifest.error().text;
  std::vector<std::string> paths;
  for (const FileEntry& entry : manifest->native->files) paths.push_back(entry.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"Data/Level 1/map.bin", "Data/readme", "game.exe"}));
  EXPECT_FALSE(manifest->native->launcher);
  EXPECT_FALSE(manifest->native->dev);

  const auto as_main = check_manifest(manifest_text(), public_key_, false);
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
    const auto result = check_manifest(envelope.dump(), public_key_, false);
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
  const auto under_other_key = check_manifest(manifest_text(), wrong, false);
  ASSERT_FALSE(under_other_key);
  EXPECT_EQ(under_other_key.error(), UpdateError::bad_signature());
}

struct RefusedRelease {
  const char* name;
  std::function<void(const TempFolder&)> prepare;
  std::vector<std::string> arguments;
  std::string message;
};

TEST_F(PublishTest, RefusesWhatTheLauncherWouldRefuseAndWritesNothing) {
  const auto game_only = [](const TempFolder& f) { f.write("src/Vormi.exe", "game"); };
  const std::vector<std::string> normal = {"--version", "1",      "--package",
                                           "1",         "--game", "Vormi.exe"};
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> arguments = normal;
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
  };
  const std::string launcher_refuses = "the launcher would refuse this release: ";
  const RefusedRelease cases[] = {
      {"refused name",
       [](const TempFolder& f) {
         f.write("src/Vormi.exe", "game");
         f.write("src/readme.txt", "x");
       },
       normal, launcher_refuses + "native: refused path readme.txt: only .exe .dll .pack"},
      {"too many files",
       [](const TempFolder& f) {
         f.write("src/Vormi.exe", "game");
         for (int i = 0; i < 64; ++i) f.write("src/f" + std::to_string(i) + ".dll", "x");
       },
       normal, launcher_refuses + "native: bad file list"},
      {"no files", [](const TempFolder& f) { fs::create_directories(f.path() / "src"); }, normal,
       launcher_refuses + "native: bad file list"},
      {"file too large",
       [](const TempFolder& f) {
         f.write("src/Vormi.exe", "game");
         f.write("src/big.pack", "");
         std::error_code error;
         fs::resize_file(f.path() / "src/big.pack", 2147483649, error);
       },
       normal, launcher_refuses + "native: bad size for big.pack"},
      {"names differing in case",
       [](const TempFolder& f) {
         f.write("src/Vormi.exe", "game");
         f.write("src/Data.pack", "a");
         f.write("src/data.PACK", "b");
       },
       normal, launcher_refuses + "native: duplicate path data.PACK"},
      {"game not listed",
       game_only,
       {"--version", "1", "--package", "1", "--game", "Other.exe"},
       launcher_refuses + "native: game is not an .exe of the file list"},
      {"launcher is the game", game_only, with({"--launcher", "VORMI.exe"}),
       launcher_refuses + "native: launcher is not another .exe of the file list"},
      {"launcher in a tree", game_only, with({"--launcher", "Vormi.exe", "--layout", "tree"}),
       launcher_refuses + "native: this channel has no launcher entry"},
      {"program below the root",
       [](const TempFolder& f) {
         f.write("src/Vormi.exe", "game");
         f.write("src/bin/tool.exe", "x");
       },
       with({"--layout", "tree"}),
       launcher_refuses + "native: refused path bin/tool.exe: .exe only in the root folder"},
      {"folder in a flat release",
       [](const TempFolder& f) {
         f.write("src/Vormi.exe", "game");
         f.write("src/sub/x.dll", "x");
       },
       normal, "is a folder"},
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
      {"unknown option", game_only, with({"--force"}), "unknown option for release: --force"},
      {"not a key",
       [](const TempFolder& f) {
         f.write("src/Vormi.exe", "game");
         f.write("publisher.pem", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
       },
       normal, "is not a PEM private key"},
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
  for (const char* option :
       {"keygen", "release", "--key", "--src", "--out", "--version", "--package", "--game",
        "--launcher", "--layout tree", "--chunk", "--dev", "1048576", "134217728", "8388608"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
  const auto wrong = run(kPublisher, {"publish"});
  EXPECT_EQ(wrong.exit_code, 1);
  EXPECT_NE(wrong.errors.find("unknown command: publish"), std::string::npos);
}

}  // namespace
}  // namespace quarnel
