# The layers of src/ (check_layers.cmake, docs/architecture.md) on the real tree, and on small trees
# under data/layering/ that each break one rule, to show the check names what broke.
set(check ${CMAKE_CURRENT_SOURCE_DIR}/check_layers.cmake)
add_test(NAME layers COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${check})
function(endfall_broken_layers name expected)
  add_test(NAME layers_${name} COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_SOURCE_DIR}/data/layering/${name} -P ${check})
  set_tests_properties(layers_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
endfunction()
endfall_broken_layers(engine_includes_game "src/engine/scene/a.hpp: #include \"core/x.hpp\": engine/ may not include")
endfall_broken_layers(cycle "run in a cycle through: core, model\n")
endfall_broken_layers(unlisted_folder "src/extra/ has no line in the layers of docs/architecture.md")
