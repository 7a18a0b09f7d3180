# Whole-table loops of the data layer over 100 000 rows.
revevora_add_bench(data_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/data_bench.cpp
  LIBS revevora_data)
