include(GoogleTest)

# Build time. The C++ that qmlcachegen writes for each QML file includes the same QtQml headers,
# which cost more to parse than most of the files themselves; those files are compiled as CMake
# unity builds (several in one compiler run). -DBOOTVANE_UNITY_BUILD=OFF compiles every file on
# its own.
option(BOOTVANE_UNITY_BUILD "Compile the generated QML code in unity groups" ON)

# bootvane_unity_group_of(<key> <groups> <out>)
# The unity group (0 .. <groups>-1) of a file whose stable name is <key>: a hash of the name only,
# so adding a file changes one group and the compiler cache keeps the others.
function(bootvane_unity_group_of key groups out)
  string(MD5 hash "${key}")
  string(SUBSTRING "${hash}" 0 6 hash)
  math(EXPR group "0x${hash} % ${groups}")
  set(${out} ${group} PARENT_SCOPE)
endfunction()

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
      bootvane_unity_group_of("${CMAKE_MATCH_1}" ${groups} group)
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

# Build time of the libraries, plugins, toolkit, host, tools and benchmarks. Most of the compile
# of one of their sources is parsing the same Qt and standard headers, so they reuse one of two
# precompiled headers: bootvane_core_pch (QtCore and the standard library) for what links QtCore
# and maybe QtNetwork or QtGui but not QtQuick, bootvane_quick_pch (the same and the common QtGui
# and QtQuick headers) for what links the toolkit or QtQuick. Their sources with several files to
# a target are compiled as CMake unity builds, in groups of about 8 of the target's own files.
# -DBOOTVANE_PLATFORM_PCH=OFF and -DBOOTVANE_PLATFORM_UNITY_BUILD=OFF compile every source on its
# own, against the headers it includes.
option(BOOTVANE_PLATFORM_PCH
  "Compile the libraries, plugins, toolkit, host, tools and benchmarks against shared precompiled headers" ON)
option(BOOTVANE_PLATFORM_UNITY_BUILD
  "Compile the libraries', plugins' and toolkit's sources as unity builds" ${BOOTVANE_UNITY_BUILD})

# GCC takes a precompiled header only where the flags that matter (-O, -g, -fPIC) and every macro
# the header mentions are what they were when it was made. The headers are made in the top folder
# with its flags (executables get CMake's -fPIE and, after it, Qt's -fPIC, so they are compiled
# as -fPIC too); the Qt headers in them mention none of the macros that differ between their
# users (the QT_<MODULE>_LIB of the modules a target links, <target>_EXPORTS of a shared library,
# a target's own definitions). A source where that fails gets "... not used because ..."
# (-Winvalid-pch) and parses the headers itself.
set(BOOTVANE_CORE_PCH_HEADERS
  <QObject> <QString> <QStringList> <QList> <QHash> <QByteArray> <QVariant> <QVariantMap>
  <QPointer> <QTimer> <QElapsedTimer> <QUrl> <QLoggingCategory>
  <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue>
  <algorithm> <chrono> <functional> <memory> <optional>)
set(BOOTVANE_QUICK_PCH_HEADERS ${BOOTVANE_CORE_PCH_HEADERS}
  <QGuiApplication> <QImage> <QQuickItem> <QQuickWindow>)

