/*
 * Builds the two messages for a refused command-line argument, naming it by its position and not
 * quoting its content.
 */
#include "text/start_texts.h"

namespace quarnel {

std::string invalid_argument_text(std::size_t index, Lang lang) {
  const std::string number = std::to_string(index);
  // The rejected bytes are left out, so the message itself stays valid UTF-8 whatever the argument
  // held.
  if (lang == Lang::en) return "quarnel-launcher: argument " + number + " is not valid UTF-8 text";
  return "quarnel-launcher: o argumento " + number + " não é texto UTF-8 válido";
}

std::string control_character_folder_text(std::size_t index, Lang lang) {
  const std::string number = std::to_string(index);
  if (lang == Lang::en) {
    return "quarnel-launcher: argument " + number +
           " names a folder with a control character (such as a line break)";
  }
  return "quarnel-launcher: o argumento " + number +
         " indica uma pasta com um caractere de controle (como uma quebra de linha)";
}

}  // namespace quarnel
