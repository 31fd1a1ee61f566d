# Reads the source tree's git state once, at configure time, into QUENNIX_GIT_HASH, QUENNIX_GIT_BRANCH,
# QUENNIX_GIT_TAG and QUENNIX_GIT_HAS_CHANGES (true/false). Without git or outside a checkout the values
# fall back to "unknown", "unknown", "" and false.

function(_quennix_git out)
  execute_process(COMMAND ${GIT_EXECUTABLE} ${ARGN}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE value RESULT_VARIABLE result ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(result EQUAL 0)
    set(${out} "${value}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(QUENNIX_GIT_HASH "unknown")
set(QUENNIX_GIT_BRANCH "unknown")
set(QUENNIX_GIT_TAG "")
set(QUENNIX_GIT_HAS_CHANGES "false")

find_package(Git QUIET)
if(GIT_FOUND)
  _quennix_git(hash rev-parse --short HEAD)
  if(hash)
    set(QUENNIX_GIT_HASH "${hash}")
    _quennix_git(branch rev-parse --abbrev-ref HEAD)
    if(branch)
      set(QUENNIX_GIT_BRANCH "${branch}")
    endif()
    _quennix_git(tag describe --tags --exact-match HEAD)
    set(QUENNIX_GIT_TAG "${tag}")
    _quennix_git(status status --porcelain --untracked-files=no)
    if(status)
      set(QUENNIX_GIT_HAS_CHANGES "true")
    endif()
  endif()
endif()

# Text that goes into a C++ string literal: keep it to characters that need no escaping.
foreach(var QUENNIX_GIT_HASH QUENNIX_GIT_BRANCH QUENNIX_GIT_TAG)
  string(REGEX REPLACE "[^A-Za-z0-9._/+-]" "_" ${var} "${${var}}")
endforeach()
