/*
 * Joins the holders into one line; even a nameless program adds ", PID n", so separators stay
 * right.
 */
#include "platform/files/file_holders.h"

namespace quarnel::platform {

std::string holders_text(const std::vector<FileHolder>& holders) {
  std::string text;
  for (const FileHolder& holder : holders) {
    if (!text.empty()) text += "; ";
    text += holder.program + ", PID " + std::to_string(holder.process_id);
  }
  return text;
}

}  // namespace quarnel::platform
