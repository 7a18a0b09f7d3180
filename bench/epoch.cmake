# The epoch sheet's whole-table loops over 100 000 points: read, shift, compute,
# coordinate file.
revevora_add_bench(epoch_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/epoch_bench.cpp
  LIBS revevora_cli)
target_compile_definitions(epoch_bench PRIVATE REVEVORA_PROGRAM_DIR="${REVEVORA_PROGRAM_DIR}")
add_dependencies(epoch_bench revevora_resources)
