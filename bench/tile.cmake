# The video tile's decode engine beside libavcodec decoding alone, the main
# thread's cost to show a picture, 16 engines at once, and what a recording
# costs the thread the frames come in on.
find_program(FFMPEG_PROGRAM ffmpeg REQUIRED)
pkg_check_modules(BENCH_LIBAV REQUIRED IMPORTED_TARGET libavcodec libavutil)
set(CMS_BENCH_FIXTURE_DIR ${CMAKE_BINARY_DIR}/fixtures/bench)
file(MAKE_DIRECTORY ${CMS_BENCH_FIXTURE_DIR})
set(tile_bench_streams "")
foreach(stream "d1:704x576" "hd:1920x1080")
  string(REPLACE ":" ";" parts ${stream})
  list(GET parts 0 name)
  list(GET parts 1 size)
  set(out ${CMS_BENCH_FIXTURE_DIR}/${name}.h264)
  add_custom_command(OUTPUT ${out}
    COMMAND ${FFMPEG_PROGRAM} -nostdin -loglevel error -y -f lavfi -i testsrc2=size=${size}:rate=25
            -frames:v 50 -c:v libx264 -preset ultrafast -g 25 -bf 0 -pix_fmt yuv420p -f h264 ${out}
    COMMENT "H.264 benchmark stream ${name}" VERBATIM)
  list(APPEND tile_bench_streams ${out})
endforeach()
# As a camera sends it: main profile with CABAC, about 2 Mbit/s, a noisy picture.
set(camera ${CMS_BENCH_FIXTURE_DIR}/camera.h264)
add_custom_command(OUTPUT ${camera}
  COMMAND ${FFMPEG_PROGRAM} -nostdin -loglevel error -y -f lavfi -i testsrc2=size=704x576:rate=25,noise=alls=12:allf=t
          -frames:v 50 -c:v libx264 -profile:v main -preset veryfast -coder cabac -b:v 2M -maxrate 2M -bufsize 1M
          -g 25 -bf 0 -pix_fmt yuv420p -f h264 ${camera}
  COMMENT "H.264 benchmark stream camera" VERBATIM)
list(APPEND tile_bench_streams ${camera})
add_custom_target(tile_bench_streams DEPENDS ${tile_bench_streams})

cms_add_bench(tile_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TileBench.cpp ${CMAKE_SOURCE_DIR}/tests/tile/AccessUnits.cpp
  LIBS tile PkgConfig::BENCH_LIBAV)
target_include_directories(tile_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/tile)
target_compile_definitions(tile_bench PRIVATE CMS_BENCH_FIXTURE_DIR="${CMS_BENCH_FIXTURE_DIR}")
add_dependencies(tile_bench tile_bench_streams)

cms_add_bench(recorder_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RecorderBench.cpp ${CMAKE_SOURCE_DIR}/tests/tile/AccessUnits.cpp
  LIBS tile)
target_include_directories(recorder_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/tile)
target_compile_definitions(recorder_bench PRIVATE CMS_BENCH_FIXTURE_DIR="${CMS_BENCH_FIXTURE_DIR}")
add_dependencies(recorder_bench tile_bench_streams)
