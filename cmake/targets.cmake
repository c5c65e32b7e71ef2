# Helpers that give every target of ours the same standard, warnings and include root.
# The fuzz build (clang, scripts/fuzz.sh) turns errors off: a warning only clang gives is the gcc
# builds' business, never a reason to stop looking for faults.
option(ENDFALL_WARNINGS_AS_ERRORS "Stop the build on a warning" ON)
function(endfall_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${ENDFALL_WARNINGS_AS_ERRORS}>:-Werror>)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# The mains of the test programs (tests/support): the game's give the engine the game's names
# first, as the program does; the engine's link the engine library alone.
function(endfall_test_mains)
  add_library(endfall_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/game_test_main.cpp)
  endfall_target_defaults(endfall_test_main)
  target_link_libraries(endfall_test_main PUBLIC endfall_game GTest::gtest)
  add_library(endfall_engine_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/engine_test_main.cpp)
  endfall_target_defaults(endfall_engine_test_main)
  target_link_libraries(endfall_engine_test_main PUBLIC endfall_engine GTest::gtest)
endfunction()

# One GoogleTest executable per folder under tests/ (test_<folder>), registered as one test. With
# ENGINE it links the engine library alone, so it proves the engine works without the game.
# Tests find the real resources through ENDFALL_RESOURCES; XDG_DATA_HOME points into the build, so
# no test reads or writes the progress, saves or log of the person running them.
function(endfall_test_folder folder)
  cmake_parse_arguments(FOLDER "ENGINE" "" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  get_filename_component(name ${folder} NAME)
  add_executable(test_${name} ${sources})
  endfall_target_defaults(test_${name})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(FOLDER_ENGINE)
    target_link_libraries(test_${name} PRIVATE endfall_engine endfall_engine_test_main GTest::gtest GTest::gmock)
  else()
    target_link_libraries(test_${name} PRIVATE endfall_game endfall_engine endfall_test_main GTest::gtest GTest::gmock)
  endif()
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test_home/${name};ENDFALL_RESOURCES=${PROJECT_SOURCE_DIR}/resources;ENDFALL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()
