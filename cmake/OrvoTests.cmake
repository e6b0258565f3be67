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

# No path of the checkout or of the build folder is compiled into a test,
# so that its units compile the same in every clone and build folder and the
# compiler cache serves a clone in another folder (README.md, Builds,
# Compiler cache). The tests find the programs they start beside themselves
# and the checkout's files through this file beside them
# (liborvo/system/tests/locations.h).
if(ORVO_TESTS)
  file(WRITE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/orvo-source-folder "${PROJECT_SOURCE_DIR}\n")
  # Qt's test module would give every program that links it the build
  # folder (QT_TESTCASE_BUILDDIR, for QFINDTESTDATA, which no test uses).
  # Looked for here, before any folder below, which all see this target.
  find_package(Qt5 5.15 QUIET COMPONENTS Test)
  if(TARGET Qt5::Test)
    get_target_property(_definitions Qt5::Test INTERFACE_COMPILE_DEFINITIONS)
    if(_definitions)
      list(FILTER _definitions EXCLUDE REGEX "^QT_TESTCASE_BUILDDIR=")
      set_target_properties(Qt5::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_definitions}")
    endif()
  endif()
endif()

# Every test program parses GoogleTest and GoogleMock first, and every file
# of the program and of its test programs parses the Qt headers, which took a
# good part of each unity batch. In unity builds of the tests precompiled
# headers made once serve them all instead:
# - the test programs that do not use Qt share one of GoogleTest and
#   GoogleMock, made by the first of them;
# - the test programs that use Qt share one of GoogleTest, GoogleMock and the
#   Qt headers most files include, made by a target of its own for each set
#   of Qt modules they link;
# - the program's libraries and executables (and the stand-ins) that use Qt
#   share one of those Qt headers alone, again one for each set of modules.
# GCC takes a precompiled header only where it was made with the same
# -fPIC/-fPIE, and Qt has its users compile with -fPIC, hence the groups. A
# target that cannot use one gets an "invalid-pch" warning and parses the
# headers as before. GCC only: a precompiled header of clang (the test and
# ThreadSanitizer builds of scripts/test.sh) names the files it was made from
# by their whole paths in the build folder and will not load where they are
# missing, so its bytes differ from folder to folder, and the compiler cache,
# which keys every unit that reads one on those bytes, would serve no unit of
# a clone in another folder. Its units then cost about a third more when
# they compile, which a clone served by the cache no longer pays (README.md,
# Builds, Build time).
# The headers by Qt module: a target takes a precompiled header of the
# modules it links only. GCC falls back to parsing the header's text where it
# cannot take the precompiled form (AUTOMOC's unit of a target, for one), and
# that text must then find every header it names on the target's own include
# path: OTransform, which links QtCore and QtXml, cannot include <QImage>.
set(_ORVO_QT_PCH_Core
    <QObject> <QString> <QStringList> <QList> <QVector> <QHash> <QMap> <QSet>
    <QByteArray> <QVariant> <QDateTime> <QTimer> <QPointer> <QSharedPointer>
    <QFile> <QFileInfo> <QDir> <QCoreApplication> <QMetaType> <QMetaObject>
    <QThread> <QMutex> <QRegularExpression> <QDebug> <QUrl> <QSettings>
    <QTemporaryDir> <QDeadlineTimer> <QTextStream>)
set(_ORVO_QT_PCH_Gui <QImage> <QPixmap> <QMouseEvent>)
set(_ORVO_QT_PCH_Widgets
    <QWidget> <QApplication> <QDialog> <QFrame> <QLabel> <QPushButton>
    <QDialogButtonBox> <QProgressBar> <QGridLayout> <QBoxLayout> <QLineEdit>
    <QCheckBox> <QComboBox>)
set(_ORVO_QT_PCH_Xml <QDomDocument> <QDomElement>)
set(_ORVO_QT_PCH_Network <QNetworkReply> <QSslCertificate>)
set(_ORVO_QT_PCH_MODULES Core Gui Widgets Xml Network)
# What each module brings along on the include path.
set(_ORVO_QT_NEEDS_Gui Core)
set(_ORVO_QT_NEEDS_Widgets Core Gui)
set(_ORVO_QT_NEEDS_Xml Core)
set(_ORVO_QT_NEEDS_Network Core)

# The Qt modules (of _ORVO_QT_PCH_MODULES, in that order) that <target>
# links, directly or through the libraries it links; empty without Qt.
function(_orvo_qt_modules out target)
  get_target_property(_todo ${target} LINK_LIBRARIES)
  set(_seen "")
  set(_found "")
  while(_todo)
    list(POP_FRONT _todo _item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _item "${_item}")
    # By name: Qt's imported targets are only known in the folders that
    # looked for Qt.
    if(_item MATCHES "^Qt5::(.*)$")
      list(APPEND _found ${CMAKE_MATCH_1} ${_ORVO_QT_NEEDS_${CMAKE_MATCH_1}})
      continue()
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
  set(_modules "")
  foreach(_module ${_ORVO_QT_PCH_MODULES})
    if(_module IN_LIST _found)
      list(APPEND _modules ${_module})
    endif()
  endforeach()
  set(${out} ${_modules} PARENT_SCOPE)
