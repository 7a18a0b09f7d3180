# Whole-table loops of the data layer over 100 000 rows.
revevora_add_bench(revevora_data_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DataBench.cpp
  LIBS revevora_data)
