# Filling report templates: how long a large SONUC report and a long TKGM A4 run take.
revevora_add_bench(report_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/report_bench.cpp
  LIBS revevora_reports)
target_compile_definitions(report_bench PRIVATE REVEVORA_PROGRAM_DIR="${REVEVORA_PROGRAM_DIR}")
add_dependencies(report_bench revevora_templates)
