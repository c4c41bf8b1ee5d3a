#!/bin/sh
# Installs what is missing, builds the program and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/) and runs the whole test suite.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD_TYPE=Debug ./scripts/build.sh build-asan -DQUORVEL_SANITIZE=ON -DQUORVEL_BENCH=OFF
# intercept_tls_get_addr=0: the sanitizer's tracking of thread-local blocks that libraries loaded
# with dlopen (libsmbclient and the Samba, TLS and Kerberos libraries behind it) hand out makes
# the leak check's tracer crash at exit ("Tracer caught signal 11") after a passing test.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan && ctest --output-on-failure --timeout 600 -j "$(nproc)"
