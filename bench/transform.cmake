revevora_add_bench(transform_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/transform_bench.cpp
  LIBS revevora_transform)
# The benchmark runs on the test suite's point sets.
target_include_directories(transform_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/transform)

# The sheet's search (engine, events, result rows stored) beside the engine's.
revevora_add_bench(transform_sheet_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/transform_sheet_bench.cpp
  LIBS revevora_cli)
target_include_directories(transform_sheet_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/transform)
target_compile_definitions(transform_sheet_bench PRIVATE REVEVORA_PROGRAM_DIR="${REVEVORA_PROGRAM_DIR}")
add_dependencies(transform_sheet_bench revevora_resources)
