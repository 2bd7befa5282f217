# H.264 test streams made once per build folder by the ffmpeg CLI, each named
# after its command, with the raw YUV the same ffmpeg decodes them to.
find_program(FFMPEG_PROGRAM ffmpeg REQUIRED)
set(CMS_TILE_FIXTURE_DIR ${CMAKE_BINARY_DIR}/fixtures/tile)
file(MAKE_DIRECTORY ${CMS_TILE_FIXTURE_DIR})

# cms_tile_fixture(<name> <width> <height> <frames> [<encoder options>...]) ->
# <name>.h264 and <name>.yuv; without options a Baseline-like stream without
# B pictures, a key frame every 25 pictures.
function(cms_tile_fixture name width height frames)
  set(h264 ${CMS_TILE_FIXTURE_DIR}/${name}.h264)
  set(yuv ${CMS_TILE_FIXTURE_DIR}/${name}.yuv)
  set(options ${ARGN})
  if(NOT options)
    set(options -preset ultrafast -g 25 -bf 0)
  endif()
  add_custom_command(OUTPUT ${h264} ${yuv}
    COMMAND ${FFMPEG_PROGRAM} -nostdin -loglevel error -y -f lavfi -i testsrc2=size=${width}x${height}:rate=25
            -frames:v ${frames} -c:v libx264 ${options} -pix_fmt yuv420p -f h264 ${h264}
    COMMAND ${FFMPEG_PROGRAM} -nostdin -loglevel error -y -f h264 -i ${h264} -f rawvideo -pix_fmt yuv420p ${yuv}
    COMMENT "H.264 fixture ${name}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY CMS_TILE_FIXTURES ${h264} ${yuv})
endfunction()
