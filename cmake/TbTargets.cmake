# Headers that many units include, precompiled. KIND names a set: the first target of a kind
# compiles it, and every later one of that kind whose links give it the same compile flags
# reuses that header (a header built with other definitions would not be used).
function(tb_shared_pch name kind)
  tb_compile_libraries(${name} linked)
  set(flags "")
  foreach(lib IN LISTS linked)
    if(TARGET ${lib})
      foreach(property INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS INTERFACE_POSITION_INDEPENDENT_CODE)
        get_target_property(value ${lib} ${property})
        if(value)
          list(APPEND flags "${value}")
        endif()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES flags)
  list(SORT flags)
  string(MD5 set "${kind};${flags}")
  get_property(first GLOBAL PROPERTY TB_PCH_${set})
  if(first)
    target_precompile_headers(${name} REUSE_FROM ${first})
  else()
    target_precompile_headers(${name} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY TB_PCH_${set} ${name})
  endif()
endfunction()

# Folders of windows compile against one precompiled set of Qt headers.
set(TB_QT_HEADERS <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)
function(tb_qt_pch name)
  tb_shared_pch(${name} qt_library ${TB_QT_HEADERS})
endfunction()

# Engines compile against the standard headers most of their units read, and QtCore's where
# they link it; HEADERS go in front (the test framework's, for the tests).
set(TB_STD_HEADERS <algorithm> <atomic> <cstdint> <filesystem> <functional> <map> <memory> <mutex> <optional>
                   <string> <string_view> <vector>)
function(tb_engine_pch name)
  cmake_parse_arguments(ARG "" "KIND" "HEADERS" ${ARGN})
  if(NOT ARG_KIND)
    set(ARG_KIND engine)
  endif()
  tb_compile_libraries(${name} linked)
  if(Qt6::Core IN_LIST linked)
    tb_shared_pch(${name} qt_core_${ARG_KIND} ${ARG_HEADERS} <QtCore/QtCore> ${TB_STD_HEADERS})
  else()
    tb_shared_pch(${name} ${ARG_KIND} ${ARG_HEADERS} ${TB_STD_HEADERS})
  endif()
endfunction()

# The .cpp files of this folder and of the folders named after SUBDIRS.
function(tb_folder_sources out pattern)
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  foreach(sub IN LISTS ARGN)
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/${pattern})
  endforeach()
  file(GLOB found CONFIGURE_DEPENDS ${globs})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# One static library per folder, built from every .cpp of the folder but its tests
