# Helpers for the folder libraries.
#
#   tarmaq_library(platform_physics SOURCES a.cpp b.cpp DEPS platform_core PkgConfig::BULLET)
#   tarmaq_test(physics_tests SOURCES x_test.cpp DEPS platform_physics)
#
# Folder libraries are shared, so the component registrations in each one run
# whenever it is loaded; nothing depends on which object files a linker keeps.
# A folder library sees its own headers and those of the libraries it links,
# nothing else, so a layering slip is a compile error rather than a habit.

set(TARMAQ_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports a false -Wrestrict inside std::string's own copying at -O2
  # (its bug 105329); it says nothing about our code, so it is off. (Clang,
  # for the fuzz build, knows neither option.)
  list(APPEND TARMAQ_WARNINGS -Wshadow=local -Wno-restrict)
endif()

# Floating point means the same on every processor we build for: GCC fuses a
# multiply and an add into one rounding (FMA) wherever the target has the
# instruction, which 64-bit ARM always does and the x86-64 baseline does not,
# so the same drive would round differently on a phone and on a PC. Off for
# every build, so an x86 build with -march=native means the same thing too.
set(TARMAQ_FLOAT_OPTIONS -ffp-contract=off)

function(tarmaq_options target)
  target_compile_options(${target} PRIVATE ${TARMAQ_WARNINGS} ${TARMAQ_FLOAT_OPTIONS})
  target_compile_definitions(${target} PRIVATE
    TARMAQ_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content"
    TARMAQ_FONT_FILE="${TARMAQ_FONT_FILE}"
    TARMAQ_FONT_BOLD_FILE="${TARMAQ_FONT_BOLD_FILE}")
  # A folder library records every library it links too (see tarmaq_usage).
  target_link_options(${target} PRIVATE -Wl,--no-as-needed)
  if(TARMAQ_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(TARMAQ_FUZZ)
    # Coverage for the fuzzer in every library; any UB is a finding. Clang 14
    # cannot emit UBSan's function check beside the coverage tables ("cannot
    # represent a difference across sections"), and knows not GCC's warnings.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                           -fno-sanitize-recover=undefined -fno-omit-frame-pointer -Wno-unknown-warning-option)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# What anyone compiling our headers or linking our libraries needs, the game's
# own targets and an outside project alike. The link options land before the
# libraries on a link line, where --no-as-needed has to be: a program keeps
# every folder library it links, even one whose symbols it never names, since
# loading it is what registers its component types.
function(tarmaq_usage target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_definitions(${target} PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
  target_link_options(${target} INTERFACE -Wl,--no-as-needed)
  if(TARMAQ_SANITIZE OR TARMAQ_FUZZ)
    target_link_options(${target} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

# Sources that are listed but not (yet) on disk are reported and left out, so
# one folder's work in progress does not stop everyone else's configure.
function(tarmaq_existing_sources out)
  set(found "")
  foreach(src IN LISTS ARGN)
    if(IS_ABSOLUTE ${src})
      set(path ${src})
    else()
      set(path ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(EXISTS ${path})
      list(APPEND found ${src})
    else()
      message(WARNING "${CMAKE_CURRENT_SOURCE_DIR}: ${src} is listed but missing")
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(tarmaq_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  tarmaq_existing_sources(ARG_SOURCES ${ARG_SOURCES})
  add_library(${name} SHARED ${ARG_SOURCES})
  tarmaq_options(${name})
  tarmaq_usage(${name})
  # The library's include tree holds one link, <tree>/platform/physics ->
  # src/platform/physics, so includes keep their full path while a library
  # reaches only the trees of what it links.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(tree ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(parent ${tree}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${tree}/${folder} SYMBOLIC)
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${tree}>)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tarmaq_header_check(${name}_headers DIR ${CMAKE_CURRENT_SOURCE_DIR} PREFIX ${folder}/ DEPS ${name})
endfunction()

# Compiles every header under DIR on its own (`#include "PREFIX<header>"` and
# nothing else, with what DEPS and INCLUDES give), so a header that leans on
# whatever its includer happened to include first breaks the build. Objects
# only, no link; part of the test build.
function(tarmaq_header_check name)
  cmake_parse_arguments(ARG "" "DIR;PREFIX" "DEPS;INCLUDES" ${ARGN})
  if(NOT TARMAQ_BUILD_TESTS OR NOT TARMAQ_CHECK_HEADERS)
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${ARG_DIR} ${ARG_DIR}/*.h)
  if(NOT headers)
    return()
  endif()
  set(sources "")
  foreach(header IN LISTS headers)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/headers/${header}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${ARG_PREFIX}${header}\"\n")
    list(APPEND sources ${source})
  endforeach()
  add_library(${name} OBJECT ${sources})
  tarmaq_options(${name})
  target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# A test program gets ten minutes; under an emulator (the ARM64 build run
# through qemu, several times slower than the machine itself) half an hour.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(TARMAQ_TEST_TIMEOUT 1800)
else()
  set(TARMAQ_TEST_TIMEOUT 600)
endif()

function(tarmaq_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  tarmaq_existing_sources(ARG_SOURCES ${ARG_SOURCES})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  tarmaq_options(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tarmaq_testsupport GTest::gtest GTest::gmock)
  # Headless, with a throw-away data directory (the test support sets it up).
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;TARMAQ_TESTING=1"
    TIMEOUT ${TARMAQ_TEST_TIMEOUT})
endfunction()

function(tarmaq_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tarmaq_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
