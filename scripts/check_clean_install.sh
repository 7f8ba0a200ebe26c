#!/usr/bin/env bash
# Installs the Debian package on a clean Debian 12 and runs it there, without a display.
#
#   scripts/check_clean_install.sh [BUILD_DIR]        (as root; BUILD_DIR defaults to build)
#
# package_check unpacks the package on the build machine, where every library the program
# needs is already present, so a dependency the package forgets to declare goes unseen.
# Here the package goes, with apt, into a minimal Debian 12 root made by debootstrap
# (--variant=minbase: no libraries beyond the base system), so apt brings exactly what the
# package declares (its Recommends left out) from the Debian mirror this machine's apt is
# configured with. Inside that root (chroot, no DISPLAY) the program must answer --version
# and --help, make the demo installation, write a report to PDF (with its fonts) and take a
# backup that restores. Each step is checked; the first one that fails stops the run with
# its output.
#
# The clean root is made once and kept, untouched, in $VV_CLEAN_ROOT_CACHE (default
# /var/cache/vocalvenda/clean-install); each run installs into a throwaway overlay of it
# (a copy where overlays cannot be mounted), removed at the end. Delete the folder to
# start from a fresh debootstrap. Takes a few minutes; not part of ./test.sh: run it
# before each release.
set -euo pipefail
build="${1:-build}"
cache="${VV_CLEAN_ROOT_CACHE:-/var/cache/vocalvenda/clean-install}"
suite=bookworm
pristine="$cache/$suite-minbase"
say() { echo "check_clean_install: $*"; }
fail() { echo "check_clean_install: FAILED: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "run as root (debootstrap, mount and chroot need it)"
[ -d "$build" ] || fail "no build folder $build (configure it first: scripts/build.sh)"

# The Debian mirror apt uses here: the URI of the first entry for the suite in
# /etc/apt/sources.list or /etc/apt/sources.list.d (one-line or deb822 form), and the
# security archive beside it when there is one.
apt_entries() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    # deb [options] URI SUITE COMPONENTS...
    sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\)[[:space:]]\+\([^[:space:]]\+\).*/\2 \3/p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() { if (types ~ /(^| )deb( |$)/ && enabled != "no") { n = split(uris, u, " "); m = split(suites, s, " ");
                           for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j] } types = uris = suites = ""; enabled = "" }
      /^[[:space:]]*$/ { flush(); next }
      /^[[:space:]]*#/ { next }
      tolower($1) == "types:"   { $1 = ""; types = $0 }
      tolower($1) == "uris:"    { $1 = ""; uris = $0 }
      tolower($1) == "suites:"  { $1 = ""; suites = $0 }
      tolower($1) == "enabled:" { enabled = tolower($2) }
      END { flush() }' "$f"
  done
}
entries="$(apt_entries)"
mirror="${VV_DEBIAN_MIRROR:-$(awk -v s="$suite" '$2 == s { print $1; exit }' <<<"$entries")}"
security="$(awk -v s="$suite-security" '$2 == s { print $1; exit }' <<<"$entries")"
[ -n "$mirror" ] || fail "no Debian mirror for $suite in /etc/apt/sources.list(.d); set VV_DEBIAN_MIRROR"
mirror="${mirror%/}"
say "mirror $mirror${security:+, security $security}"

# The clean root, made once.
if [ ! -f "$pristine/.vv-pristine" ]; then
  if ! command -v debootstrap >/dev/null; then
    say "installing debootstrap"
    apt-get install -y -qq debootstrap >/dev/null || { apt-get update -qq && apt-get install -y -qq debootstrap >/dev/null; }
  fi
  say "making a clean $suite root (debootstrap --variant=minbase) in $pristine"
  mkdir -p "$cache"
  rm -rf "$pristine.new"
  debootstrap --variant=minbase "$suite" "$pristine.new" "$mirror" >"$cache/debootstrap.log" 2>&1 \
    || { tail -20 "$cache/debootstrap.log" >&2; fail "debootstrap (log: $cache/debootstrap.log)"; }
  {
    echo "deb $mirror $suite main"
    echo "deb $mirror $suite-updates main"
    [ -z "$security" ] || echo "deb ${security%/} $suite-security main"
  } >"$pristine.new/etc/apt/sources.list"
  rm -rf "$pristine"
  mv "$pristine.new" "$pristine"
  date -u +%FT%TZ >"$pristine/.vv-pristine"
fi

