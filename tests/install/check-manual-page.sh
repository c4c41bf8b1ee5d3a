#!/bin/sh
# The manual page renders at 80 columns without a warning from man and groff, and has the
# sections a user looks for.
# usage: check-manual-page.sh quorvel.1
set -eu
. "$(dirname "$0")/lib.sh"
page=$1

warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man failed: $warnings"
[ -z "$warnings" ] || fail "man warns: $warnings"
MANWIDTH=80 man -l "$page" >"$scratch/page.txt" 2>/dev/null
for section in NAME SYNOPSIS MODES OPTIONS 'TEXT MODE AND SCRIPTS' 'BRIEF MODE' 'EXIT STATUS' \
               'DATA FOLDER AND FILES' 'PRE-KEY FILE' ENVIRONMENT 'FILES WRITTEN'; do
  grep -qx "$section" "$scratch/page.txt" || fail "no section $section"
done
