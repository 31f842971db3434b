# Every dependency is a Debian package (scripts/install-deps.sh); nothing is vendored.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
if(ANDROID)
  # On Android SDL is built from its source tree (android/app/build.gradle
  # passes sdl.dir), GL is OpenGL ES from the NDK, and the other libraries
  # come from a prefix built for the NDK (docs/android.md).
  include(${CMAKE_CURRENT_LIST_DIR}/Android.cmake)
else()
  find_package(SDL2 REQUIRED)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL)
endif()
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(glm REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(tarmaq_recast INTERFACE)
target_include_directories(tarmaq_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(tarmaq_recast INTERFACE ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

if(TARMAQ_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TARMAQ_BUILD_BENCH)
  find_package(benchmark QUIET)
endif()

# The font the UI draws with; DejaVu Sans comes with fonts-dejavu-core.
set(TARMAQ_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "UI font")
set(TARMAQ_FONT_BOLD_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH "UI bold font")
