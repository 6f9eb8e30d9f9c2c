# The pictures' tests, in programs of a few seconds each: a busy machine
# slows each many times over, and no program may come near ctest's bound.
find_package(PNG REQUIRED)
find_package(TIFF REQUIRED)

# Every picture the program reads, its bounds and the hostile pictures.
quorlen_test(platform_pictures_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PicturesTest.cpp
  LIBS quorlen_platform quorlen_test_pictures quorlen_test_http)

# Large photos and 16-bit pictures up to the bound on pixels.
quorlen_test(platform_large_picture_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureLargeTest.cpp
  LIBS quorlen_platform quorlen_test_pictures)

# The programs that feed the decoder program directly: in the sanitizer
# build, its copy built with the sanitizers.
function(quorlen_feeds_decoder name)
  if(QUORLEN_SANITIZE)
    target_compile_definitions(${name} PRIVATE
      QUORLEN_FED_DECODER="$<TARGET_FILE:quorlen-picture-decoder-asan>")
  else()
    target_compile_definitions(${name} PRIVATE
      QUORLEN_FED_DECODER="$<TARGET_FILE:quorlen-picture-decoder>")
  endif()
endfunction()

# The decoder program fed the hostile pictures and open files over its own
# protocol.
quorlen_test(platform_picture_decoder_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureDecoderTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DecoderProcess.h
  LIBS quorlen_platform quorlen_test_pictures)
quorlen_feeds_decoder(platform_picture_decoder_tests)

# The decoder program's row-by-row readers of 16-bit pictures, fed the same
# way.
quorlen_test(platform_picture_rows_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureRowsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DecoderProcess.h
  LIBS quorlen_platform quorlen_test_pictures)
quorlen_feeds_decoder(platform_picture_rows_tests)

# What large cover files leave in the program and its decoders: a program
# of its own, so that no other test's memory moves its figures.
quorlen_test(platform_picture_memory_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureMemoryTest.cpp
  LIBS quorlen_platform)

# Every kind of PNG and TIFF through the decoder against Qt's own reader.
quorlen_test(platform_picture_pixels_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PicturePixelsTest.cpp
  LIBS quorlen_platform quorlen_test_pictures PNG::PNG TIFF::TIFF)
quorlen_feeds_decoder(platform_picture_pixels_tests)

# The bounds on a decode's time, tried with a decoder that never answers.
add_executable(quorlen_stuck_picture_decoder ${CMAKE_CURRENT_LIST_DIR}/StuckPictureDecoder.cpp)
target_link_libraries(quorlen_stuck_picture_decoder PRIVATE quorlen_warnings)
quorlen_test(platform_picture_deadline_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureDeadlineTest.cpp
  LIBS quorlen_platform)
target_compile_definitions(platform_picture_deadline_tests PRIVATE
  QUORLEN_STUCK_DECODER="$<TARGET_FILE:quorlen_stuck_picture_decoder>")
add_dependencies(platform_picture_deadline_tests quorlen_stuck_picture_decoder)
