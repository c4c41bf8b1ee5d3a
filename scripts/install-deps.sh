#!/bin/sh
# Installs what building, running and testing quorvel needs on Debian (sudo when not root).
# Only missing packages are fetched, so a second run is quick and works offline.
set -eu
PACKAGES="build-essential cmake pkg-config
 libgmp-dev libtre-dev zlib1g-dev libcurl4-openssl-dev libssh2-1-dev libsmbclient-dev qt6-base-dev
 libgtest-dev libgmock-dev googletest libbenchmark-dev
 scdoc librsvg2-bin desktop-file-utils man-db dpkg-dev
 libssl-dev openssh-server openssh-client vsftpd openssl samba smbclient python3
 qt6-qpa-plugins fonts-dejavu-core xvfb xauth xdotool"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing:$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
