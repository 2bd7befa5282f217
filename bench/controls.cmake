cms_add_bench(controls_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ControlsBench.cpp
  LIBS ui)
