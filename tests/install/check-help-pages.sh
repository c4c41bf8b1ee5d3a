#!/bin/sh
# The help pages hang together: every link leads to a page and a place that exist, the index
# reaches every topic, and the topics the program opens by name are there.
# usage: check-help-pages.sh HELP_FOLDER
set -eu
. "$(dirname "$0")/lib.sh"
cd "$1"

for topic in index.html EnterMasterPassword.htm Passwords.htm help.css; do
  [ -f "$topic" ] || fail "no $topic"
done
for page in *.htm; do
  grep -q "href=\"$page\"" index.html || fail "index.html does not link $page"
done
for page in *.htm index.html; do
  grep -q '<link rel="stylesheet" href="help.css">' "$page" || fail "$page does not use help.css"
  grep -o 'href="[^"]*"' "$page" | sed 's/^href="//; s/"$//' | while read -r link; do
    file=${link%%#*}
    [ -n "$file" ] || file=$page
    [ -f "$file" ] || fail "$page links to missing $link"
    case $link in
      *'#'*) grep -q "id=\"${link#*#}\"" "$file" || fail "$page links to missing place $link" ;;
    esac
  done
done
