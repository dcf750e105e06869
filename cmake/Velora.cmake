# Where tests and benchmarks find what the project carries: its sources, the XML schemas it installs and
# the test fixtures (NF-e samples).
function(velora_fixture_paths target)
    target_compile_definitions(${target} PRIVATE
        VELORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        VELORA_SCHEMAS_DIR="${PROJECT_SOURCE_DIR}/resources/schemas"
        VELORA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/testsupport/fixtures")
endfunction()

# Most of a file's compile time goes into Qt's headers: with VELORA_UNITY a target compiles its sources in
# a few large batches, each parsing the headers once (file-local names must then be unique within the
# target; SEPARADOS of velora_library compiles the exceptions on their own).
function(velora_compilacao_rapida target)
    if(VELORA_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELORA_UNITY_BATCH})
        # A test fixture in an anonymous namespace is fine in its own file; GCC only warns because the
        # batch includes that file into another.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()

# velora_library(<target> DEPS <libs...> [SUBDIRS <folders...>] [TEST_DEPS <libs...>] [SEPARADOS <files...>])
# One library per folder: every .cpp/.h directly in the folder (and in its optional sub-folders named in
# SUBDIRS) goes into it; the folder's tests/*.cpp become the test program <target>_tests. SEPARADOS names
# sources (paths or patterns relative to the folder, tests included) that share a file-local name with
# another source of their target: they compile on their own, outside the unity batches.
function(velora_library target)
    cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS;TEST_DEPS;SEPARADOS" ${ARGN})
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

    velora_compilacao_rapida(${target})

    if(VELORA_BUILD_TESTS AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/tests")
        file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp"
             "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h")
        if(test_sources)
            add_executable(${target}_tests ${test_sources})
            target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS} velora_testmain
                                  GTest::gtest GTest::gmock)
            target_compile_options(${target}_tests PRIVATE -Wall -Wextra)
            velora_fixture_paths(${target}_tests)
            velora_compilacao_rapida(${target}_tests)
            velora_discover_tests(${target}_tests)
        endif()
    endif()
    foreach(separado IN LISTS ARG_SEPARADOS)
        file(GLOB arquivos CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${separado}")
        set_source_files_properties(${arquivos} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
endfunction()

# Every test program's tests as CTest tests, one per test suite, in the environment the tests assume (the
# demo template is made in that same environment, and the run's folder for the embedded engine made before
# them; see testsupport/). The list is read from the program
# after each build. AMBIENTE gives variables ("NAME=value") that a program's tests need otherwise. A test is
# named by the program's folder and the suite ("nfe/transmission/Configuracoes"): two programs may each have a
# suite of one name, and CTest orders a fixture's set-up and cleanup by test name, so every name is one
# test's (velora_nomes_dos_testes checks it).
function(velora_discover_tests target)
    cmake_parse_arguments(ARG "" "" "AMBIENTE" ${ARGN})
    set(suites "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    set(ambiente ${VELORA_TEST_ENVIRONMENT})
    foreach(variavel IN LISTS ARG_AMBIENTE)
        string(REGEX REPLACE "=.*" "" nome "${variavel}")
        list(FILTER ambiente EXCLUDE REGEX "^${nome}=")
        list(APPEND ambiente "${variavel}")
    endforeach()
    string(REPLACE ";" "|" ambiente "${ambiente}")
    file(RELATIVE_PATH pasta "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" "-DPROGRAMA=$<TARGET_FILE:${target}>" "-DSAIDA=${suites}"
                "-DPREFIXO=${pasta}" "-DAMBIENTE=${ambiente}" "-DFIXTURES=velora_db_template|velora_firebird"
                -P "${PROJECT_SOURCE_DIR}/cmake/SuitesDeTeste.cmake"
        BYPRODUCTS "${suites}" VERBATIM)
    # A program that did not build shows as a failing test instead of leaving its tests out unseen.
    set(incluir "${CMAKE_CURRENT_BINARY_DIR}/${target}_incluir.cmake")
    file(WRITE "${incluir}"
         "if(EXISTS \"${suites}\")\n  include(\"${suites}\")\nelse()\n"
         "  add_test(${target}_NAO_COMPILADO ${target}_NAO_COMPILADO)\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${incluir}")
endfunction()
