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
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 300)
  endforeach()
endfunction()

# Sources of a library folder: every .cpp below <root> outside tests folders.
function(orvo_library_sources out root)
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS ${root}/*.cpp)
  list(FILTER _all EXCLUDE REGEX "/tests/")
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

find_package(Threads REQUIRED)
