# The main view hub's routing of video frames to the pages beside handing
# them to the pages directly.
cms_add_bench(app_hub_routing_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HubRoutingBench.cpp
  LIBS devices)
