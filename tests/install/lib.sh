# Shared by the install checks: run a quorvel binary the way a script would (no display, no
# controlling terminal, no pre-key file of the machine) and read what its text mode shows.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# scratch folder for this check, removed when it ends; its path is free of symbolic links so
# that it compares equal to the paths the program reports
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-install.XXXXXX")
scratch=$(cd "$scratch" && pwd -P)
trap 'rm -rf "$scratch"' EXIT

# run_quorvel BINARY ARGS... : standard input empty, output in $scratch/out and $scratch/err
run_quorvel() {
  bin=$1
  shift
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_DIRS="$scratch/no-config" \
    setsid -w "$bin" "$@" </dev/null >"$scratch/out" 2>"$scratch/err" || status=$?
  return 0
}

# first_run BINARY BASE : creates a database in BASE/passwdData with the master password "pw"
# and one secret "mail" (password "s3cr3t"), shows the about screen and quits.
first_run() {
  mkdir -p "$2"
  printf '%s\n' pw pw 3 1 mail https://mail.example alice s3cr3t 1 4 1 '' 7 5 5 >"$scratch/first-run.txt"
  run_quorvel "$1" -t -x "$2" -i "$scratch/first-run.txt"
  [ "$status" -eq 0 ] || fail "text-mode run ended with $status: $(cat "$scratch/err")"
  grep -q '"mail" saved' "$scratch/out" || fail "the secret was not saved: $(cat "$scratch/out")"
}

# The help page the about screen of the last run named ("none" when the program found none).
shown_help_page() {
  sed -n '/Help Pages:/{n;s/^ *//;p;q}' "$scratch/out"
}
