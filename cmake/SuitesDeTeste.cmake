# Run after a test program is built: lists its tests and writes one CTest test per test suite, each running
# the suite's tests in one process (a process per test spent most of the suite's time starting up), named
# PREFIXO/suite.
#   cmake -D PROGRAMA=<test program> -D SAIDA=<file to write> -D PREFIXO=<the program's folder>
#         -D AMBIENTE=<VAR=value|...> -D FIXTURES=<name|...> -P SuitesDeTeste.cmake
string(REPLACE "|" ";" AMBIENTE "${AMBIENTE}")
string(REPLACE "|" ";" FIXTURES "${FIXTURES}")
# The run's temporary folder exists only while a run goes; the list is read at build time.
set(ambiente_lista "${AMBIENTE}")
list(FILTER ambiente_lista EXCLUDE REGEX "^TMPDIR=")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${ambiente_lista} "${PROGRAMA}" --gtest_list_tests
                OUTPUT_VARIABLE lista ERROR_VARIABLE erros RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc EQUAL 0)
    file(REMOVE "${SAIDA}")
    message(FATAL_ERROR "${PROGRAMA} --gtest_list_tests falhou (${rc}):\n${lista}\n${erros}")
endif()

string(REPLACE ";" "\\;" lista "${lista}")
string(REPLACE "\n" ";" linhas "${lista}")
set(suites "")
foreach(linha IN LISTS linhas)
    if(linha MATCHES "^([^ #][^ ]*)\\.( |$)")
        set(suite "${CMAKE_MATCH_1}")
        list(APPEND suites "${suite}")
        set(testes_${suite} 0)
    elseif(linha MATCHES "^  ([^ #][^ ]*)" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
        math(EXPR testes_${suite} "${testes_${suite}} + 1")
    endif()
endforeach()

# The variables stay a list (plain semicolons inside one bracket argument): a text with escaped semicolons
# would set the first variable to the whole line and leave the others (TZ among them) to the machine.
set(script "")
foreach(suite IN LISTS suites)
    if(suite MATCHES "(^|/)DISABLED_" OR testes_${suite} EQUAL 0)
        continue()
    endif()
    set(nome "${suite}")
    if(PREFIXO)
        set(nome "${PREFIXO}/${suite}")
    endif()
    # Larger suites start first, so that none is left running alone at the end.
    string(APPEND script
        "add_test([==[${nome}]==] [==[${PROGRAMA}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${nome}]==] PROPERTIES ENVIRONMENT [==[${AMBIENTE}]==]"
        " FIXTURES_REQUIRED [==[${FIXTURES}]==] COST ${testes_${suite}})\n")
endforeach()
file(WRITE "${SAIDA}" "${script}")
