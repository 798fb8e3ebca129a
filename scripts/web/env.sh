# Environment for building against the web (wasm) third-party libraries.
# Source it from bash:  . scripts/web/env.sh
#
# Sets the emscripten variables that Debian's emscripten 3.1.6 needs here
# (its own cache is frozen; its JS optimizer needs Debian's acorn), and
# exports the include/link flags of the libraries that scripts/build-web-libs
# puts into build-web-deps/prefix.

_web_env_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
QUANDEL_ROOT=${QUANDEL_ROOT:-$(cd "$_web_env_dir/../.." && pwd)}
QUANDEL_WEB_DEPS=${QUANDEL_WEB_DEPS:-$QUANDEL_ROOT/build-web-deps}
WEB_PREFIX=$QUANDEL_WEB_DEPS/prefix
export QUANDEL_ROOT QUANDEL_WEB_DEPS WEB_PREFIX

# A project-owned, writable cache: emcc builds any missing libc/libc++ variant
# into it offline instead of failing on the frozen system cache.
export EM_CACHE=$QUANDEL_WEB_DEPS/emcache
export EM_FROZEN_CACHE=

# emcc's acorn-optimizer (used from -O1 up) requires "acorn", which Debian
# ships under its node module folder rather than in node's default path.
_web_acorn=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$' || true)
if [ -n "$_web_acorn" ]; then
  _web_node_modules=$(dirname "$(dirname "$_web_acorn")")
else
  _web_node_modules=/usr/share/nodejs
fi
case ":${NODE_PATH:-}:" in
  *":$_web_node_modules:"*) ;;
  *) export NODE_PATH=$_web_node_modules${NODE_PATH:+:$NODE_PATH} ;;
esac

# Compile flags: the SDL2 folder must come first on the include path, since
# emcc adds its own old SDL 1.x headers (SDL.h, SDL_ttf.h, SDL_image.h, ...)
# as a system include folder to every compile.
export WEB_CPPFLAGS="-I$WEB_PREFIX/include/SDL2 -I$WEB_PREFIX/include -I$WEB_PREFIX/include/freetype2"
export WEB_CXXFLAGS="-std=c++20 -fexceptions"

# Link the archives by path: "-lSDL2" would ask emcc for its SDL2 port,
# which downloads from the internet. SDL2's emscripten audio code calls two
# JS runtime helpers that the port would have pulled in; they are listed in
# a file so that no "$" has to survive a shell or a Makefile.
export WEB_LIBS="$WEB_PREFIX/lib/libSDL2_ttf.a $WEB_PREFIX/lib/libfreetype.a $WEB_PREFIX/lib/libSDL2.a $WEB_PREFIX/lib/libsqlite3.a"
export WEB_LDFLAGS="-fexceptions -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@$WEB_PREFIX/lib/sdl2-js-library-funcs.txt -sALLOW_MEMORY_GROWTH=1 -lidbfs.js"

unset _web_env_dir _web_acorn _web_node_modules
