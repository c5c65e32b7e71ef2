# The layers of src/ (check_layers.cmake, docs/architecture.md) on the real tree, and on small trees
# under data/layering/ that each break one rule, to show the check names what broke.
set(check ${CMAKE_CURRENT_SOURCE_DIR}/check_layers.cmake)
string(REPLACE ";" "," engine_tests "${engine_test_folders}")
add_test(NAME layers COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DENGINE_TESTS=${engine_tests} -P ${check})
function(endfall_broken_layers name expected)
  add_test(NAME layers_${name} COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_SOURCE_DIR}/data/layering/${name}
    -DENGINE_TESTS=scene -P ${check})
  set_tests_properties(layers_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
endfunction()
endfall_broken_layers(engine_includes_game "src/engine/scene/a.hpp: #include \"core/x.hpp\": engine/ may not include core/\n")
endfall_broken_layers(cycle "run in a cycle through: core, model\n")
endfall_broken_layers(engine_test_includes_game "tests/scene/x_test.cpp: #include \"core/x.hpp\": the engine's tests include no game folder")
endfall_broken_layers(unlisted_folder "src/extra/ has no line in the layers of docs/architecture.md")
