# quarnel_module(NAME DIR [DEPS ...]): a static library of every .cpp in DIR and its subfolders
# (a module may group its files by concern, as platform/ does). Files ending in _win32.cpp or
# _posix.cpp are taken only on their own platform.
function(quarnel_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
  endif()
  if(NOT sources)
    # A module whose sources have not been written yet is a header-only interface.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/launcher/src"
                                                 "${PROJECT_BINARY_DIR}/generated")
    target_link_libraries(${name} INTERFACE ${ARGN})
    set(${name}_scope INTERFACE PARENT_SCOPE)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/launcher/src"
                                            "${PROJECT_BINARY_DIR}/generated")
  target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE quarnel_warnings)
  set(${name}_scope PUBLIC PARENT_SCOPE)
endfunction()

# quarnel_test(NAME DIR [DEPS ...]): a GoogleTest program of every .cpp in DIR. Each test may
# take 300 s, or NAME_TIMEOUT seconds when that variable is set.
function(quarnel_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock
                                        quarnel_warnings)
  target_compile_definitions(${name} PRIVATE
    QUARNEL_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QUARNEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(timeout 300)
  if(DEFINED ${name}_TIMEOUT)
    set(timeout ${${name}_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout})
endfunction()
