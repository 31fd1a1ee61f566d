# Warnings and sanitizer flags shared by every target of ours.

add_library(quennix_options INTERFACE)
target_compile_options(quennix_options INTERFACE -Wall -Wextra)
# A test fixture in an anonymous namespace warns when its file is compiled inside a batch, where the
# namespace belongs to another file; the batch is one translation unit, so nothing leaks.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(quennix_options INTERFACE -Wno-subobject-linkage)
endif()

if(QUENNIX_SANITIZER STREQUAL "address")
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
elseif(QUENNIX_SANITIZER STREQUAL "thread")
  set(_san -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT QUENNIX_SANITIZER STREQUAL "")
  message(FATAL_ERROR "QUENNIX_SANITIZER must be address, thread or empty")
endif()
if(_san)
  target_compile_options(quennix_options INTERFACE ${_san})
  target_link_options(quennix_options INTERFACE ${_san})
endif()

# Runs a command on a virtual X display of its own.
set(QUENNIX_OWN_DISPLAY ${PROJECT_SOURCE_DIR}/scripts/own-display)

# True when a target asking for the sanitizers in ARGN belongs in this build.
function(quennix_in_this_build out)
  if(QUENNIX_SANITIZER STREQUAL "")
    set(${out} TRUE PARENT_SCOPE)
  elseif(QUENNIX_SANITIZER IN_LIST ARGN)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# quennix_add_test(name SOURCES ... LIBS ... [LABELS ...] [SANITIZERS address thread] [ENVIRONMENT ...]
#                  [OWN_DISPLAY])
# One GoogleTest executable, registered with CTest. SANITIZERS lists the instrumented builds that also
# run it; without it the test only runs in the plain build. OWN_DISPLAY runs each of its cases on a
# virtual X display of its own, for tests that move the real pointer or need the keyboard focus.
function(quennix_add_test name)
  cmake_parse_arguments(T "OWN_DISPLAY" "" "SOURCES;LIBS;LABELS;SANITIZERS;ENVIRONMENT" ${ARGN})
  quennix_in_this_build(wanted ${T_SANITIZERS})
  if(NOT wanted)
    return()
  endif()
  # Without the GUI layers a library of theirs is no target: name the test instead of failing at link time.
  if(NOT QUENNIX_GUI)
    foreach(lib IN LISTS T_LIBS)
      if(NOT TARGET ${lib} AND NOT lib MATCHES "::")
        message(FATAL_ERROR "Test ${name} links ${lib}, which a build without the GUI layers (QUENNIX_GUI=OFF, "
          "the sanitizer builds) does not have: drop its SANITIZERS so that it runs in the plain build, or move "
          "what it tests out of the GUI layers.")
      endif()
    endforeach()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main quennix_options)
  if(T_OWN_DISPLAY)
    # Read by the test discovery, which runs every case through it.
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${QUENNIX_OWN_DISPLAY})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  # Properties handed to the discovery lose every list entry after the first (a second variable, a second
  # label), so a file that CTest reads after the list of discovered cases sets them.
  set(lines "foreach(test IN LISTS ${name}_TESTS)\n  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${T_LABELS}\"")
  if(T_ENVIRONMENT)
    string(APPEND lines " ENVIRONMENT \"${T_ENVIRONMENT}\"")
  endif()
  string(APPEND lines ")\nendforeach()\n")
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${properties_file} "${lines}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()
