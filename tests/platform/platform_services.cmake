quorlen_test(platform_services_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ConvertTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/EventsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PicturesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ShownTextTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PlainTextTest.cpp
  LIBS quorlen_platform quorlen_test_pictures quorlen_test_http)

# The decoder program fed the hostile pictures over its own protocol; in the
# sanitizer build, its copy built with the sanitizers.
quorlen_test(platform_picture_decoder_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureDecoderTest.cpp
  LIBS quorlen_platform quorlen_test_pictures)
if(QUORLEN_SANITIZE)
  target_compile_definitions(platform_picture_decoder_tests PRIVATE
    QUORLEN_FED_DECODER="$<TARGET_FILE:quorlen-picture-decoder-asan>")
else()
  target_compile_definitions(platform_picture_decoder_tests PRIVATE
    QUORLEN_FED_DECODER="$<TARGET_FILE:quorlen-picture-decoder>")
endif()

# What large cover files leave in the program and its decoders: a program
# of its own, so that no other test's memory moves its figures.
quorlen_test(platform_picture_memory_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureMemoryTest.cpp
  LIBS quorlen_platform)
