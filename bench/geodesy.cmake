revevora_add_bench(geodesy_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/geodesy_bench.cpp
  LIBS revevora_geodesy)
