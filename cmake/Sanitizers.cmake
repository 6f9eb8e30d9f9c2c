# QUORLEN_SANITIZE builds every target with AddressSanitizer (and its leak
# checker) and UndefinedBehaviorSanitizer; scripts/sanitize.sh configures it
# with clang in a build folder of its own and runs the tests. Every report
# is fatal: undefined behaviour aborts at the first finding rather than
# printing and going on, so a test cannot pass over one.
option(QUORLEN_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)

if(QUORLEN_SANITIZE)
  set(quorlen_sanitizers -fsanitize=address,undefined)
  add_compile_options(${quorlen_sanitizers} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(${quorlen_sanitizers})
endif()