# The package, as `cmake --build build --target package` writes it.
say "building the package in $build"
cmake --build "$build" --target package >"$cache/package.log" 2>&1 \
  || { tail -30 "$cache/package.log" >&2; fail "the package did not build (log: $cache/package.log)"; }
deb="$(ls -t "$build"/vocalvenda_*_amd64.deb | head -1)"
say "package $(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"

# A throwaway root over the clean one.
run="$(mktemp -d "$cache/run.XXXXXX")"
root="$run/root"
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  # Never into a mount left behind (the bound /dev above all).
  rm -rf --one-file-system "$run"
}
trap cleanup EXIT
mkdir -p "$root" "$run/upper" "$run/work"
if mount -t overlay overlay -o "lowerdir=$pristine,upperdir=$run/upper,workdir=$run/work" "$root" 2>/dev/null; then
  mounted+=("$root")
else
  say "no overlay here: copying the clean root"
  cp -a "$pristine/." "$root/"
fi
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/vocalvenda.deb"

# A command inside the root as an operator's shell would run it: no display, no settings
# of this machine, Portuguese-speaking locale not required.
inside() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
# Runs a step inside the root; its output goes to $run/<name>.log, shown when it fails.
step() {
  local name="$1"
  shift
  if ! inside "$@" >"$run/$name.log" 2>&1; then
    cat "$run/$name.log" >&2
    fail "$name: $*"
  fi
}

say "installing the package with apt (dependencies from $mirror)"
step apt-update apt-get update
step apt-install apt-get install -y --no-install-recommends /tmp/vocalvenda.deb
grep -q "not found" < <(inside ldd /usr/bin/vocalvenda) && { inside ldd /usr/bin/vocalvenda | grep "not found" >&2; fail "libraries not found"; }

step version vocalvenda --version
grep -q '^vocalvenda [0-9]' "$run/version.log" || fail "--version said: $(cat "$run/version.log")"
step help vocalvenda --help
for word in --init-demo report import-paradox backup restore Os_Exec; do
  grep -q -- "$word" "$run/help.log" || fail "--help does not mention $word"
done

step init-demo vocalvenda --init-demo /root/vv
[ -s "$root/root/vv/vocalvenda.ini" ] || [ -d "$root/root/vv/zelvar" ] || fail "--init-demo made no installation in /root/vv"

# The full register of the first demo company, branch 1, as a PDF; the text read back
# from the PDF must hold the report's words, drawn with the font the report asks for.
inside sh -c 'echo VENDAS | vocalvenda --home /root/vv report cadastro --empresa 1 --filial 1 --usuario 000012 \
                --ordem codigo --saida /root/cadastro.txt --pdf /root/cadastro.pdf' >"$run/report.log" 2>&1 \
  || { cat "$run/report.log" >&2; fail "report to PDF"; }
pdf="$root/root/cadastro.pdf"
[ "$(head -c 5 "$pdf")" = "%PDF-" ] || fail "the report's PDF is no PDF"
if command -v pdftotext >/dev/null && command -v pdffonts >/dev/null; then
  fonts="$(pdffonts "$pdf")"
  grep -q "LiberationMono" <<<"$fonts" || fail "the report's PDF is not drawn in Liberation Mono: $fonts"
  text="$(pdftotext -layout "$pdf" -)"
  # A few capitalised words in a row, single-spaced (the layout of longer gaps is the PDF
  # reader's own).
  first="$(tr -d '\r\f' <"$root/root/cadastro.txt" | grep -a -o '[A-Z]\{3,\}\( [A-Z]\{2,\}\)\+' | sed -n 1p)"
  [ -n "$first" ] && grep -qF "$first" <<<"$text" || fail "the PDF does not hold the printed text (\"$first\")"
else
  say "(pdftotext/pdffonts not here: the PDF's text and fonts are not read back)"
fi

step backup vocalvenda --home /root/vv backup /root/copias
archive="$(cd "$root/root/copias" && ls vocalvenda-copia-*.tar.gz 2>/dev/null | head -1)"
[ -n "$archive" ] || fail "backup wrote no archive: $(cat "$run/backup.log")"
step restore vocalvenda restore "/root/copias/$archive" --into /root/restaurada
grep -q "conferidos com o manifesto" "$run/restore.log" || fail "restore did not check the manifest: $(cat "$run/restore.log")"

say "the package installs on a clean Debian 12 and runs there:" \
    "--version, --help, --init-demo, report to PDF, backup and restore"
