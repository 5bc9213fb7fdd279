# The page engine's portable tests, one file a unit in the folder of its part. Listed once here:
# the native program (CMakeLists.txt beside this file) and the MinGW one run under Wine
# (tests/win/page_engine/) build the same files.
set(page_engine_test_dir ${CMAKE_CURRENT_LIST_DIR})
set(page_engine_test_sources
  ${page_engine_test_dir}/page/page_file_test.cpp
  ${page_engine_test_dir}/page/page_layout_test.cpp
  ${page_engine_test_dir}/page/page_parser_test.cpp
  ${page_engine_test_dir}/photo/jpeg_recoding_test.cpp
  ${page_engine_test_dir}/photo/photo_bands_test.cpp
  ${page_engine_test_dir}/photo/photo_decoder_test.cpp
  ${page_engine_test_dir}/photo/photo_resampler_test.cpp
  ${page_engine_test_dir}/photo/photo_row_pipeline_test.cpp
  ${page_engine_test_dir}/pixels/pixel_kernels_test.cpp
  ${page_engine_test_dir}/playback/blank_pacer_test.cpp
  ${page_engine_test_dir}/playback/frame_pacer_test.cpp
  ${page_engine_test_dir}/playback/transition_player_test.cpp
  ${page_engine_test_dir}/render/page_ahead_test.cpp
  ${page_engine_test_dir}/render/page_loader_test.cpp
  ${page_engine_test_dir}/render/prepared_page_test.cpp
  ${page_engine_test_dir}/threads/band_pool_test.cpp
  ${page_engine_test_dir}/transitions/compositor_changes_test.cpp
  ${page_engine_test_dir}/transitions/compositor_test.cpp)
# What they test, and the slideshow's page builder that writes their pages as the show does.
set(page_engine_test_libs dusk_page_engine dusk_show dusk_test_support stb_headers)
