# The catalogue text's inner loops on every path, and pieces of a text.
quorlen_test(platform_text_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextPiecesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/TextScanTest.cpp
  CORE LIBS quorlen_core)

# The same loops as a processor without SSE2 builds them (the plain path
# alone), compiled on every build so that a warning of that build shows here.
add_library(quorlen_text_scan_plain_build OBJECT ${CMAKE_SOURCE_DIR}/platform/Text/TextScan.cpp)
target_compile_options(quorlen_text_scan_plain_build PRIVATE -U__SSE2__ -U__SSSE3__ -Werror)
target_link_libraries(quorlen_text_scan_plain_build PRIVATE Qt6::Core quorlen_warnings)
set_target_properties(quorlen_text_scan_plain_build PROPERTIES AUTOMOC OFF)
