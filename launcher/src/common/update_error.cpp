/*
 * Prints an error on a stream with its kind first, leaving out the fields that are empty, zero or
 * none.
 */
#include "common/update_error.h"

#include <ostream>

namespace quarnel {

std::ostream& operator<<(std::ostream& out, const UpdateError& error) {
  out << "UpdateError{kind " << static_cast<int>(error.kind);
  if (!error.text.empty()) out << ", text \"" << error.text << '"';
  if (!error.path.empty()) out << ", path \"" << error.path << '"';
  if (!error.holders.empty()) out << ", holders \"" << error.holders << '"';
  if (error.status != 0) out << ", status " << error.status;
  // Both numbers appear as soon as one is set, so their order stays readable:
  // config_too_large(65536) prints ", 65536, 0".
  if (error.first != 0 || error.second != 0) out << ", " << error.first << ", " << error.second;
  if (error.cause != UpdateError::Cause::none) out << ", cause " << static_cast<int>(error.cause);
  return out << '}';
}

}  // namespace quarnel
