#include "text/start_texts.h"

namespace quarnel {

std::string invalid_argument_text(std::size_t index, Lang lang) {
  const std::string number = std::to_string(index);
  if (lang == Lang::en) return "quarnel-launcher: argument " + number + " is not valid UTF-8 text";
  return "quarnel-launcher: o argumento " + number + " não é texto UTF-8 válido";
}

}  // namespace quarnel
