#!/bin/sh
# Installs a build into a fresh prefix and checks what a desktop and a player get from it: the layout,
# the desktop entry and AppStream file as their validators see them, the icon at every size, the man
# page, and the installed game itself, started by name from PATH in another folder, drawing the same
# home screen as the game in the build folder.
#   packaging/check_install.sh BUILD_DIR [SOURCE_DIR]
set -eu
build=$(cd "$1" && pwd)
src=$(cd "${2:-$(dirname "$0")/..}" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/nightwick-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT INT TERM
prefix=$tmp/prefix
fail() {
  echo "check_install: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install failed"; }
share=$prefix/share/nightwick

# Layout.
for f in bin/nightwick share/nightwick/content/scenes/Home.json share/nightwick/content/config/app.json \
         share/nightwick/assets/atlases/index.json share/nightwick/assets/audio/manifest.json \
         share/man/man6/nightwick.6.gz share/doc/nightwick/README.md; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/nightwick" ] || fail "bin/nightwick is not executable"
# The replay video export's module, where the game looks for it from its bin/; the game itself links
# no libav, so only an export loads those libraries.
set -- "$prefix"/lib/nightwick/nightwick-video.so "$prefix"/lib/*/nightwick/nightwick-video.so
for module; do [ -f "$module" ] && break; done
[ -f "$module" ] || fail "no nightwick-video.so under lib/"
if readelf -d "$prefix/bin/nightwick" | grep -E 'NEEDED.*\[lib(av|sw)[a-z]*\.'; then
  fail "bin/nightwick links the video libraries itself (above)"
fi
# Everything the game reads, and nothing of the sources it was built from.
( cd "$src/content" && find . -type f ! -path './art/*' ! -path './audio/*' | sort ) >"$tmp/want-content"
( cd "$share/content" && find . -type f | sort ) >"$tmp/got-content"
diff -u "$tmp/want-content" "$tmp/got-content" || fail "installed content differs from content/ (less art/, audio/)"
( cd "$build/assets" && find . -type f ! -name 'contact-sheet*' | sort ) >"$tmp/want-assets"
( cd "$share/assets" && find . -type f | sort ) >"$tmp/got-assets"
diff -u "$tmp/want-assets" "$tmp/got-assets" || fail "installed assets differ from the built ones (less contact sheets)"

# Desktop entry and AppStream file, named by one id; the icon the entry names at every size.
set -- "$prefix"/share/metainfo/*.metainfo.xml
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one metainfo file, found: $*"
id=$(basename "$1" .metainfo.xml)
desktop=$prefix/share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry $id.desktop beside the metainfo"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused $desktop"
appstreamcli validate --no-net "$1" || fail "appstreamcli refused $1"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
grep -qx "Exec=nightwick" "$desktop" || fail "the desktop entry does not start nightwick"
for n in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${n}x$n/apps/$id.png
  [ -f "$png" ] || fail "no ${n}x$n icon"
  size=$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$png")
  [ "$size" = "${n}x$n" ] || fail "the ${n}x$n icon is $size"
done

# The man page renders without complaint and documents every option the game takes.
zcat "$prefix/share/man/man6/nightwick.6.gz" >"$tmp/nightwick.6"
LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$tmp/nightwick.6" 2>"$tmp/groff.log"
[ ! -s "$tmp/groff.log" ] || { cat "$tmp/groff.log"; fail "the man page has roff warnings"; }
for opt in $("$prefix/bin/nightwick" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p'); do
  grep -qF "\\fB$(echo "$opt" | sed 's/-/\\-/g')\\fR" "$tmp/nightwick.6" || fail "the man page lacks $opt"
done

# The installed game: its version, and a seeded headless run started the way a menu or a shell starts
# it (bare name found on PATH, some other working folder, no overrides) that draws what the build
# folder's game draws, with nothing to warn about.
run_env() { env -u NW_CONTENT_DIR -u NW_ASSET_DIR SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@"; }
version=$("$prefix/bin/nightwick" --version)
expected=$("$build/nightwick" --version)
[ "$version" = "$expected" ] || fail "installed --version says '$version', the build '$expected'"
mkdir "$tmp/elsewhere"
( cd "$tmp/elsewhere" && PATH="$prefix/bin:$PATH" run_env nightwick --headless --frames 30 --seed 1 --verbose \
    --data-dir "$tmp/data-installed" --screenshot "25:$tmp/installed.png" ) >"$tmp/run.log" 2>&1 ||
  { cat "$tmp/run.log"; fail "the installed game's headless run failed"; }
if grep -E '^\[(warning|error)\]' "$tmp/run.log"; then fail "the installed game warned (above)"; fi
( cd "$tmp/elsewhere" && run_env "$build/nightwick" --headless --frames 30 --seed 1 \
    --data-dir "$tmp/data-build" --screenshot "25:$tmp/build.png" ) >/dev/null 2>&1 || fail "the build's run failed"
cmp -s "$tmp/installed.png" "$tmp/build.png" || fail "the installed game draws another home screen than the build's"
echo "check_install: $prefix checked ($version, $id)"
