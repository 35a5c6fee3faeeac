include(GoogleTest)

# bootvane_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [LOCK <resource>])
# One GoogleTest executable per area, run through the shared test main (tests/support).
function(bootvane_add_test name)
  cmake_parse_arguments(T "" "LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE bootvane_test_main ${T_LIBS})
  # The test main sets the environment (offscreen platform, time zone, BOOTVANE_SOURCE_DIR and
  # BOOTVANE_BIN_DIR), so tests behave the same under ctest and when run by hand.
  set(props TIMEOUT 300)
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if(T_LOCK)
    list(APPEND props RESOURCE_LOCK "${T_LOCK}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()
