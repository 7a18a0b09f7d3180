# The geodetic-format sheet: importing 10 000 points (conversion, zones, grid and map
# sheets per row) and the TKGM A4 workbook for 1 000 points (100 pages).
revevora_add_bench(jeoformat_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/jeoformat_bench.cpp
  LIBS revevora_cli)
target_compile_definitions(jeoformat_bench PRIVATE REVEVORA_PROGRAM_DIR="${REVEVORA_PROGRAM_DIR}")
add_dependencies(jeoformat_bench revevora_resources revevora_templates)
