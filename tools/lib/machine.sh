# What every script in tools/ needs from the machine. Sourced, not run.
set -euo pipefail

root=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../..")
build=$root/build

say() { echo "== $*" >&2; }
fail() { echo "error: $*" >&2; exit 1; }

# quietly WHAT COMMAND...: announces a step and shows its output only when it fails.
quietly() {
  local what=$1 log status
  shift
  say "$what"
  log=$(mktemp)
  set +e
  (set -e; "$@") >"$log" 2>&1 </dev/null
  status=$?
  set -e
  ((status == 0)) || tail -n 40 "$log" >&2
  rm -f "$log"
  ((status == 0)) || fail "this step failed: $what"
}

as_root() {
  if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

install_packages() {
  # A fresh machine often updates itself at boot: wait for its apt rather than fail.
  local wait=(-o DPkg::Lock::Timeout=600)
  [[ $* != *:i386* ]] || as_root dpkg --add-architecture i386
  # An unreachable source of someone else's must not stop us; a missing package fails below.
  as_root apt-get "${wait[@]}" update || true
  as_root env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y \
    --no-install-recommends "$@"
}

# need_packages NAME...: installs those Debian packages that the machine lacks.
need_packages() {
  local package missing=()
  command -v dpkg-query >/dev/null || fail "this is not Debian; install by hand: $*"
  for package; do
    dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || sudo true || fail "root or sudo is needed to install: ${missing[*]}"
  quietly "Installing ${missing[*]}" install_packages "${missing[@]}"
}

# Prints "mirror suite" for each Debian suite that the machine's own apt configuration names.
debian_suites() {
  apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' \
    'Component: main' | grep -E ' (bookworm|(old)?stable)(-updates|-security)?$' | sort -u -k2
}

# private_apt ARG...: apt-get on a package list of our own, which adds Debian's source packages
# and backports and leaves the machine's configuration as it is.
private_apt() {
  local dir=$build/apt trust=signed-by=/usr/share/keyrings/debian-archive-keyring.gpg
  local options=(-o "Dir::Etc::sourcelist=$dir/sources.list" -o Dir::Etc::sourceparts=-
                 -o "Dir::State::lists=$dir/lists" -o "Dir::Cache=$dir/cache"
                 -o "APT::Sandbox::User=$(id -un)")
  [[ -n $(debian_suites) ]] || fail "apt names no Debian 12 mirror"
  mkdir -p "$dir"/{lists/partial,cache}
  debian_suites | while read -r mirror suite; do
    echo "deb-src [$trust] $mirror $suite main"
    [[ $suite == *-* ]] || echo "deb [arch=amd64 $trust] $mirror bookworm-backports main"
  done >"$dir/sources.list"
  apt-get "${options[@]}" update
  apt-get "${options[@]}" "$@"
}
