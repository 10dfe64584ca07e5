#include <iostream>

#include "platform/program_path.h"
#include "startup/entry.h"

int main(int argc, char** argv) {
  quarnel::EntryContext context{
      std::vector<std::string>(argv, argv + argc),
      quarnel::Environment(quarnel::platform::process_environment()),
      quarnel::platform::program_path(),
      std::filesystem::path("."),
      std::cout,
      std::cerr,
  };
  const quarnel::Modes modes;
  return quarnel::run_entry(context, modes);
}
