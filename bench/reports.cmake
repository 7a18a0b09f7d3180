# Filling report templates: how long a large SONUC report and a long TKGM A4 run take.
revevora_add_bench(bench_reports
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReportBench.cpp
  LIBS revevora_reports)
target_compile_definitions(bench_reports PRIVATE REVEVORA_PROGRAM_DIR="${REVEVORA_PROGRAM_DIR}")
add_dependencies(bench_reports revevora_templates)
