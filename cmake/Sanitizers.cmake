# PAVONDEL_SANITIZE: every target, tests and benchmarks too, with the address (leaks included) and
# undefined-behaviour sanitizers. Undefined behaviour stops the program at the first finding, as an
# address error does, so a test cannot pass over one.
if(PAVONDEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # A finding ends a program with 86, not 1, which the game's own errors use, and shows where.
  set(PAVONDEL_SANITIZER_ENV "ASAN_OPTIONS=exitcode=86" "UBSAN_OPTIONS=print_stacktrace=1")
endif()

