# Helpers shared by the ext/, tests/ and bench/ folders.

# quorlane_ext_library(<name> [LIBS <libs>...]): a stand-in library under
# ext/<name>/, a static library of every source in its src/ folder with its
# include/ folder public. libquorlane.so holds every stand-in whole and
# re-exports it, so code that links the library reaches the stand-ins through
# it (one copy of their state in the process).
# LIBS may name other stand-ins (earlier in ext/CMakeLists.txt) and outside
# libraries. A stand-in sees another one's headers but does not link it: only
# libquorlane.so and a stand-in's own tests (quorlane_ext_link) put them
# together, so no archive is linked twice.
set(QUORLANE_EXT_LIBRARIES "" CACHE INTERNAL "")
set(QUORLANE_EXT_INCLUDE_DIRS "" CACHE INTERNAL "")
set(QUORLANE_EXT_DEPENDENCIES "" CACHE INTERNAL "")
function(quorlane_ext_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "stand-in library ${name} has no sources in ${CMAKE_CURRENT_SOURCE_DIR}/src")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  # The sanitizer builds compile a stand-in sixteen sources to a unit; the
  # release build compiles each alone.
  if(QUORLANE_SANITIZE OR QUORLANE_THREAD_SANITIZE)
    quorlane_compile_in_units(${name} 16)
  endif()
  # The stand-ins, compiled alike, share the first one's precompiled headers.
  if(NOT QUORLANE_EXT_LIBRARIES)
    quorlane_precompile_headers(${name})
  else()
    list(GET QUORLANE_EXT_LIBRARIES 0 first)
    quorlane_reuse_precompiled_headers(${name} ${first})
  endif()
  set(stand_ins "")
  foreach(lib ${ARG_LIBS})
    if(lib IN_LIST QUORLANE_EXT_LIBRARIES)
      target_include_directories(${name} PUBLIC $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
      get_target_property(lib_deps ${lib} QUORLANE_STAND_INS)
      list(APPEND stand_ins ${lib} ${lib_deps})
    else()
      target_link_libraries(${name} PUBLIC ${lib})
      set(QUORLANE_EXT_DEPENDENCIES ${QUORLANE_EXT_DEPENDENCIES} ${lib} CACHE INTERNAL "")
    endif()
  endforeach()
  # Static archives link in order, each before those it uses: a stand-in
  # named twice keeps its last place, after everything that uses it.
  list(REVERSE stand_ins)
  list(REMOVE_DUPLICATES stand_ins)
  list(REVERSE stand_ins)
  set_target_properties(${name} PROPERTIES QUORLANE_STAND_INS "${stand_ins}")
  set(QUORLANE_EXT_LIBRARIES ${QUORLANE_EXT_LIBRARIES} ${name} CACHE INTERNAL "")
  set(QUORLANE_EXT_INCLUDE_DIRS ${QUORLANE_EXT_INCLUDE_DIRS} ${CMAKE_CURRENT_SOURCE_DIR}/include CACHE INTERNAL "")
endfunction()

# quorlane_compile_in_units(<target> <size>): compiles the sources of
# <target> <size> to a unit (0: all in one), as the sanitizer builds do to
# build faster; the release and tsan builds compile the library, the shell
# and the tests alone, so CI still compiles each as it is written.
function(quorlane_compile_in_units target size)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # gcc takes the sources a unit includes for headers, and a type in a
    # source's anonymous namespace for one a header would share.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# quorlane_ext_link(<target> <stand-in>): links a stand-in and every stand-in
# it uses into a program of its own (its tests and fuzz targets).
function(quorlane_ext_link target name)
  get_target_property(deps ${name} QUORLANE_STAND_INS)
  if(NOT deps)
    set(deps "")
  endif()
  target_link_libraries(${target} PRIVATE ${name} ${deps})
endfunction()

# The standard and Boost headers that most sources include, parsed once per
# target instead of once per source (QUORLANE_PRECOMPILED_HEADERS, the test
# build only: the tsan build compiles each source as it is written, so that a
# source missing an include fails CI). Outside headers only: a change to our
# own headers rebuilds only what includes them.
set(QUORLANE_PRECOMPILED
  <algorithm> <array> <atomic> <cstddef> <cstdint> <deque> <functional> <map> <memory> <mutex> <optional>
  <ostream> <set> <string> <string_view> <unordered_map> <unordered_set> <utility> <vector>
  <boost/shared_ptr.hpp> <boost/weak_ptr.hpp> <boost/make_shared.hpp> <boost/container/small_vector.hpp>)

# quorlane_precompile_headers(<target> [<header>...]): precompiles the common
# headers and the ones given for the target's sources.
function(quorlane_precompile_headers target)
  if(NOT QUORLANE_PRECOMPILED_HEADERS)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${QUORLANE_PRECOMPILED} ${ARGN})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # The header's time stamps stay out of it, so that ccache may serve it.
    target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()

# quorlane_reuse_precompiled_headers(<target> <from>): the sources of <target>,
# compiled with exactly the flags of <from>'s, use <from>'s precompiled headers.
function(quorlane_reuse_precompiled_headers target from)
  if(NOT QUORLANE_PRECOMPILED_HEADERS)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${from})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()
