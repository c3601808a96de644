# Every outside library comes from a Debian package (tools/deps installs them). Their
# headers stay inside the platform modules' .cpp files: modules link them PRIVATE.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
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
