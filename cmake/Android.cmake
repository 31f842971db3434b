# The Android build's own dependencies. The libraries built for the NDK sit
# in one prefix (CMAKE_FIND_ROOT_PATH, from android/app/build.gradle's
# tarmaq.deps.dir); pkg-config reads only its .pc files.
if(CMAKE_FIND_ROOT_PATH)
  list(GET CMAKE_FIND_ROOT_PATH 0 tarmaq_android_prefix)
  set(ENV{PKG_CONFIG_LIBDIR} "${tarmaq_android_prefix}/lib/pkgconfig:${tarmaq_android_prefix}/share/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# SDL2 from the source tree in TARMAQ_SDL_SOURCE_DIR (SDL stays a
# dependency; it is not copied into this project). The game's sources
# include <SDL2/SDL.h>, as Debian installs it, so the tree's include/ folder
# is linked in as SDL2/.
set(TARMAQ_SDL_SOURCE_DIR "" CACHE PATH "SDL2's source tree (Android)")
if(NOT EXISTS "${TARMAQ_SDL_SOURCE_DIR}/include/SDL.h")
  message(FATAL_ERROR "TARMAQ_SDL_SOURCE_DIR ('${TARMAQ_SDL_SOURCE_DIR}') is not SDL2's source tree")
endif()
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TARMAQ_SDL_SOURCE_DIR} ${CMAKE_BINARY_DIR}/SDL2 EXCLUDE_FROM_ALL)

set(tarmaq_sdl_include ${CMAKE_BINARY_DIR}/sdl-include)
file(MAKE_DIRECTORY ${tarmaq_sdl_include})
file(CREATE_LINK ${TARMAQ_SDL_SOURCE_DIR}/include ${tarmaq_sdl_include}/SDL2 SYMBOLIC)
if(NOT TARGET SDL2::SDL2)
  add_library(tarmaq_sdl2 INTERFACE)
  target_link_libraries(tarmaq_sdl2 INTERFACE SDL2)
  add_library(SDL2::SDL2 ALIAS tarmaq_sdl2)
endif()
# SDL_config.h is generated into SDL's build tree; SDL's own include
# directories carry it.
target_include_directories(SDL2 INTERFACE $<BUILD_INTERFACE:${tarmaq_sdl_include}>)