endfunction()

# Every library and executable target below <dir>.
function(_orvo_build_targets out dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub ${_subdirs})
    _orvo_build_targets(_more ${_sub})
    list(APPEND _targets ${_more})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# A target of its own that makes a precompiled header for the others.
function(_orvo_pch_owner name)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;HEADERS" ${ARGN})
  set(_source ${CMAKE_BINARY_DIR}/orvo_pch/${name}.cpp)
  if(NOT EXISTS ${_source})
    file(WRITE ${_source} "// Only makes the precompiled header.\n")
  endif()
  add_library(${name} OBJECT ${_source})
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF POSITION_INDEPENDENT_CODE ON)
  # The libraries' headers and options, but not the macros that name the Qt
  # modules a target links (QT_GUI_LIB...): GCC refuses a precompiled header
  # made with a macro that the target using it lacks.
  foreach(_library ${ARG_LIBRARIES})
    target_include_directories(${name} SYSTEM PRIVATE
                               $<TARGET_PROPERTY:${_library},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_options(${name} PRIVATE
                           $<TARGET_PROPERTY:${_library},INTERFACE_COMPILE_OPTIONS>)
  endforeach()
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# The owner of the precompiled header of the given Qt modules (with
# GoogleTest and GoogleMock when <tests> is true), made on first use; its
# name in <out>.
function(_orvo_qt_pch_owner out tests)
  string(JOIN "_" _suffix ${ARGN})
  set(_libraries "")
  set(_headers "")
  foreach(_module ${ARGN})
    list(APPEND _libraries Qt5::${_module})
    list(APPEND _headers ${_ORVO_QT_PCH_${_module}})
  endforeach()
  if(tests)
    set(_name orvo_pch_qt_tests_${_suffix})
    list(APPEND _libraries GTest::gmock GTest::gtest)
    list(PREPEND _headers <gmock/gmock.h> <gtest/gtest.h>)
  else()
    set(_name orvo_pch_qt_${_suffix})
  endif()
  if(NOT TARGET ${_name})
    _orvo_pch_owner(${_name} LIBRARIES ${_libraries} HEADERS ${_headers})
    # Qt's users compile with QT_NO_DEBUG outside the Debug configuration,
    # and its headers read it: a header made without it would be refused by
    # every one of them (GCC's invalid-pch warning) in a release build.
    target_compile_definitions(${_name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
  endif()
  set(${out} ${_name} PARENT_SCOPE)
endfunction()

function(_orvo_share_test_pch)
  find_package(Qt5 5.15 QUIET COMPONENTS ${_ORVO_QT_PCH_MODULES})
  set(_have_qt ${Qt5_FOUND})
  get_property(_programs GLOBAL PROPERTY ORVO_TEST_PROGRAMS)
  set(_owner_plain "")
  foreach(_target ${_programs})
    _orvo_qt_modules(_modules ${_target})
    if(_modules AND _have_qt)
      _orvo_qt_pch_owner(_owner TRUE ${_modules})
      target_precompile_headers(${_target} REUSE_FROM ${_owner})
    elseif(_owner_plain)
      target_precompile_headers(${_target} REUSE_FROM ${_owner_plain})
    elseif(NOT _modules)
      target_precompile_headers(${_target} PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
      set(_owner_plain ${_target})
    endif()
  endforeach()
  if(NOT _have_qt)
    return()
  endif()
  _orvo_build_targets(_targets ${PROJECT_SOURCE_DIR})
  foreach(_target ${_targets})
    get_target_property(_type ${_target} TYPE)
    if(_target IN_LIST _programs OR _target MATCHES "^orvo_pch_"
       OR NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(_unity ${_target} UNITY_BUILD)
    _orvo_qt_modules(_modules ${_target})
    if(NOT _modules OR NOT (_unity OR ORVO_PCH_FILE_BY_FILE))
      continue()
    endif()
    _orvo_qt_pch_owner(_owner FALSE ${_modules})
    target_precompile_headers(${_target} REUSE_FROM ${_owner})
  endforeach()
endfunction()

# A build file by file parses every header again for each file; the source
# check of scripts/test.sh (scripts/check-sources.sh), which reads every file
# on its own, shares the same precompiled headers with
# -DORVO_PCH_FILE_BY_FILE=ON.
option(ORVO_PCH_FILE_BY_FILE "Share the precompiled headers in a build file by file too" OFF)
if(ORVO_TESTS AND (CMAKE_UNITY_BUILD OR ORVO_PCH_FILE_BY_FILE)
   AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  cmake_language(DEFER CALL _orvo_share_test_pch)
endif()
