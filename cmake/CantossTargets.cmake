# Warnings for our own code only; outside headers are included as SYSTEM.
function(cantoss_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(CANTOSS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library made of every .cpp below a folder of the source tree. src/ is the include
# root, so code writes #include "platform/engine/GameObject.h".
function(cantoss_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  if(sources)
    add_library(${name} ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    cantoss_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
  endif()
endfunction()

# A module of the engine layer: src/platform/<module> becomes cantoss_platform_<module>,
# linked PUBLIC to the modules it names (engine is implied) and added to cantoss_platform.
#   cantoss_platform_module(physics3d DEPENDS engine PRIVATE_LIBS PkgConfig::BULLET)
function(cantoss_platform_module module)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_LIBS;PUBLIC_LIBS" ${ARGN})
  set(name cantoss_platform_${module})
  cantoss_library(${name} src/platform/${module})
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
    set(private_scope INTERFACE)
  else()
    set(scope PUBLIC)
    set(private_scope PRIVATE)
  endif()
  foreach(dep ${ARG_DEPENDS})
    target_link_libraries(${name} ${scope} cantoss_platform_${dep})
  endforeach()
  target_link_libraries(${name} ${scope} cantoss::third_party_public ${ARG_PUBLIC_LIBS})
  if(ARG_PRIVATE_LIBS)
    target_link_libraries(${name} ${private_scope} ${ARG_PRIVATE_LIBS})
  endif()
  target_link_libraries(cantoss_platform INTERFACE ${name})
endfunction()

# One test executable per folder of tests/ (tests/platform/engine -> test_platform_engine),
# linked to the library that folder tests; every case registered with CTest on its own so
# that `ctest -j` spreads them over the cores.
function(cantoss_test_folder folder)
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/tests" "${folder}")
  string(REPLACE "/" "_" suffix "${rel}")
  set(target "test_${suffix}")
  # tests/platform/<module>/... tests that module; anything else tests the whole game.
  set(lib cantoss_game)
  if(rel MATCHES "^platform/([^/]+)")
    set(lib cantoss_platform_${CMAKE_MATCH_1})
    if(NOT TARGET ${lib})
      set(lib cantoss_platform)
    endif()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${lib} cantoss_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # Only tests reach into private headers and detail/ folders.
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
  cantoss_warnings(${target})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "CANTOSS_BIN_DIR=${CMAKE_BINARY_DIR}/src/app")
endfunction()

# Links a library made by cantoss_library to the libraries it builds on, whether or not
# its folder has sources yet.
function(cantoss_depends name)
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
