#!/bin/sh
# The desktop entry passes desktop-file-validate (hints allowed) and starts the program's GUI
# from the menus under a generic name, with the program's icon.
# usage: check-desktop-entry.sh quorvel.desktop
set -eu
. "$(dirname "$0")/lib.sh"
entry=$1

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
if printf '%s\n' "$report" | grep -E ': (error|warning):'; then
  fail "desktop-file-validate found problems"
fi
for line in 'Exec=quorvel' 'Icon=quorvel' 'GenericName=Password Manager' 'Categories=Utility;Security;' \
            'Terminal=false'; do
  grep -qxF "$line" "$entry" || fail "no line '$line'"
done
