# The live page with 1, 4 and 16 decoding tiles fed by simulated recorders
# over loopback, beside libavcodec alone and a software player (libswscale);
# and the page switch away from them.
pkg_check_modules(LIVE_BENCH_LIBAV REQUIRED IMPORTED_TARGET libavcodec libavutil libswscale)
cms_add_bench(app_live_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LiveBench.cpp
  LIBS live cms_sim PkgConfig::LIVE_BENCH_LIBAV)
target_compile_definitions(app_live_bench PRIVATE CMS_SIMULATOR="$<TARGET_FILE:cms-simulator>")
add_dependencies(app_live_bench cms-simulator)

# The camera-like clip: main profile with CABAC, about 2 Mbit/s, a noisy picture.
find_program(LIVE_BENCH_FFMPEG ffmpeg REQUIRED)
set(live_camera_clip ${CMAKE_BINARY_DIR}/fixtures/bench/live-camera.h264)
add_custom_command(OUTPUT ${live_camera_clip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fixtures/bench
  COMMAND ${LIVE_BENCH_FFMPEG} -nostdin -loglevel error -y -f lavfi -i testsrc2=size=720x576:rate=25,noise=alls=12:allf=t
          -frames:v 100 -c:v libx264 -profile:v main -preset veryfast -coder cabac -b:v 2M -maxrate 2M -bufsize 1M
          -g 25 -bf 0 -pix_fmt yuv420p -f h264 ${live_camera_clip}
  COMMENT "H.264 live benchmark clip camera" VERBATIM)
add_custom_target(app_live_bench_clip DEPENDS ${live_camera_clip})
add_dependencies(app_live_bench app_live_bench_clip)
target_compile_definitions(app_live_bench PRIVATE CMS_LIVE_CAMERA_CLIP="${live_camera_clip}")
