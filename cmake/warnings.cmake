# Warnings for our own targets (third-party sources keep their own flags).
function(starsail_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
endfunction()
