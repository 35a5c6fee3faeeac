include(GoogleTest)

# Build time. The C++ that qmlcachegen writes for each QML file includes the same QtQml headers,
# which cost more to parse than most of the files themselves; those files are compiled as CMake
# unity builds (several in one compiler run). -DBOOTVANE_UNITY_BUILD=OFF compiles every file on
# its own.
option(BOOTVANE_UNITY_BUILD "Compile the generated QML code in unity groups" ON)

# bootvane_qml_cache_groups(<target> <groups>)
# Puts the C++ files that qmlcachegen generated for <target>'s QML files into <groups> unity
# groups; the target's own sources stay one object each. A file's group follows from its name
# only, so adding a QML file changes one group and the compiler cache keeps the others.
function(bootvane_qml_cache_groups target groups)
  if(NOT BOOTVANE_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(grouped "")
  foreach(source IN LISTS sources)
    if(source MATCHES "/\\.rcc/qmlcache/${target}_(.*)_(qml|js|mjs)\\.cpp$")
      string(MD5 hash "${CMAKE_MATCH_1}")
      string(SUBSTRING "${hash}" 0 6 hash)
      math(EXPR group "0x${hash} % ${groups}")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target}
        PROPERTIES UNITY_GROUP "qmlcache_${group}")
      list(APPEND grouped ${source})
    endif()
  endforeach()
  if(grouped)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endif()
endfunction()

# bootvane_qml_bytecode_only(<target>)
# QML that only tests and tools load is compiled to byte code alone: no C++ is generated and
# compiled for its functions (they run in the QML engine, as any QML without compiled code does).
function(bootvane_qml_bytecode_only target)
  set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
endfunction()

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
