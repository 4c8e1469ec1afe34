# Every library comes from Debian packages (scripts/deps.txt lists them).
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)

if(PAVONDEL_WITH_SDL)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image SDL2_mixer)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
endif()

if(PAVONDEL_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(PAVONDEL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
