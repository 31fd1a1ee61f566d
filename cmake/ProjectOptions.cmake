# Warnings and sanitizer flags shared by every target of ours.

add_library(quennix_options INTERFACE)
target_compile_options(quennix_options INTERFACE -Wall -Wextra)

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
#                  [SERIAL])
# One GoogleTest executable, registered with CTest. SANITIZERS lists the instrumented builds that also
# run it; without it the test only runs in the plain build. SERIAL runs its cases with nothing alongside
# (they need the display's focus or real pointer).
function(quennix_add_test name)
  cmake_parse_arguments(T "SERIAL" "" "SOURCES;LIBS;LABELS;SANITIZERS;ENVIRONMENT" ${ARGN})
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
  set(props LABELS "${T_LABELS}")
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  # Last: the discovered tests' properties come as one flat list, so a list value runs to the end.
  if(T_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
