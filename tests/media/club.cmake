# The club's tests link the media library alone, so that they do not wait on
# the rest of the window.
set(club_server_sources ${CMAKE_CURRENT_LIST_DIR}/club/SampleClub.cpp
    ${CMAKE_CURRENT_LIST_DIR}/club/SampleClub.h)

quorlen_test(media_club_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/club/ClubPagesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/club/CarouselTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/club/ClubDetailsTest.cpp
          ${club_server_sources}
  # With the engine in the program, a link that wrongly opened a page would
  # show one: the check that other links open none relies on it.
  LIBS quorlen_media quorlen_test_http quorlen_test_pictures ENGINES web)
target_include_directories(media_club_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/club)

# The club against hostile answers and pictures: a program of its own, as
# its large pictures take a while to decode.
quorlen_test(media_club_hostile_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/club/ClubHostileTest.cpp
          ${club_server_sources}
  LIBS quorlen_media quorlen_test_http quorlen_test_pictures Qt6::GuiPrivate)
target_include_directories(media_club_hostile_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/club)

# The embedded browser starts the web engine; a program of its own keeps the
# other club tests light.
quorlen_test(media_club_browser_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/club/ClubBrowserTest.cpp
          ${club_server_sources}
  LIBS quorlen_media quorlen_test_http quorlen_test_pictures ENGINES web)
target_include_directories(media_club_browser_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/club)

# The sample club for trying the club by hand: quorlen_club_server [port].
add_executable(quorlen_club_server ${CMAKE_CURRENT_LIST_DIR}/club/club_server_main.cpp
               ${club_server_sources})
target_link_libraries(quorlen_club_server PRIVATE Qt6::Gui quorlen_test_http quorlen_test_pictures)
