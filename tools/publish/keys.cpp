#include "keys.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <cerrno>
#include <fstream>

#include "common/file_text.h"
#include "common/text.h"
#include "common/utf8.h"

namespace quarnel::publish {
namespace {

constexpr std::uintmax_t kMaxKeyFile = 65536;

struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::string openssl_reason() {
  const unsigned long code = ERR_get_error();
  if (code == 0) return "unknown OpenSSL failure";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  ERR_clear_error();
  return text;
}

Result<std::string, std::string> pem_text(EVP_PKEY* key) {
  const std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  if (!bio ||
      PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    return fail(openssl_reason());
  }
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

std::string unusable_key_text(const std::filesystem::path& file, const std::string& text) {
  const std::string name = file.string();
  if (text.find("PUBLIC KEY-----") != std::string::npos) {
    return name +
           " holds a public key; --key needs the private key file that quarnel-publish keygen "
           "wrote (it begins with -----BEGIN PRIVATE KEY-----)";
  }
  if (text.find("ENCRYPTED") != std::string::npos) {
    return name +
           " is protected by a passphrase, and quarnel-publish never asks for one; keep the "
           "key unencrypted in a place only you can read";
  }
  return name +
         " is not a private key written by quarnel-publish keygen (a PEM file that begins with "
         "-----BEGIN PRIVATE KEY-----)";
}

std::string creation_hint(const std::filesystem::path& file, const std::error_code& reason) {
  if (reason == std::errc::no_such_file_or_directory) {
    return " (the folder " + file.parent_path().string() + " does not exist; make it first)";
  }
  return "";
}

// Publishing runs unattended: an encrypted key is refused instead of asking for a passphrase.
int no_passphrase(char*, int, int, void*) { return 0; }

}  // namespace

Result<SigningKey, std::string> SigningKey::generate() {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  if (key == nullptr) return fail("cannot make a key: " + openssl_reason());
  return SigningKey(key);
}

Result<SigningKey, std::string> SigningKey::load(const std::filesystem::path& file) {
  const auto text = read_file_text(file, kMaxKeyFile);
  if (!text) {
    std::string reason = "cannot read the key " + file.string() + ": " + system_text(text.error());
    if (text.error() == std::errc::no_such_file_or_directory) {
      reason += " (quarnel-publish keygen --out " + file.string() + " makes one)";
    }
    return fail(reason);
  }
  const std::unique_ptr<BIO, BioFree> bio(
      BIO_new_mem_buf(text.value().data(), static_cast<int>(text.value().size())));
  EVP_PKEY* key =
      bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, no_passphrase, nullptr) : nullptr;
  // The library's own wording means nothing to a publisher; the refusal says what the file is.
  ERR_clear_error();
  if (key == nullptr) return fail(unusable_key_text(file, text.value()));
  SigningKey loaded(key);
  if (EVP_PKEY_get_base_id(key) != EVP_PKEY_ED25519) {
    return fail("the key " + file.string() +
                " is not an Ed25519 key; make one with quarnel-publish keygen");
  }
  return loaded;
}

Result<void, std::string> SigningKey::save_new(const std::filesystem::path& file) const {
  const auto pem = pem_text(key_.get());
  if (!pem) return fail("cannot encode the key: " + pem.error());
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
    return fail(file.string() + " already exists; a key is never overwritten");
  }
  const auto cannot_write = [&](const std::string& reason) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return fail("cannot write the key " + file.string() + ": " + reason);
  };
  std::ofstream out(file, std::ios::binary);
  if (!out) {
    // The stream keeps no reason of its own; the system's is still in errno.
    const std::error_code reason(errno, std::generic_category());
    return fail("cannot create the key " + file.string() + ": " + system_text(reason) +
                creation_hint(file, reason));
  }
  // Restricted before the secret goes in.
  std::filesystem::permissions(
      file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
      std::filesystem::perm_options::replace, error);
  if (error) return cannot_write(system_text(error));
  out.write(pem.value().data(), static_cast<std::streamsize>(pem.value().size()));
  out.close();
  if (!out) return cannot_write("write failed");
  return {};
}

Ed25519PublicKey SigningKey::public_key() const {
  Ed25519PublicKey key{};
  std::size_t length = key.size();
  EVP_PKEY_get_raw_public_key(key_.get(), key.data(), &length);
  return key;
}

Ed25519Signature SigningKey::sign(std::string_view message) const {
  Ed25519Signature signature{};
  std::size_t length = signature.size();
  const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
  static const unsigned char kNothing = 0;
  const auto* bytes =
      message.empty() ? &kNothing : reinterpret_cast<const unsigned char*>(message.data());
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
      EVP_DigestSign(context.get(), signature.data(), &length, bytes, message.size()) != 1) {
    // Left zero: such a signature never verifies, and the envelope is checked before writing.
    signature.fill(0);
  }
  return signature;
}

namespace {

std::optional<Ed25519PublicKey> pem_public_key(const std::string& text) {
  const std::unique_ptr<BIO, BioFree> bio(
      BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
  EVP_PKEY* read = bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, no_passphrase, nullptr) : nullptr;
  ERR_clear_error();
  if (read == nullptr) return std::nullopt;
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> owned(read, EVP_PKEY_free);
  Ed25519PublicKey key{};
  std::size_t length = key.size();
  if (EVP_PKEY_get_base_id(read) != EVP_PKEY_ED25519 ||
      EVP_PKEY_get_raw_public_key(read, key.data(), &length) != 1 || length != key.size()) {
    return std::nullopt;
  }
  return key;
}

}  // namespace

Result<Ed25519PublicKey, std::string> read_public_key(const std::string& hex_or_file) {
  if (const auto key = public_key_from_hex(hex_or_file)) return *key;
  const auto text = read_file_text(hex_or_file, kMaxKeyFile);
  if (!text) {
    return fail("--public-key " + hex_or_file +
                " is neither 64 hexadecimal digits nor a file that can be read (" +
                system_text(text.error()) + ")");
  }
  if (const auto key = public_key_from_hex(trim(text.value()))) return *key;
  if (const auto key = pem_public_key(text.value())) return *key;
  if (text->find("PRIVATE KEY-----") != std::string::npos) {
    return fail(hex_or_file +
                " holds a private key; --public-key takes the public key only (quarnel-publish "
                "pubkey --key " +
                hex_or_file + " prints it), or pass the private key with --key");
  }
  return fail(hex_or_file +
              " holds neither 64 hexadecimal digits nor an Ed25519 public key in PEM");
}

std::string public_key_hex(const SigningKey& key) {
  const auto public_key = key.public_key();
  return encode_hex(public_key.data(), public_key.size());
}

}  // namespace quarnel::publish