if(BOOTVANE_PLATFORM_PCH)
  foreach(kind core quick)
    set(source ${CMAKE_BINARY_DIR}/bootvane_${kind}_pch.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Carries a precompiled header of the libraries and plugins.\n")
    add_library(bootvane_${kind}_pch OBJECT ${source})
    set_target_properties(bootvane_${kind}_pch PROPERTIES AUTOMOC OFF)
  endforeach()
  target_link_libraries(bootvane_core_pch PRIVATE Qt6::Core)
  target_precompile_headers(bootvane_core_pch PRIVATE ${BOOTVANE_CORE_PCH_HEADERS})
  # The modules the toolkit links, so its definitions are those of every plugin half.
  target_link_libraries(bootvane_quick_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick)
  target_precompile_headers(bootvane_quick_pch PRIVATE ${BOOTVANE_QUICK_PCH_HEADERS})
endif()

# bootvane_platform_build(<target> <core|quick> [UNITY])
# Compiles <target> against bootvane_<kind>_pch; with UNITY, its own sources (those it names from
# the source tree, not moc's or other generated files) in unity groups of about 8, a file's group
# following from its path in the target's folder (bootvane_unity_group_of). The sources of
# one group are one translation unit: their anonymous namespaces, static functions, file-scope
# using-directives and macros are shared, so no two of them may give a file-local helper the same
# name (at best a compile error, at worst a call that finds the other file's helper), and a source
# that defines a macro before its includes is kept out. A source with SKIP_UNITY_BUILD_INCLUSION
# is compiled on its own (say why where it is set).
function(bootvane_platform_build target kind)
  cmake_parse_arguments(B "UNITY" "" "" ${ARGN})
  if(BOOTVANE_PLATFORM_PCH)
    target_precompile_headers(${target} REUSE_FROM bootvane_${kind}_pch)
    target_compile_options(${target} PRIVATE -Winvalid-pch)
    # moc's file of most of these targets is empty (their moc output is included by their
    # sources or they have no class that needs it); loading the header would cost more.
    get_target_property(binary_dir ${target} BINARY_DIR)
    set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  if(B_UNITY AND BOOTVANE_PLATFORM_UNITY_BUILD)
    # Grouped once the folder is read, so sources added to the target later are in.
    cmake_language(EVAL CODE
      "cmake_language(DEFER CALL bootvane_platform_unity_groups [[${target}]])")
  endif()
endfunction()

function(bootvane_platform_unity_groups target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(own "")
  set(keys "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$" AND NOT source MATCHES "^\\$<")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} generated)
      get_source_file_property(skipped ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      if(NOT generated AND NOT skipped)
        list(APPEND own ${source})
        file(RELATIVE_PATH key ${source_dir} ${path})
        list(APPEND keys ${key})
      endif()
    endif()
  endforeach()
  list(LENGTH own count)
  if(count LESS 2)
    return()
  endif()
  # As many groups as 8 files to a group need; a file's group follows from its path alone, so
  # adding a file changes one group and the compiler cache keeps the others.
  math(EXPR groups "(${count} + 7) / 8")
  foreach(source key IN ZIP_LISTS own keys)
    bootvane_unity_group_of("${key}" ${groups} group)
    set_source_files_properties(${source} TARGET_DIRECTORY ${target}
      PROPERTIES UNITY_GROUP "${target}_${group}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# Build time of the tests. Most of a test source's compile is parsing the same Qt and GoogleTest
# headers, so every test executable reuses one precompiled header (bootvane_test_pch) and is
# compiled as a CMake unity build (up to BOOTVANE_TEST_UNITY_BATCH of its sources in one compiler
# run). -DBOOTVANE_TEST_PCH=OFF and -DBOOTVANE_TEST_UNITY_BUILD=OFF compile every test source on
# its own, against the headers it includes.
option(BOOTVANE_TEST_PCH "Compile the tests against one precompiled header" ON)
option(BOOTVANE_TEST_UNITY_BUILD "Compile each test's sources as unity builds" ${BOOTVANE_UNITY_BUILD})
set(BOOTVANE_TEST_UNITY_BATCH 8 CACHE STRING "Test sources per unity source (0: all of a test in one)")

# GCC takes a precompiled header only where every macro it mentions is defined the same way. Qt's
# test library defines the test's own source and build folders for QFINDTESTDATA (not used here:
# tests find their files through BOOTVANE_SOURCE_DIR), which differ in every folder; without them
# the definitions of all test sources are the same, and they no longer hold the checkout's path
# (the compiler cache then serves a clone in another folder too).
if(TARGET Qt6::Test)
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
endif()

# The libraries every test executable is compiled against; the precompiled header is built with
# the same ones, so its macro definitions match those of every test source.
set(BOOTVANE_TEST_BASE_LIBS bootvane_test_main Qt6::Network Qt6::Qml Qt6::Quick)

# The header is made in the folder of the first test (under tests/), so it is compiled with the
# tests' own flags (BOOTVANE_TEST_OPTIMIZE, tests/CMakeLists.txt), as its users are.
function(bootvane_test_pch_target)
  if(TARGET bootvane_test_pch OR NOT BOOTVANE_TEST_PCH)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/bootvane_test_pch.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Carries the precompiled header of the tests.\n")
  add_library(bootvane_test_pch OBJECT ${source})
  set_target_properties(bootvane_test_pch PROPERTIES AUTOMOC OFF)
  target_link_libraries(bootvane_test_pch PRIVATE ${BOOTVANE_TEST_BASE_LIBS})
  target_precompile_headers(bootvane_test_pch PRIVATE
    <gtest/gtest.h>
    <QTest> <QSignalSpy>
    <QCoreApplication> <QDir> <QFile> <QTemporaryDir> <QTimer> <QPointer>
    <QJsonArray> <QJsonDocument> <QJsonObject>
    <QGuiApplication> <QImage>
    <QQmlComponent> <QQmlEngine> <QQuickItem> <QQuickWindow>
    <functional> <memory> <optional>)
endfunction()

# bootvane_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [LOCK <resource>]
#                   [PROCESSORS <n>] [COST <seconds>])
# One GoogleTest executable per area, run through the shared test main (tests/support); each of
# its test cases is one ctest test with the properties given here.
# scripts/test runs more tests at once than there are cores (most of them wait for their peers).
# A test whose behaviour is a bound on time (the drive's command beat, its ticks, its latency and
# echo checks) must not be starved by that:
#   PROCESSORS <n>   counts each case as <n> of ctest's --parallel jobs, so that fewer tests run
#                    beside it (capped at the --parallel level);
#   LOCK <resource>  runs no two cases that name the same resource at the same time;
#   COST <seconds>   its rough length: ctest starts the costliest tests first, and a fresh build
#                    folder has no times measured yet (Testing/Temporary/CTestCostData.txt), so a
#                    long test is not left for the end.
function(bootvane_add_test name)
  cmake_parse_arguments(T "" "LOCK;PROCESSORS;COST" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${BOOTVANE_TEST_BASE_LIBS} ${T_LIBS})
  if(BOOTVANE_TEST_PCH)
    bootvane_test_pch_target()
    target_precompile_headers(${name} REUSE_FROM bootvane_test_pch)
    # moc's file of a test (most are empty: no class of the test needs moc) is compiled without
    # the header: loading it costs about 3 s, more than the file itself.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  if(BOOTVANE_TEST_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BOOTVANE_TEST_UNITY_BATCH})
    # A fixture in a source's anonymous namespace is that source's own; in a unity source GCC
    # no longer sees it as the main file's and warns about every test derived from it.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  # The test main sets the environment (offscreen platform, time zone, BOOTVANE_SOURCE_DIR and
  # BOOTVANE_BIN_DIR), so tests behave the same under ctest and when run by hand.
  set(props TIMEOUT 300)
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if(T_LOCK)
    list(APPEND props RESOURCE_LOCK "${T_LOCK}")
  endif()
  if(T_PROCESSORS)
    list(APPEND props PROCESSORS ${T_PROCESSORS})
  endif()
  if(T_COST)
    list(APPEND props COST ${T_COST})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()
