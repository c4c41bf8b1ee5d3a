#!/bin/sh
# The program in its build folder finds the help pages copied beside it.
# usage: check-build-folder.sh QUORVEL_BINARY
set -eu
. "$(dirname "$0")/lib.sh"
bin=$1
folder=$(cd "$(dirname "$bin")" && pwd -P)

first_run "$bin" "$scratch/base"
page=$(shown_help_page)
[ "$page" = "$folder/quorvel-help/index.html" ] || fail "help page shown as '$page'"
for topic in index.html EnterMasterPassword.htm Passwords.htm help.css; do
  [ -f "$folder/quorvel-help/$topic" ] || fail "$topic is not beside the program"
done
