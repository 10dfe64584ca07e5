/*
 * Judges by the name alone; the file is never opened.
 */
#include "common/program_file.h"

#include "common/text.h"

namespace quarnel {

bool names_a_program(std::string_view path) { return ends_with_ignoring_case(path, ".exe"); }

}  // namespace quarnel
