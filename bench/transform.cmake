revevora_add_bench(transform_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/transform_bench.cpp
  LIBS revevora_transform)
