/*
 * Supplies the text of a launcher.json, either taken whole from the build settings or assembled
 * from the publisher's origin and key.
 */
#include "build_settings.h"
#include "common/text.h"
#include "config/launcher_config.h"

namespace quarnel {

std::string default_config_text() {
  if (!build::kSetupConfigText.empty()) return std::string(build::kSetupConfigText);
  const std::string origin = build::kPublisherOrigin;
  // Without "unity_manifest" here, parse_config derives that address from the manifest's.
  return "{\r\n"
         " \"feed\": \"" +
         origin +
         "/vormi_launcher_feed.php\",\r\n"
         " \"game\": \"Vormi.exe\",\r\n"
         " \"manifest\": \"" +
         origin +
         "/updates/live/manifest.json\",\r\n"
         " \"public_key\": \"" +
         ascii_lower(build::kPublicKeyHex) +
         "\"\r\n"
         "}\r\n";
}

}  // namespace quarnel