# and the files named after EXCLUDE (a program's entry). QT: a folder of windows, the only
# kind that may link Qt Widgets; every other library is an engine (tb_check_widgets_rule).
function(tb_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;EXCLUDE;SUBDIRS" ${ARGN})
  tb_folder_sources(sources "*.cpp" ${ARG_SUBDIRS})
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  # A system library's definitions and options stay with the folder that links it, its headers
  # stay reachable: the folders above then compile with one set of flags and share their
  # precompiled headers.
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^PkgConfig::")
      target_link_libraries(${name} PRIVATE ${dep})
      target_include_directories(${name} SYSTEM PUBLIC $<TARGET_PROPERTY:${dep},INTERFACE_INCLUDE_DIRECTORIES>)
    else()
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
  if(ARG_QT)
    tb_qt_pch(${name})
    set_property(GLOBAL APPEND PROPERTY TB_WINDOW_LIBRARIES ${name})
  else()
    tb_engine_pch(${name})
    set_property(GLOBAL APPEND PROPERTY TB_ENGINE_LIBRARIES ${name})
  endif()
endfunction()

# The libraries a target links, followed through every library it links in turn.
function(tb_linked_libraries target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo current)
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${current} ${property})
      foreach(lib IN LISTS libs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
        if(lib AND NOT lib IN_LIST seen)
          list(APPEND seen ${lib})
          list(APPEND todo ${lib})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The libraries whose usage requirements reach the compile of a target: what it links itself,
# then what those pass on (a static library's private links reach only the link).
function(tb_compile_libraries target out)
  get_target_property(todo ${target} LINK_LIBRARIES)
  set(seen "")
  list(FILTER todo EXCLUDE REGEX "NOTFOUND$")
  while(todo)
    list(POP_FRONT todo current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    get_target_property(libs ${current} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs)
      if(lib AND NOT lib MATCHES "^\\$<LINK_ONLY:")
        list(APPEND todo ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Engines never use Qt Widgets: configuring fails when an engine library reaches Qt6::Widgets
# or a library of windows through what it links.
function(tb_check_widgets_rule)
  get_property(engines GLOBAL PROPERTY TB_ENGINE_LIBRARIES)
  get_property(windows GLOBAL PROPERTY TB_WINDOW_LIBRARIES)
  list(APPEND windows Qt6::Widgets Qt::Widgets KawSlider)
  foreach(engine IN LISTS engines)
    tb_linked_libraries(${engine} linked)
    foreach(window IN LISTS windows)
      if(window IN_LIST linked)
        message(FATAL_ERROR "${engine} is an engine library but links ${window}: "
                            "only the view, controls, slider, options and app folders use Qt Widgets.")
      endif()
    endforeach()
  endforeach()
endfunction()

# One test binary per folder, from the folder's *_test.cpp files, with the shared test helpers
# and an entry that starts every test from a clean program. QT gives the tests one
# QApplication for the whole run (folders whose tests build widgets).
# Tests whose helpers share a name with a neighbour's in their folder, or whose headers define
# macros a neighbour's names meet.
set(TB_TESTS_COMPILED_ALONE
    core/store_client_test.cpp
    karaoke/monitor_modes_test.cpp
    karaoke/sync_block_edit_test.cpp
    karaoke/view/syncro_text_test.cpp
    platform/archive/zipcrypto_member_test.cpp
    platform/audio/played_clock_test.cpp
    platform/audio/rtaudio_library_test.cpp
    platform/dao/jet_reader_test.cpp
    platform/video/ff_player_control_test.cpp
    songdb/midi_locators_save_test.cpp
    songs/video_song_road_test.cpp
    sound/view/form_sound_remapping_test.cpp
    tools/syllable_split_test.cpp
    video/tff_player_test.cpp
    video/web_video_test.cpp)

function(tb_tests name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;SUBDIRS" ${ARGN})
  tb_folder_sources(sources "*_test.cpp" ${ARG_SUBDIRS})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # Reference pictures sit beside the tests in the source tree.
  target_compile_definitions(${name} PRIVATE TB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # The tests' own code compiles unoptimised for a quick build (line tables for its
  # backtraces); the libraries under test keep the build's optimisation and debug tables, so
  # what the tests run is what ships.
  target_compile_options(${name} PRIVATE -O0 -g1)
  # Compiled eight to a unit, a folder's tests take a third of the processor time: the test
  # framework's templates are made once a unit. A file whose helpers or headers clash with a
  # neighbour's compiles alone.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(relative IN_LIST TB_TESTS_COMPILED_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} tb_qt_test_main GTest::gtest GTest::gmock)
    # Qt's test library names each target's own folders in macros for QFINDTESTDATA; the tests
    # find their data by TB_SOURCE_DIR, and without those macros one precompiled header serves all.
    target_compile_options(${name} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
    tb_shared_pch(${name} qt_tests ${TB_QT_HEADERS} <gmock/gmock.h> <gtest/gtest.h>)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} tb_test_main GTest::gtest GTest::gmock)
    # Half of a test unit's compile is reading the test framework's headers.
    tb_engine_pch(${name} KIND tests HEADERS <gmock/gmock.h> <gtest/gtest.h>)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${name} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TB_TESTING=1")
endfunction()

# Installed, the program folder is ${TB_PROGRAM_DIR} under the prefix: the programs and the
# shared libraries they load, found beside them as in the build folder's bin/.
include(GNUInstallDirs)
set(TB_PROGRAM_DIR lib/tamboro-pro)
set(TB_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tamboro-pro)
set(CMAKE_INSTALL_RPATH "\$ORIGIN")

# Programs or shared libraries of ours that the installed program uses.
function(tb_install)
  install(TARGETS ${ARGV} RUNTIME DESTINATION ${TB_PROGRAM_DIR}
                            LIBRARY DESTINATION ${TB_PROGRAM_DIR})
endfunction()

# The functions the start and the idle main window run (cmake/start_code.txt, written by
# scripts/record-start-code) placed first and side by side in the target's code: the pages of
# code a start touches are then few and adjacent, and the idle program keeps only those
# resident, not every page that holds one function it ran. Needs lld; without it the code
# stays in link order.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" TB_HAVE_LLD)
function(tb_start_code_first target)
  if(NOT TB_HAVE_LLD)
    return()
  endif()
  set(order ${PROJECT_SOURCE_DIR}/cmake/start_code.txt)
  target_link_options(${target} PRIVATE -fuse-ld=lld "LINKER:--symbol-ordering-file=${order}"
                      "LINKER:--no-warn-symbol-ordering")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order})
endfunction()
