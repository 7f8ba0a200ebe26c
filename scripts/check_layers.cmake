# Checks that the libraries keep their layers:
#  - the link graph of src/CMakeLists.txt has no cycle;
#  - a source or header of a library includes only headers of that library or of a
#    library it links (directly or through the libraries those link);
#  - the program (app/) includes only headers of the libraries it links.
# Usage: cmake -DSOURCE_DIR=<project root> -P scripts/check_layers.cmake
# Exits with an error listing every offending include.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

# The calls `<command>(<name> <dir> LIBS <lib>...)` of a CMake file, at the start of a
# line: their names, and per name CALL_DIR_<name> and CALL_LIBS_<name> (our own vv_
# libraries only; other link targets, Qt or pkg-config, are outside the tree).
function(read_calls cmake_file command out_names)
  file(READ "${cmake_file}" text)
  string(REGEX MATCHALL "(^|\n)${command}\\([^)]*\\)" calls "${text}")
  set(names "")
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "^\n?${command}\\(|\\)$" "" body "${call}")
    string(REGEX REPLACE "[ \t\r\n]+" ";" words "${body}")
    list(FILTER words EXCLUDE REGEX "^$")
    list(GET words 0 name)
    list(GET words 1 dir)
    list(SUBLIST words 2 -1 libs)
    list(FILTER libs INCLUDE REGEX "^vv_")
    set(CALL_DIR_${name} "${dir}" PARENT_SCOPE)
    set(CALL_LIBS_${name} "${libs}" PARENT_SCOPE)
    list(APPEND names ${name})
  endforeach()
  set(${out_names} "${names}" PARENT_SCOPE)
endfunction()

read_calls("${SOURCE_DIR}/src/CMakeLists.txt" vv_library LIBRARIES)
if(NOT LIBRARIES)
  message(FATAL_ERROR "no vv_library() calls found in src/CMakeLists.txt")
endif()
foreach(lib IN LISTS LIBRARIES)
  set(LIB_DIR_${lib} "${CALL_DIR_${lib}}")
  set(LIB_DEPS_${lib} "${CALL_LIBS_${lib}}")
  set(DIR_LIB_${CALL_DIR_${lib}} "${lib}")
endforeach()

set(PROBLEMS "")

# Everything a library reaches through its links; a cycle is reported once per library
# that stands on it.
foreach(lib IN LISTS LIBRARIES)
  set(reach "")
  set(todo ${LIB_DEPS_${lib}})
  while(todo)
    list(POP_FRONT todo dep)
    if(dep STREQUAL lib)
      list(APPEND PROBLEMS "link cycle: ${lib} reaches itself")
      continue()
    endif()
    if(NOT dep IN_LIST reach)
      list(APPEND reach ${dep})
      list(APPEND todo ${LIB_DEPS_${dep}})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES PROBLEMS)
  set(REACH_${lib} ${reach})
endforeach()

# The library that owns a header named "a/b/C.h" (relative to src/): the library of its
# folder. Headers of other folders (tests/support, system headers) are not ours to check.
function(check_includes owner allowed files)
  foreach(f IN LISTS files)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
      get_filename_component(inc_dir "${inc}" DIRECTORY)
      if(inc_dir STREQUAL "" OR NOT DEFINED DIR_LIB_${inc_dir})
        continue()
      endif()
      set(target_lib "${DIR_LIB_${inc_dir}}")
      if(target_lib STREQUAL owner OR target_lib IN_LIST allowed)
        continue()
      endif()
      file(RELATIVE_PATH rel "${SOURCE_DIR}" "${f}")
      list(APPEND PROBLEMS "${rel} (${owner}) includes ${inc} of ${target_lib}, which it does not link")
    endforeach()
  endforeach()
  set(PROBLEMS "${PROBLEMS}" PARENT_SCOPE)
endfunction()

foreach(lib IN LISTS LIBRARIES)
  file(GLOB files "${SOURCE_DIR}/src/${LIB_DIR_${lib}}/*.cpp" "${SOURCE_DIR}/src/${LIB_DIR_${lib}}/*.h")
  check_includes(${lib} "${REACH_${lib}}" "${files}")
endforeach()

# The program links the libraries named in app/CMakeLists.txt.
file(READ "${SOURCE_DIR}/app/CMakeLists.txt" app_text)
string(REGEX MATCH "target_link_libraries\\(vocalvenda[^)]*\\)" app_link "${app_text}")
string(REGEX MATCHALL "vv_[a-z_]+" app_libs "${app_link}")
set(app_reach "")
foreach(l IN LISTS app_libs)
  list(APPEND app_reach ${l} ${REACH_${l}})
endforeach()
file(GLOB app_files "${SOURCE_DIR}/app/*.cpp" "${SOURCE_DIR}/app/*.h")
check_includes(vocalvenda "${app_reach}" "${app_files}")

# Each test suite (tests/CMakeLists.txt: vv_test_suite(<name> <dir> LIBS ...)) links the
# shared test main (the desktop windows and the store) and the libraries it names.
read_calls("${SOURCE_DIR}/tests/CMakeLists.txt" vv_test_suite SUITES)
foreach(suite IN LISTS SUITES)
  set(dir "${CALL_DIR_${suite}}")
  set(libs "${CALL_LIBS_${suite}}")
  set(reach vv_desktop_ui vv_store ${REACH_vv_desktop_ui} ${REACH_vv_store})
  foreach(l IN LISTS libs)
    list(APPEND reach ${l} ${REACH_${l}})
  endforeach()
  file(GLOB files "${SOURCE_DIR}/tests/${dir}/*.cpp" "${SOURCE_DIR}/tests/${dir}/*.h")
  check_includes(${suite} "${reach}" "${files}")
endforeach()

if(PROBLEMS)
  list(LENGTH PROBLEMS n)
  list(JOIN PROBLEMS "\n  " listing)
  message(FATAL_ERROR "${n} layering problem(s):\n  ${listing}")
endif()
list(LENGTH LIBRARIES n)
message(STATUS "layers kept: ${n} libraries, no cycle, every include linked")
