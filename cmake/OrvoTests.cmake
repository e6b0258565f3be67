# orvo_add_test_folders(<root> <libraries...>)
#
# Every `tests/` folder below <root> becomes one GoogleTest executable built
# from all the .cpp files in it and linked against the given libraries. A
# tests folder that needs more (helper programs, several executables) keeps a
# CMakeLists.txt of its own, which is used instead.
function(orvo_add_test_folders root)
  if(NOT ORVO_TESTS)
    return()
  endif()
  # Any depth: liborvo/system/thread/tests/ counts as well as liborvo/net/tests/.
  file(GLOB_RECURSE _cmakes CONFIGURE_DEPENDS ${root}/CMakeLists.txt)
  list(FILTER _cmakes INCLUDE REGEX "/tests/CMakeLists\\.txt$")
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${root}/*.cpp)
  list(FILTER _sources INCLUDE REGEX "/tests/[^/]*\\.cpp$")
  set(_dirs "")
  foreach(src ${_sources})
    get_filename_component(d ${src} DIRECTORY)
    list(APPEND _dirs ${d})
  endforeach()
  foreach(c ${_cmakes})
    get_filename_component(d ${c} DIRECTORY)
    list(APPEND _dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES _dirs)
  foreach(d ${_dirs})
    if(EXISTS ${d}/CMakeLists.txt)
      file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${d})
      add_subdirectory(${d} ${CMAKE_CURRENT_BINARY_DIR}/${rel})
      continue()
    endif()
    file(GLOB _files CONFIGURE_DEPENDS ${d}/*.cpp)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${d})
    string(REPLACE "/" "_" name ${rel})
    add_executable(${name} ${_files})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main Threads::Threads)
    orvo_add_test_program(${name})
  endforeach()
endfunction()

# orvo_add_test_program(<target> [ENVIRONMENT <VAR=value>...])
#
# Registers a GoogleTest program with CTest as one test that runs the whole
# program in one process: starting a sanitized process and listing its tests
# for every single test cost more than most tests do. A failure still names
# its test: the program prints each test as it starts and each failure, and
# `ctest --output-on-failure` shows that. One test of a program runs with
# `bin/<target> --gtest_filter=<Suite.Test>`.
function(orvo_add_test_program target)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
  set_property(GLOBAL APPEND PROPERTY ORVO_TEST_PROGRAMS ${target})
  # Generous: a whole program on a slow, busy two-core machine.
  set_tests_properties(${target} PROPERTIES TIMEOUT 1800)
  if(ARG_ENVIRONMENT)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

# Sources of a library folder: every .cpp below <root> outside tests folders.
function(orvo_library_sources out root)
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS ${root}/*.cpp)
  list(FILTER _all EXCLUDE REGEX "/tests/")
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

find_package(Threads REQUIRED)

# Every test program parses GoogleTest and GoogleMock first, which took a few
# seconds of each of its unity batches; in the unity builds with GCC (the test
# build) one precompiled header of both serves all test programs instead.
# GCC takes a precompiled header only where it was made with the same
# -fPIC/-fPIE, and Qt has its users compile with -fPIC, so the programs that
# use Qt share one and the others another. A program that cannot use it gets
# an "invalid-pch" warning and parses the headers as before. Clang, stricter
# about macros defined on the command line, parses them as before.
function(_orvo_uses_qt out target)
  get_target_property(_todo ${target} LINK_LIBRARIES)
  set(_seen "")
  while(_todo)
    list(POP_FRONT _todo _item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _item "${_item}")
    # By name: Qt's imported targets are only known in the folders that
    # looked for Qt.
    if(_item MATCHES "^Qt5::")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(_item IN_LIST _seen OR NOT TARGET "${_item}")
      continue()
    endif()
    list(APPEND _seen ${_item})
    get_target_property(_more ${_item} INTERFACE_LINK_LIBRARIES)
    if(_more)
      list(APPEND _todo ${_more})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(_orvo_share_test_pch)
  get_property(_programs GLOBAL PROPERTY ORVO_TEST_PROGRAMS)
  set(_owner_qt "")
  set(_owner_plain "")
  foreach(_target ${_programs})
    _orvo_uses_qt(_qt ${_target})
    if(_qt)
      set(_group _owner_qt)
    else()
      set(_group _owner_plain)
    endif()
    if(${_group})
      target_precompile_headers(${_target} REUSE_FROM ${${_group}})
    else()
      target_precompile_headers(${_target} PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
      set(${_group} ${_target})
    endif()
  endforeach()
endfunction()

if(ORVO_TESTS AND CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  cmake_language(DEFER CALL _orvo_share_test_pch)
endif()
