# Every outside library comes from a Debian package (tools/deps installs them). Their
# headers stay inside the platform modules' .cpp files: modules link them PRIVATE.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
# Programs link SQLite from its archive where the package ships one: the shared library
# binds its thousand-odd symbols eagerly whenever a program starts, each a lookup through
# every library loaded before it, which was a tenth of a headless match's start-up. The
# archive is not built to go into a shared object, so the link checks keep the shared one.
add_library(cantoss_sqlite3 INTERFACE)
add_library(cantoss::sqlite3 ALIAS cantoss_sqlite3)
find_library(CANTOSS_SQLITE3_ARCHIVE NAMES libsqlite3.a)
if(CANTOSS_SQLITE3_ARCHIVE)
  target_link_libraries(cantoss_sqlite3 INTERFACE
    "$<IF:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>,${CANTOSS_SQLITE3_ARCHIVE};m;${CMAKE_DL_LIBS},SQLite::SQLite3>")
else()
  target_link_libraries(cantoss_sqlite3 INTERFACE SQLite::SQLite3)
endif()
find_package(box2d REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
add_library(cantoss_stb INTERFACE)
add_library(cantoss::stb ALIAS cantoss_stb)
target_include_directories(cantoss_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

# What platform headers may expose to game code: the standard library and JSON values.
add_library(cantoss_third_party_public INTERFACE)
add_library(cantoss::third_party_public ALIAS cantoss_third_party_public)
target_link_libraries(cantoss_third_party_public INTERFACE nlohmann_json::nlohmann_json Threads::Threads)
