# Where tests and benchmarks find what the project carries: its sources, the XML schemas it installs and
# the test fixtures (NF-e samples).
function(velora_fixture_paths target)
    target_compile_definitions(${target} PRIVATE
        VELORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        VELORA_SCHEMAS_DIR="${PROJECT_SOURCE_DIR}/resources/schemas"
        VELORA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/testsupport/fixtures")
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

    if(VELORA_BUILD_TESTS AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/tests")
        file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp"
             "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h")
        if(test_sources)
            add_executable(${target}_tests ${test_sources})
            target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS} velora_testmain
                                  GTest::gtest GTest::gmock)
            target_compile_options(${target}_tests PRIVATE -Wall -Wextra)
            velora_fixture_paths(${target}_tests)
            gtest_discover_tests(${target}_tests
                DISCOVERY_TIMEOUT 60
                PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=America/Sao_Paulo;LC_ALL=C.UTF-8"
                           FIXTURES_REQUIRED velora_db_template)
        endif()
    endif()
endfunction()
