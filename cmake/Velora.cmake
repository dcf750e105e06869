# Where tests and benchmarks find what the project carries: its sources, the XML schemas it installs and
# the test fixtures (NF-e samples).
function(velora_fixture_paths target)
    target_compile_definitions(${target} PRIVATE
        VELORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        VELORA_SCHEMAS_DIR="${PROJECT_SOURCE_DIR}/resources/schemas"
        VELORA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/testsupport/fixtures")
endfunction()

# Most of a file's compile time goes into Qt's headers: each target compiles them once (a precompiled
# header) and, with VELORA_UNITY and the option UNITY, its sources in a few large batches (file-local names
# must then be unique within the target). `kind` is QtCore, QtWidgets or Testes.
function(velora_compilacao_rapida target kind)
    cmake_parse_arguments(ARG "UNITY" "" "" ${ARGN})
    if(VELORA_PCH)
        target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h")
    endif()
    if(VELORA_UNITY AND ARG_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELORA_UNITY_BATCH})
    endif()
endfunction()

# velora_library(<target> DEPS <libs...>)
# One library per folder: every .cpp/.h directly in the folder (and in its optional sub-folders named in
# SUBDIRS) goes into it; the folder's tests/*.cpp become the test program <target>_tests.
function(velora_library target)
    cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS;TEST_DEPS" ${ARGN})
    set(globs "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    foreach(sub IN LISTS ARG_SUBDIRS)
        list(APPEND globs "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h")
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${globs})
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/main.cpp")
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(NOT target MATCHES "^velora_testsupport")
        set_property(GLOBAL APPEND PROPERTY VELORA_LIBRARIES ${target})
    endif()
    if(VELORA_DEVELOPER_MODE)
        target_compile_definitions(${target} PUBLIC VELORA_DEVELOPER_MODE=1)
    endif()

    # A library on Qt Widgets, directly or through a library of ours, takes the widgets' header set.
    get_property(widgets GLOBAL PROPERTY VELORA_WIDGET_LIBRARIES)
    set(kind QtCore)
    foreach(dep IN LISTS ARG_DEPS)
        if(dep STREQUAL "Qt6::Widgets" OR dep IN_LIST widgets)
            set(kind QtWidgets)
        endif()
    endforeach()
    if(kind STREQUAL "QtWidgets")
        set_property(GLOBAL APPEND PROPERTY VELORA_WIDGET_LIBRARIES ${target})
    endif()
    velora_compilacao_rapida(${target} ${kind} UNITY)

    if(VELORA_BUILD_TESTS AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/tests")
        file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp"
             "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h")
        if(test_sources)
            add_executable(${target}_tests ${test_sources})
            target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS} velora_testmain
                                  GTest::gtest GTest::gmock)
            target_compile_options(${target}_tests PRIVATE -Wall -Wextra)
            velora_fixture_paths(${target}_tests)
            # Test files share helper names freely: they compile one at a time.
            velora_compilacao_rapida(${target}_tests Testes)
            velora_discover_tests(${target}_tests)
        endif()
    endif()
endfunction()

# Every test program's tests, each a CTest test, in the environment the tests assume (the demo template
# is made in that same environment; see testsupport/).
function(velora_discover_tests target)
    gtest_discover_tests(${target}
        DISCOVERY_TIMEOUT 120
        PROPERTIES ENVIRONMENT "${VELORA_TEST_ENVIRONMENT}"
                   FIXTURES_REQUIRED velora_db_template)
endfunction()
