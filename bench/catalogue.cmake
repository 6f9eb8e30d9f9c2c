# The catalogue's load path as the program runs it (library/Catalogue.cpp and
# what it calls), without the rest of the window.
add_executable(bench_catalogue ${CMAKE_CURRENT_LIST_DIR}/catalogue.cpp
               ${CMAKE_SOURCE_DIR}/library/Catalogue.cpp ${CMAKE_SOURCE_DIR}/library/Backup.cpp)
target_link_libraries(bench_catalogue PRIVATE quorlen_foundation quorlen_warnings)
