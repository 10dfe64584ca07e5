# The third-party libraries, under one name each whichever platform the build is for:
#   Quarnel::Json    nlohmann/json (header only)
#   Quarnel::Crypto  libgcrypt and libgpg-error: SHA-256 and HMAC on both platforms
#   Quarnel::Sodium  libsodium: Ed25519 signature checks of messages of any length
#   Quarnel::SDL2    the window system layer
#   Quarnel::ImGui   Dear ImGui with its SDL2 and OpenGL3 backends, 32-bit characters
#   Quarnel::Stb     stb's image decoder and font reader
#   Quarnel::FriBidi right-to-left text put in display order, Arabic in its joining forms
# On Linux they are Debian's packages, but for Dear ImGui, which scripts/imgui-deps.sh builds
# from Debian's source package (run by the configuration). The Windows build finds Debian's
# MinGW-w64 packages, and in QUARNEL_WINDOWS_DEPS what scripts/windows-deps.sh built from
# Debian's source packages with the same recipe for Dear ImGui.
find_package(PkgConfig REQUIRED)

if(WIN32)
  if(NOT QUARNEL_WINDOWS_DEPS)
    message(FATAL_ERROR "Set QUARNEL_WINDOWS_DEPS to the folder scripts/windows-deps.sh prints; "
                        "scripts/build-windows.sh does this.")
  endif()
  list(APPEND CMAKE_FIND_ROOT_PATH "${QUARNEL_WINDOWS_DEPS}")
endif()

# nlohmann/json: on Windows only its own folder is exposed, never the host's /usr/include.
if(WIN32)
  set(json_include "${PROJECT_BINARY_DIR}/json-include")
  file(MAKE_DIRECTORY "${json_include}")
  if(NOT EXISTS "${json_include}/nlohmann")
    file(CREATE_LINK /usr/include/nlohmann "${json_include}/nlohmann" SYMBOLIC)
  endif()
  add_library(Quarnel::Json INTERFACE IMPORTED)
  target_include_directories(Quarnel::Json INTERFACE "${json_include}")
else()
  find_package(nlohmann_json 3 REQUIRED)
  add_library(Quarnel::Json INTERFACE IMPORTED)
  target_link_libraries(Quarnel::Json INTERFACE nlohmann_json::nlohmann_json)
endif()

# libgcrypt, linked statically on Windows so that no DLL travels beside the program.
find_path(QUARNEL_GCRYPT_INCLUDE gcrypt.h REQUIRED)
if(WIN32)
  find_library(QUARNEL_GCRYPT_LIBRARY NAMES libgcrypt.a REQUIRED)
  find_library(QUARNEL_GPG_ERROR_LIBRARY NAMES libgpg-error.a REQUIRED)
else()
  find_library(QUARNEL_GCRYPT_LIBRARY NAMES gcrypt REQUIRED)
  find_library(QUARNEL_GPG_ERROR_LIBRARY NAMES gpg-error REQUIRED)
endif()
add_library(Quarnel::Crypto INTERFACE IMPORTED)
target_include_directories(Quarnel::Crypto INTERFACE "${QUARNEL_GCRYPT_INCLUDE}")
target_link_libraries(Quarnel::Crypto INTERFACE "${QUARNEL_GCRYPT_LIBRARY}"
                                                "${QUARNEL_GPG_ERROR_LIBRARY}")
if(WIN32)
  target_link_libraries(Quarnel::Crypto INTERFACE ws2_32)
endif()

# libsodium takes the signed message as one buffer of any length (libgcrypt's S-expressions hold
# at most 65,535 bytes). Static on Windows, built from Debian's source package.
add_library(Quarnel::Sodium INTERFACE IMPORTED)
if(WIN32)
  find_library(QUARNEL_SODIUM_LIBRARY NAMES libsodium.a REQUIRED)
  find_path(QUARNEL_SODIUM_INCLUDE sodium.h REQUIRED)
  target_include_directories(Quarnel::Sodium INTERFACE "${QUARNEL_SODIUM_INCLUDE}")
  target_compile_definitions(Quarnel::Sodium INTERFACE SODIUM_STATIC)
  target_link_libraries(Quarnel::Sodium INTERFACE "${QUARNEL_SODIUM_LIBRARY}" advapi32)
else()
  pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
  target_link_libraries(Quarnel::Sodium INTERFACE PkgConfig::SODIUM)
endif()

# FriBidi: static on Windows, built from Debian's source package.
add_library(Quarnel::FriBidi INTERFACE IMPORTED)
if(WIN32)
  find_library(QUARNEL_FRIBIDI_LIBRARY NAMES libfribidi.a REQUIRED)
  find_path(QUARNEL_FRIBIDI_INCLUDE fribidi.h PATH_SUFFIXES fribidi REQUIRED)
  target_include_directories(Quarnel::FriBidi INTERFACE "${QUARNEL_FRIBIDI_INCLUDE}")
  target_link_libraries(Quarnel::FriBidi INTERFACE "${QUARNEL_FRIBIDI_LIBRARY}")
else()
  pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
  target_link_libraries(Quarnel::FriBidi INTERFACE PkgConfig::FRIBIDI)
endif()

add_library(Quarnel::SDL2 INTERFACE IMPORTED)
add_library(Quarnel::ImGui INTERFACE IMPORTED)
add_library(Quarnel::Stb INTERFACE IMPORTED)
if(WIN32)
  find_package(SDL2 CONFIG REQUIRED)
  target_link_libraries(Quarnel::SDL2 INTERFACE SDL2::SDL2-static)
  find_library(QUARNEL_IMGUI_LIBRARY NAMES libimgui.a REQUIRED)
  find_path(QUARNEL_IMGUI_INCLUDE imgui.h PATH_SUFFIXES imgui REQUIRED)
  target_include_directories(Quarnel::ImGui INTERFACE "${QUARNEL_IMGUI_INCLUDE}")
  target_link_libraries(Quarnel::ImGui INTERFACE "${QUARNEL_IMGUI_LIBRARY}" Quarnel::SDL2)
  find_library(QUARNEL_STB_LIBRARY NAMES libstb.a REQUIRED)
  find_path(QUARNEL_STB_INCLUDE stb_image.h PATH_SUFFIXES stb REQUIRED)
  target_include_directories(Quarnel::Stb INTERFACE "${QUARNEL_STB_INCLUDE}")
  target_link_libraries(Quarnel::Stb INTERFACE "${QUARNEL_STB_LIBRARY}")
else()
  find_package(SDL2 REQUIRED)
  target_link_libraries(Quarnel::SDL2 INTERFACE SDL2::SDL2)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
  target_link_libraries(Quarnel::Stb INTERFACE PkgConfig::STB)
  execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/imgui-deps.sh"
                  OUTPUT_VARIABLE imgui_prefix RESULT_VARIABLE imgui_failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(imgui_failed)
    message(FATAL_ERROR "scripts/imgui-deps.sh could not build Dear ImGui; run "
                        "scripts/install-deps.sh, then configure again.")
  endif()
  target_include_directories(Quarnel::ImGui INTERFACE "${imgui_prefix}/include/imgui")
  target_link_libraries(Quarnel::ImGui INTERFACE "${imgui_prefix}/lib/libimgui.a" Quarnel::Stb
                                                 Quarnel::SDL2)
endif()
