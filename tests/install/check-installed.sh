#!/bin/sh
# Installs the built program into a scratch root, as `cmake --install` with DESTDIR (tree) or as
# the Debian package made by cpack and unpacked with dpkg -x (package), and runs the installed
# copy: usage, a first run in text mode, a brief lookup, the help pages it finds and its manual.
# usage: check-installed.sh BUILD_FOLDER tree|package
set -eu
. "$(dirname "$0")/lib.sh"
build=$1
root=$scratch/root

case $2 in
  tree)
    DESTDIR=$root cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 ||
      fail "cmake --install: $(cat "$scratch/install.log")"
    ;;
  package)
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
      fail "cpack: $(cat "$scratch/cpack.log")"
    deb=$(ls "$scratch"/package/quorvel_*.deb)
    dpkg -x "$deb" "$root"
    depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
    # Named from the libraries the program links: the package of every one of them is listed.
    arch=$(dpkg --print-architecture)
    for library in $(for elf in "$root/usr/bin/quorvel" $(find "$root/usr/lib" -name quorvel-gui.so); do
                       readelf -d "$elf" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'
                     done | sort -u); do
      owner=$(dpkg -S "*/$library" 2>/dev/null | sed -n "s/^\([^:]*\):$arch: .*/\1/p" | head -n 1)
      [ -n "$owner" ] || fail "no installed package holds $library"
      printf '%s\n' "$depends" | grep -qx "$owner" || fail "Depends ($depends) lacks $owner for $library"
    done
    # Loaded when a share on a server, FTP or Cloud at Cost is used, so no ELF file names them.
    for library in libsmbclient.so.0 libcurl.so.4; do
      owner=$(dpkg -S "*/$library" 2>/dev/null | sed -n "s/^\([^:]*\):$arch: .*/\1/p" | head -n 1)
      [ -n "$owner" ] || fail "no installed package holds $library"
      printf '%s\n' "$depends" | grep -qx "$owner" || fail "Depends ($depends) lacks $owner for $library"
    done
    ;;
  *) fail "unknown kind $2" ;;
esac

for file in bin/quorvel share/applications/quorvel.desktop share/icons/hicolor/scalable/apps/quorvel.svg \
            share/icons/hicolor/48x48/apps/quorvel.png share/icons/hicolor/256x256/apps/quorvel.png \
            share/man/man1/quorvel.1.gz share/quorvel/help/index.html share/quorvel/help/EnterMasterPassword.htm \
            share/quorvel/help/Passwords.htm; do
  [ -f "$root/usr/$file" ] || fail "$file is not installed"
done
# A PNG names its width and height in bytes 16 to 23, big-endian.
for size in 48 256; do
  dims=$(od -An -tu1 -j16 -N8 "$root/usr/share/icons/hicolor/${size}x${size}/apps/quorvel.png" | tr -s ' ')
  [ "$dims" = " 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
    fail "the ${size}x${size} icon is ($dims)"
done

bin=$root/usr/bin/quorvel
run_quorvel "$bin" -h
[ "$status" -eq 0 ] || fail "quorvel -h ended with $status"
grep -q '^usage: quorvel ' "$scratch/err" || fail "no usage text: $(cat "$scratch/err")"

first_run "$bin" "$scratch/base"
page=$(shown_help_page)
[ "$page" = "$root/usr/share/quorvel/help/index.html" ] || fail "help page shown as '$page'"

run_quorvel "$bin" -x "$scratch/base" -n mail -w pw
[ "$status" -eq 0 ] || fail "brief lookup ended with $status: $(cat "$scratch/err")"
[ "$(cat "$scratch/out")" = "s3cr3t" ] || fail "brief lookup printed '$(cat "$scratch/out")'"

# The windows come from a module the program loads when it shows them. With a display named but
# none there, the installed copy must load it and only then find that no window opens.
[ -n "$(find "$root/usr/lib" -path '*/quorvel/quorvel-gui.so')" ] || fail "the window module is not installed"
status=0
printf 'pw\n5\n' | env DISPLAY=:197 XDG_CONFIG_DIRS="$scratch/no-config" \
  setsid -w "$bin" -x "$scratch/base" >"$scratch/out" 2>"$scratch/err" || status=$?
grep -q 'the graphical interface could not start' "$scratch/err" ||
  fail "the window module was not loaded: $(cat "$scratch/err")"

sh "$(dirname "$0")/check-manual-page.sh" "$root/usr/share/man/man1/quorvel.1.gz"
sh "$(dirname "$0")/check-desktop-entry.sh" "$root/usr/share/applications/quorvel.desktop"
