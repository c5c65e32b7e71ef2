# Runs of the real program, registered with the label "smoke" (the release test preset runs these).
# Each run gets its own data directory through XDG_DATA_HOME, so the log it writes can be checked.
# PICTURE FILE and PICTURE_SIZE WxH: the run must leave that picture, at that size and not one flat
# colour (tools/picture_check), so a run that logs its line but draws nothing fails.
if(ENDFALL_SANITIZE)
  set(picture_check "") # the tools are built in release only, where the smoke runs run
else()
  set(picture_check $<TARGET_FILE:picture_check>)
endif()
function(endfall_smoke name)
  cmake_parse_arguments(SMOKE "LOGGED" "PASS;FAIL;EXIT;PICTURE;PICTURE_SIZE" "RUN" ${ARGN})
  set(home ${CMAKE_CURRENT_BINARY_DIR}/smoke_home/${name})
  add_test(NAME smoke_${name} COMMAND ${CMAKE_COMMAND} -DHOME_DIR=${home} -DEXPECT_EXIT=${SMOKE_EXIT} -DLOGGED=${SMOKE_LOGGED}
    "-DPASS=${SMOKE_PASS}" "-DFAIL=${SMOKE_FAIL}" -DPICTURE=${SMOKE_PICTURE} -DPICTURE_SIZE=${SMOKE_PICTURE_SIZE}
    -DPICTURE_CHECK=${picture_check} -P ${CMAKE_CURRENT_SOURCE_DIR}/smoke_run.cmake
    -- ${SMOKE_RUN})
  set_tests_properties(smoke_${name} PROPERTIES LABELS smoke
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${home};ENDFALL_RESOURCES=${PROJECT_SOURCE_DIR}/resources")
endfunction()

set(game $<TARGET_FILE:endfall>)
endfall_smoke(version EXIT 0 PASS "^endfall [0-9]+\\.[0-9]+\\.[0-9]+\n$" RUN ${game} --version)
endfall_smoke(help EXIT 0 PASS "usage: endfall \\[options\\].*--frames N" RUN ${game} --help)
endfall_smoke(bad_option EXIT 2 PASS "^endfall: unknown option --bogus\nusage: endfall" RUN ${game} --bogus)
endfall_smoke(bad_value EXIT 2 PASS "^endfall: --frames: \"ten\" is not a whole number" RUN ${game} --frames ten)
set(no_errors "(^|\n)error: ")
endfall_smoke(headless_600 EXIT 0 LOGGED FAIL "${no_errors}" PASS "quit after 600 updates and 600 renders"
  RUN ${game} --headless --frames 600 --fixed-dt 0.0166)
# The services start offline: events go to the data directory, the remote configuration keeps its defaults.
endfall_smoke(services EXIT 0 LOGGED FAIL "${no_errors}" PASS "analytics: events go to [^\n]*/analytics.jsonl\n.*sync::::False"
  RUN ${game} --headless --frames 30 --fixed-dt 0.0166)
endfall_smoke(no_analytics EXIT 0 LOGGED FAIL "${no_errors}|analytics.jsonl" PASS "analytics: off"
  RUN ${game} --headless --frames 30 --no-analytics)
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  endfall_smoke(window_120 EXIT 0 LOGGED FAIL "${no_errors}" PASS "quit after 120 updates and [0-9]+ renders"
    RUN ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${game} --frames 120)
  # No sound device: the window still opens and plays silently, with exactly one warning.
  endfall_smoke(no_sound_device EXIT 0 LOGGED FAIL "${no_errors}|no sound device.*no sound device"
    PASS "warning: audio: no sound device.*quit after 30 updates"
    RUN ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" env SDL_AUDIODRIVER=no_such_driver ${game} --frames 30)
  # SDL's own choice of driver: whether or not there is a card, the sound libraries print nothing
  # of their own (ALSA without a card used to print eight lines before the one warning).
  endfall_smoke(system_audio_driver EXIT 0 LOGGED FAIL "${no_errors}|ALSA lib|no sound device.*no sound device"
    PASS "quit after 30 updates"
    RUN ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" env -u SDL_AUDIODRIVER ${game} --frames 30)
endif()
# SIGTERM (as from a desktop session ending) quits through the same path as closing the window.
find_program(TIMEOUT timeout)
if(TIMEOUT)
  endfall_smoke(sigterm EXIT 0 LOGGED FAIL "${no_errors}" PASS "quitting on SIGTERM.*quit after [0-9]+ updates"
    RUN ${TIMEOUT} --preserve-status -s TERM 3 ${game} --headless)
endif()
# The headless simulation for content authors runs to a result.
endfall_smoke(simulate EXIT 0 PASS "result: win after [0-9.]+ days"
  RUN ${game} --simulate nowadays --level 1 --buy T1B1_PANDEMIC,T1B1_AIRBORNE,T1B1_HOLIDAY_SEASON,T1B2_CLIMATE,T1B3_WAR --seed 3)
endfall_smoke(simulate_bad_key EXIT 1 PASS "--buy: \"T1B1_NOPE\" is not a node of the nowadays tree"
  RUN ${game} --simulate nowadays --buy T1B1_NOPE)
# Every key, picture, sound and tree of the real resources checked against what refers to them.
endfall_smoke(check_content EXIT 0 FAIL "(^|\n)error: " PASS "content check of [^\n]*: 0 errors"
  RUN ${game} --check-content)
# Damaged progress and saved game are moved aside and the start goes on.
add_test(NAME smoke_damaged_start COMMAND ${CMAKE_COMMAND} -DHOME_DIR=${CMAKE_CURRENT_BINARY_DIR}/smoke_home/damaged_start
  -DGAME=${game} -P ${CMAKE_CURRENT_SOURCE_DIR}/damaged_start.cmake)
set_tests_properties(smoke_damaged_start PROPERTIES LABELS smoke
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/smoke_home/damaged_start;ENDFALL_RESOURCES=${PROJECT_SOURCE_DIR}/resources")
# Under a file-size limit the game neither dies of SIGXFSZ nor loses its files, and it clears the
# temporaries that saves killed midway left behind.
add_test(NAME smoke_file_size_limit COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/file_size_limit_start.sh ${game}
  ${CMAKE_CURRENT_BINARY_DIR}/smoke_home/file_size_limit)
set_tests_properties(smoke_file_size_limit PROPERTIES LABELS smoke
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;ENDFALL_RESOURCES=${PROJECT_SOURCE_DIR}/resources")
# A window template drawn alone through the offscreen GL backend, in both languages; bad names and
# missing templates fail with a message.
foreach(lang en ru)
  endfall_smoke(template_${lang} EXIT 0 FAIL "${no_errors}" PASS "template \"new_game_warning\" written to [^\n]*template_${lang}.png"
    PICTURE ${CMAKE_CURRENT_BINARY_DIR}/smoke_home/template_${lang}.png PICTURE_SIZE 540x960
    RUN ${game} --template new_game_warning --lang ${lang} --screenshot ${CMAKE_CURRENT_BINARY_DIR}/smoke_home/template_${lang}.png)
endforeach()
endfall_smoke(template_bad_name EXIT 2 PASS "--template: \"../x\" is not a template name"
  RUN ${game} --template ../x --screenshot x.png)
endfall_smoke(template_missing EXIT 1 PASS "ui/no_such_window.xml: missing resource"
  RUN ${game} --template no_such_window --screenshot ${CMAKE_CURRENT_BINARY_DIR}/smoke_home/missing.png)
# Windowless pictures and frame timing through SDL's offscreen driver (EGL on Mesa).
endfall_smoke(screenshot_planet EXIT 0 LOGGED FAIL "${no_errors}" PASS "screenshot of frame 3 in [^\n]*smoke_planet.png"
  PICTURE ${CMAKE_CURRENT_BINARY_DIR}/smoke_planet.png PICTURE_SIZE 270x480
  RUN ${game} --screenshot ${CMAKE_CURRENT_BINARY_DIR}/smoke_planet.png --frames 3 --size 270x480)
endfall_smoke(bench_frames EXIT 0 PASS "bench-frames: 5 frames at 270x480 on gl-[^\n]*\n[^\n]*median[^\n]*p99\nupdate[^\n]*\ncanvas fill[^\n]*\ngl submit[^\n]*\nframe "
  RUN ${game} --bench-frames 5 --size 270x480)
endfall_smoke(template_notch EXIT 0 FAIL "${no_errors}" PASS "template \"new_game_warning\" written to"
  PICTURE ${CMAKE_CURRENT_BINARY_DIR}/smoke_home/template_notch.png PICTURE_SIZE 1080x2280
  RUN ${game} --template new_game_warning --size 1080x2280 --safe-area 0,80,1080,2060
      --screenshot ${CMAKE_CURRENT_BINARY_DIR}/smoke_home/template_notch.png)
endfall_smoke(bad_safe_area EXIT 2 PASS "--safe-area: \"0,80\" is not X,Y,W,H in pixels" RUN ${game} --safe-area 0,80)
endfall_smoke(screenshot_unwritable EXIT 1 PASS "error: screenshot: [^\n]*no_such_directory"
  RUN ${game} --screenshot ${CMAKE_CURRENT_BINARY_DIR}/no_such_directory/planet.png --frames 2 --size 270x480)
# The package set-up of ./play and ./test against a fake dpkg, as a user without root or sudo.
add_test(NAME smoke_setup_script COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/setup_script.sh)
set_tests_properties(smoke_setup_script PROPERTIES LABELS smoke)
# The layout script in a small repository of its own: --check, then the layout.
add_test(NAME smoke_format_script COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/format_script.sh)
set_tests_properties(smoke_format_script PROPERTIES LABELS smoke)
# ./play itself (set-up and build are up to date here), called from elsewhere.
add_test(NAME smoke_play_arguments COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/play_arguments.sh)
set_tests_properties(smoke_play_arguments PROPERTIES LABELS smoke)
# A recorded session plays back to byte-identical user files (docs/replays.md).
add_test(NAME smoke_replay_round_trip COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/replay_round_trip.sh ${game}
  ${CMAKE_CURRENT_BINARY_DIR}/smoke_home/replay_round_trip)
set_tests_properties(smoke_replay_round_trip PROPERTIES LABELS smoke
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;ENDFALL_RESOURCES=${PROJECT_SOURCE_DIR}/resources")
# The same after a scripted game that buys, leaves through the menu and is continued.
add_test(NAME smoke_replay_save_and_continue COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/replay_round_trip.sh ${game}
  ${CMAKE_CURRENT_BINARY_DIR}/smoke_home/replay_save_and_continue
  ${CMAKE_CURRENT_SOURCE_DIR}/scripts/buy_leave_continue.script)
set_tests_properties(smoke_replay_save_and_continue PROPERTIES LABELS smoke ENVIRONMENT "SDL_AUDIODRIVER=dummy")
# Every scripted flow under tests/scripts, played on the real program (tests/run_script.sh).
file(GLOB flow_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scripts/*.script)
foreach(flow_script ${flow_scripts})
  get_filename_component(flow_name ${flow_script} NAME_WE)
  add_test(NAME script_${flow_name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/run_script.sh ${game} ${flow_script}
    ${CMAKE_CURRENT_BINARY_DIR}/script_runs/${flow_name})
  set_tests_properties(script_${flow_name} PROPERTIES LABELS smoke
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;ENDFALL_RESOURCES=${PROJECT_SOURCE_DIR}/resources")
endforeach()
# The gallery's played games still reach the states it shows (tools/gallery/gallery.sh --check).
if(NOT ENDFALL_SANITIZE)
  add_test(NAME smoke_gallery_states COMMAND bash ${PROJECT_SOURCE_DIR}/tools/gallery/gallery.sh --check)
  set_tests_properties(smoke_gallery_states PROPERTIES LABELS smoke ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()
# The runner itself: an "# expect-file:" that does not hold fails the run and says why.
add_test(NAME script_runner_expect_file COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/run_script.sh ${game}
  ${CMAKE_CURRENT_SOURCE_DIR}/data/scripts/expect_file_fails.script ${CMAKE_CURRENT_BINARY_DIR}/script_runs/expect_file_fails)
set_tests_properties(script_runner_expect_file PROPERTIES LABELS smoke
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;ENDFALL_RESOURCES=${PROJECT_SOURCE_DIR}/resources"
  PASS_REGULAR_EXPRESSION "after .*expect_file_fails.script, application_data.xml has nothing matching")
