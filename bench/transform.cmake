revevora_add_bench(transform_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/transform_bench.cpp
  LIBS revevora_transform)
# The benchmark runs on the test suite's point sets.
target_include_directories(transform_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/transform)
