# Helpers that give every target of ours the same standard, warnings and include root.
function(endfall_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# One GoogleTest executable per folder under tests/ (test_<folder>), registered as one test.
# Tests find the real resources through ENDFALL_RESOURCES; XDG_DATA_HOME points into the build, so
# no test reads or writes the progress, saves or log of the person running them.
# The test programs' main (tests/support): the engine gets the game's names first, as in the program.
function(endfall_test_main)
  add_library(endfall_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/game_test_main.cpp)
  endfall_target_defaults(endfall_test_main)
  target_link_libraries(endfall_test_main PUBLIC endfall_game GTest::gtest)
endfunction()

function(endfall_test_folder folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  get_filename_component(name ${folder} NAME)
  add_executable(test_${name} ${sources})
  endfall_target_defaults(test_${name})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE endfall_game endfall_engine endfall_test_main GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test_home/${name};ENDFALL_RESOURCES=${PROJECT_SOURCE_DIR}/resources;ENDFALL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()
