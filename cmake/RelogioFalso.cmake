# The tests whose figures hang on today's date run once more with the clock at 23:30 in São Paulo (02:30
# UTC of the next day), against a demo template made at that same moment: dates the database takes from
# CURRENT_DATE and dates the program takes from its clock must name the same day at any hour.
set(VELORA_INSTANTE_FALSO "2026-12-13 23:30:00")
set(VELORA_TEMPLATE_FALSO "${CMAKE_BINARY_DIR}/template/VELORA_DEMO_2330.fdb")
# libfaketime comes before the sanitizer runtime in the preloaded libraries; the clock it fakes starts at
# the instant and runs on. The monotonic clock stays real (Firebird's waits use it).
set(VELORA_AMBIENTE_FALSO "${VELORA_TEST_ENVIRONMENT};FAKETIME_DONT_FAKE_MONOTONIC=1;ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:verify_asan_link_order=0;VELORA_DB_TEMPLATE=${VELORA_TEMPLATE_FALSO}")
find_program(FAKETIME_PROGRAM faketime REQUIRED)

add_test(NAME velora_db_template_2330
         COMMAND bash -c "rm -f '${VELORA_TEMPLATE_FALSO}' && '${FAKETIME_PROGRAM}' -f '@${VELORA_INSTANTE_FALSO}' bash '${PROJECT_SOURCE_DIR}/scripts/make-db.sh' '${VELORA_TEMPLATE_FALSO}' --demo")
set_tests_properties(velora_db_template_2330 PROPERTIES FIXTURES_SETUP velora_db_template_2330
                     FIXTURES_REQUIRED velora_firebird ENVIRONMENT "${VELORA_AMBIENTE_FALSO}")

function(velora_teste_as_2330 nome programa filtro)
    add_test(NAME ${nome} COMMAND "${FAKETIME_PROGRAM}" -f "@${VELORA_INSTANTE_FALSO}"
             $<TARGET_FILE:${programa}> --gtest_filter=${filtro})
    set_tests_properties(${nome} PROPERTIES FIXTURES_REQUIRED "velora_db_template_2330;velora_firebird"
                         ENVIRONMENT "${VELORA_AMBIENTE_FALSO}")
endfunction()

velora_teste_as_2330(RelogioAs2330.Relatorios velora_business_tests
    "RelatoriosCadastro.*:RelatoriosCompras.*:TelasFaturamento.*:RelatoriosReceber.*:ControleCaixa.*")
velora_teste_as_2330(RelogioAs2330.BancoDemo velora_db_schema_tests "BancoDemo.*")
