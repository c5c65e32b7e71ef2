# Runs of the real program, registered with the label "smoke" (the release test preset runs these).
function(endfall_smoke name)
  add_test(NAME smoke_${name} COMMAND ${ARGN})
  set_tests_properties(smoke_${name} PROPERTIES LABELS smoke
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/smoke_home/${name}")
endfunction()

endfall_smoke(version $<TARGET_FILE:endfall> --version)
