# QUARNEL_SETUP_CONFIG: a studio's launcher.json template that the setup window writes in place
# of the four built-in keys. It names what the studio wants ("game", "args", "feed", "links",
# "unity_manifest", "unity_game", "baseline") and leaves out "manifest" and "public_key", which
# the build fills from QUARNEL_PUBLISHER_ORIGIN and QUARNEL_PUBLIC_KEY.
#
# The template is checked here, while the build is configured, by the launcher's own
# configuration reader: a small checker is built from its sources for this machine (a separate
# build in the build folder, so it also runs when the launcher is cross-built) and run on the
# template. A template the launcher would refuse or read otherwise fails the configuration with
# the reader's message. Editing the template configures again.
#
# quarnel_setup_config_text(OUT): OUT becomes the C++ string literal of the document the setup
# window writes, or "" without a template.
function(quarnel_setup_config_text out)
  if(QUARNEL_SETUP_CONFIG STREQUAL "")
    set(${out} "\"\"" PARENT_SCOPE)
    return()
  endif()
  set(template "${QUARNEL_SETUP_CONFIG}")
  if(NOT IS_ABSOLUTE "${template}")
    get_filename_component(template "${template}" ABSOLUTE BASE_DIR "${CMAKE_BINARY_DIR}")
  endif()
  if(NOT EXISTS "${template}" OR IS_DIRECTORY "${template}")
    message(FATAL_ERROR "QUARNEL_SETUP_CONFIG: ${template} is not a file")
  endif()
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                                 "${template}")

  set(checker_build "${PROJECT_BINARY_DIR}/setup-config-check")
  set(configure_arguments -S "${PROJECT_SOURCE_DIR}/tools/setup-config-check" -B
                          "${checker_build}" -G "${CMAKE_GENERATOR}" -DCMAKE_BUILD_TYPE=Release)
  # A cross build's compiler makes programs this machine cannot run: the checker takes the
  # machine's own.
  if(NOT CMAKE_CROSSCOMPILING)
    list(APPEND configure_arguments "-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}")
  endif()
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    list(APPEND configure_arguments "-DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" ${configure_arguments}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT failed)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${checker_build}"
                    RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
  endif()
  if(failed)
    message(FATAL_ERROR "The checker of QUARNEL_SETUP_CONFIG could not be built:\n${log}")
  endif()

  execute_process(COMMAND "${checker_build}/quarnel-setup-config-check" "${template}"
                          "${QUARNEL_PUBLISHER_ORIGIN}" "${QUARNEL_PUBLIC_KEY}"
                  RESULT_VARIABLE failed OUTPUT_VARIABLE literal ERROR_VARIABLE reason
                  ERROR_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "QUARNEL_SETUP_CONFIG ${template}: ${reason}")
  endif()
  message(STATUS "The setup window writes the launcher.json of ${template}")
  set(${out} "${literal}" PARENT_SCOPE)
endfunction()
