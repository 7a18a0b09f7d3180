# The plot's redraw: 10 000 points of mode 1 with the outline of seven selected
# reference points; the drawing alone, and with its painting where Qt is built.
revevora_add_bench(plot_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/plot_bench.cpp
  LIBS revevora_cli revevora_plot)
target_compile_definitions(plot_bench PRIVATE REVEVORA_PROGRAM_DIR="${REVEVORA_PROGRAM_DIR}")
add_dependencies(plot_bench revevora_resources)
if(TARGET revevora_plot_image)
  target_link_libraries(plot_bench PRIVATE revevora_plot_image)
  target_compile_definitions(plot_bench PRIVATE REVEVORA_BENCH_PAINT)
endif()
