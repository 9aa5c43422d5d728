# Included by tests/CMakeLists.txt: each harness built without libFuzzer replays the inputs
# under tests/fixtures/fuzz-<harness>/ (ones that once made it fail, and edge cases of what it
# checks), as a unit test. Every harness has some: one without would be neither built nor run.
set(replay_library_image pellum_gpu)
set(replay_library_music pellum_audio)
set(replay_library_options pellum_app)
set(replay_library_greeting pellum_effects)
foreach(harness image music options greeting)
  file(GLOB inputs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fixtures/fuzz-${harness}/*)
  if(NOT inputs)
    message(FATAL_ERROR "tests/fixtures/fuzz-${harness}/ holds no input: the ${harness} harness would not be replayed")
  endif()
  add_executable(${harness}_replay ${PROJECT_SOURCE_DIR}/fuzz/${harness}_fuzzer.cpp
                                   ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(${harness}_replay PRIVATE ${replay_library_${harness}})
  add_test(NAME fuzz_replay.${harness} COMMAND ${harness}_replay ${inputs})
  set_tests_properties(fuzz_replay.${harness} PROPERTIES LABELS unit)
endforeach()
