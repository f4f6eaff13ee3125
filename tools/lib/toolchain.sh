# The cross compiler, the linked libraries and the build tree. Sourced, not run.
source "$(dirname "${BASH_SOURCE[0]}")/machine.sh"

# Debian has no Windows builds of these, so their source packages are compiled with the library.
unpack_sources() {
  local package
  rm -rf "$build/deps"
  mkdir -p "$build/deps/downloads"
  cd "$build/deps/downloads"
  for package in sqlite3 tinyxml libjsoncpp pcre2; do
    # A mirror may list a security update whose files it does not have yet.
    private_apt source --download-only "$package" || {
      rm -f "$package"_*
      private_apt source --download-only "$package/bookworm"
      echo "$package" >>../outdated
    }
    dpkg-source --no-copy -x "$package"_*.dsc "../$package"
  done
  mkdir ../amalgamation
  cd ../amalgamation
  ../sqlite3/configure --disable-tcl
  make sqlite3.c
  rm -rf ../downloads
  touch ../ready
}

need_sources() {
  [[ ! -e $build/deps/ready ]] || return 0
  need_packages dpkg-dev xz-utils gcc libc6-dev make tcl
  quietly "Unpacking Debian's sources of SQLite, TinyXML, jsoncpp and PCRE2" unpack_sources
}

need_build_tree() {
  need_packages cmake ninja-build g++-mingw-w64-i686-win32 libz-mingw-w64-dev doctest-dev \
    g++ zip openssl osslsigncode
  need_sources
  [[ ! -e $build/deps/outdated ]] || say "Warning: the mirror lacked the newest update of" \
    "$(xargs <"$build/deps/outdated"); remove build/deps to try again"
  [[ -e $build/release/build.ninja ]] || quietly Configuring cmake -S "$root" --preset release
}

# build_targets [TARGET...]: builds the targets, or everything.
build_targets() {
  need_build_tree
  say Building
  cmake --build "$build/release" ${1:+--target "$@"}
}
