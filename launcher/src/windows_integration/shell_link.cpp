#include "windows_integration/shell_link.h"

#include <algorithm>
#include <cstdint>

#include "platform/encoding/ansi_text.h"
#include "platform/encoding/wide_text.h"

namespace quarnel {
namespace {

// Header flags.
constexpr std::uint32_t kHasLinkInfo = 0x00000002;
constexpr std::uint32_t kHasWorkingDir = 0x00000010;
constexpr std::uint32_t kHasIconLocation = 0x00000040;
constexpr std::uint32_t kIsUnicode = 0x00000080;

constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::uint32_t kFileAttributeNormal = 0x80;
constexpr std::uint32_t kShowNormal = 1;
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;
constexpr std::uint32_t kLinkInfoHeaderSize = 0x24;  // the size that carries Unicode offsets
constexpr std::uint32_t kDriveFixed = 3;

// The class identifier of shell links, 00021401-0000-0000-C000-000000000046, as stored.
constexpr std::uint8_t kLinkClassId[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                           0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

void put_u16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void put_u32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void put_zeros(std::string& out, std::size_t count) { out.append(count, '\0'); }

void put_utf16_z(std::string& out, const std::u16string& text) {
  for (const char16_t unit : text) put_u16(out, unit);
  put_u16(out, 0);
}

// A counted string of the string-data section (no terminating NUL), cut at the format's limit.
void put_counted(std::string& out, const std::u16string& text) {
  const std::size_t count = std::min<std::size_t>(text.size(), 0xFFFF);
  put_u16(out, static_cast<std::uint16_t>(count));
  for (std::size_t i = 0; i < count; ++i) put_u16(out, text[i]);
}

void put_header(std::string& out, std::uint32_t flags) {
  put_u32(out, kHeaderSize);
  out.append(reinterpret_cast<const char*>(kLinkClassId), sizeof kLinkClassId);
  put_u32(out, flags);
  put_u32(out, kFileAttributeNormal);
  put_zeros(out, 3 * 8);  // creation, access and write times
  put_u32(out, 0);        // file size
  put_u32(out, 0);        // icon index: the first icon
  put_u32(out, kShowNormal);
  put_u16(out, 0);        // no hot key
  put_zeros(out, 2 + 8);  // reserved
}

// Link information holding the target as a local base path, in ANSI and Unicode.
void put_link_info(std::string& out, const std::u16string& target) {
  std::string volume;
  put_u32(volume, 0x11);  // volume ID size: four fields and an empty label
  put_u32(volume, kDriveFixed);
  put_u32(volume, 0);     // serial number
  put_u32(volume, 0x10);  // label offset
  volume += '\0';

  const std::string ansi = platform::to_system_ansi(target) + '\0';
  const std::uint32_t volume_offset = kLinkInfoHeaderSize;
  const auto base_offset = static_cast<std::uint32_t>(volume_offset + volume.size());
  const auto suffix_offset = static_cast<std::uint32_t>(base_offset + ansi.size());
  const std::uint32_t base_unicode_offset = suffix_offset + 1;
  const auto suffix_unicode_offset =
      static_cast<std::uint32_t>(base_unicode_offset + (target.size() + 1) * 2);
  const std::uint32_t size = suffix_unicode_offset + 2;

  put_u32(out, size);
  put_u32(out, kLinkInfoHeaderSize);
  put_u32(out, kVolumeIdAndLocalBasePath);
  put_u32(out, volume_offset);
  put_u32(out, base_offset);
  put_u32(out, 0);  // no network link
  put_u32(out, suffix_offset);
  put_u32(out, base_unicode_offset);
  put_u32(out, suffix_unicode_offset);
  out += volume;
  out += ansi;
  out += '\0';  // empty common path suffix
  put_utf16_z(out, target);
  put_u16(out, 0);  // empty Unicode common path suffix
}

}  // namespace

std::string shell_link_bytes(const ShellLinkFields& fields) {
  std::string out;
  put_header(out, kHasLinkInfo | kHasWorkingDir | kHasIconLocation | kIsUnicode);
  put_link_info(out, platform::utf8_to_utf16(fields.target));
  put_counted(out, platform::utf8_to_utf16(fields.working_folder));
  put_counted(out, platform::utf8_to_utf16(fields.icon_location));
  put_u32(out, 0);  // end of the extra data
  return out;
}

}  // namespace quarnel
