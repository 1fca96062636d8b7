#!/bin/sh
# Which shared libraries a run of the game loads, from the dynamic loader's own
# account (LD_DEBUG=libs: one "calling init" line per library it starts).
#   loaded_libraries.sh none SKIDPAN ARGS...   fails if the run loads the window
#       platform or any of the window, drawing and sound libraries
#   loaded_libraries.sh window SKIDPAN ARGS... fails unless the run loads the
#       window module and SDL2, GL ES and OpenAL through it
# Either way the run itself must exit 0.
set -u
mode="$1"; shift
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
LD_DEBUG=libs LD_DEBUG_OUTPUT="$log.ld" "$@" > /dev/null 2>&1
code=$?
cat "$log".ld.* 2>/dev/null | grep 'calling init:' | sed 's/.*calling init: //' | sort -u > "$log"
rm -f "$log".ld.*
if [ "$code" -ne 0 ]; then echo "the run exited with $code: $*"; exit 1; fi
if ! grep -q 'libc\.so' "$log"; then echo "the loader reported no libraries (LD_DEBUG unsupported?)"; exit 1; fi
window='libskidpan-window|libSDL2|libGLESv2|libGLdispatch|libEGL|libGLX|libopenal|libpulse|libasound|libX11|libwayland|libsndfile|libdbus'
case "$mode" in
  none)
    if grep -E "$window" "$log"; then
      echo "a run without a window loaded the window, drawing or sound libraries above: $*"; exit 1
    fi
    echo "loaded $(wc -l < "$log") libraries, none of the window platform's";;
  window)
    for lib in libskidpan-window libSDL2 libGLESv2 libopenal; do
      grep -q "$lib" "$log" || { echo "a windowed run did not load $lib: $*"; cat "$log"; exit 1; }
    done
    echo "the windowed run loaded the window platform";;
  *) echo "unknown mode $mode"; exit 2;;
esac
