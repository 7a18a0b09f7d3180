# The velocity sheet's run: 2 000 references and 20 000 new points, both methods,
# the whole run with its SONUC rows.
revevora_add_bench(velocity_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/velocity_bench.cpp
  LIBS revevora_cli)
target_compile_definitions(velocity_bench PRIVATE REVEVORA_PROGRAM_DIR="${REVEVORA_PROGRAM_DIR}")
add_dependencies(velocity_bench revevora_resources)
