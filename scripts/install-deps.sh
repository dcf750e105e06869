#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test. Safe to run again.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config git patch
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev qt6-translations-l10n libqt6svg6
    libgl-dev libegl-dev libqt6opengl6-dev libxkbcommon-dev
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
    libxml2-dev libxml2-utils libssl-dev openssl libcurl4-openssl-dev zlib1g-dev libjpeg-dev
    libzint-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    poppler-utils zbar-tools xmlsec1 libxmlsec1-dev xvfb xauth faketime mold
    fonts-liberation fonts-dejavu-core fontconfig
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Another program may hold the package lock for minutes, as a freshly booted machine's automatic updates
# do: everything below waits for it up to this many seconds.
ESPERA_TRAVA=1800

# The packages of the list not installed and configured now, from one query for all of them (a query per
# package took seconds on a loaded machine, on every run).
faltantes() {
    local -A instalado=()
    local estado nome p
    while read -r estado nome; do
        if [ "$estado" = "ii" ]; then instalado[$nome]=1; fi
    done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${PACKAGES[@]}" 2>/dev/null || true)
    for p in "${PACKAGES[@]}"; do
        if [ -z "${instalado[$p]:-}" ]; then echo "$p"; fi
    done
}

# Whether another program holds dpkg's lock or its front end's (apt's): their locks show in /proc/locks
# by the lock file's inode. (DPKG_ADMINDIR moves dpkg's database, as it does for dpkg itself.)
trava_ocupada() {
    local inodes=() arquivo
    for arquivo in "${DPKG_ADMINDIR:-/var/lib/dpkg}"/lock-frontend "${DPKG_ADMINDIR:-/var/lib/dpkg}"/lock; do
        if [ -e "$arquivo" ]; then inodes+=("$(stat -c %i "$arquivo")"); fi
    done
    [ "${#inodes[@]}" -gt 0 ] || return 1
    awk -v inodes="${inodes[*]}" '
        BEGIN { n = split(inodes, lista, " "); for (i = 1; i <= n; ++i) procurado[lista[i]] = 1 }
        { for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9a-f]+:[0-9a-f]+:[0-9]+$/) {
              split($i, partes, ":"); if (partes[3] in procurado) achou = 1 } }
        END { exit !achou }' /proc/locks
}

mapfile -t missing < <(faltantes)
if [ "${#missing[@]}" -eq 0 ]; then
    exit 0
fi

# A package that another program is unpacking or configuring reads as not installed until it is done: the
# list is read again once the lock is free, so that only what is really missing is asked for.
if trava_ocupada; then
    echo "Outro programa está instalando pacotes; aguardando que ele termine..."
    fim=$((SECONDS + ESPERA_TRAVA))
    while trava_ocupada && [ "$SECONDS" -lt "$fim" ]; do
        sleep 2
    done
    mapfile -t missing < <(faltantes)
    if [ "${#missing[@]}" -eq 0 ]; then
        exit 0
    fi
fi

# apt-get waits for dpkg's lock when told to (DPkg::Lock::Timeout), but not for the lock of the package
# lists or of the download folder: a run refused for a lock is run again until the wait is over.
apt_get() {
    local registro rc fim=$((SECONDS + ESPERA_TRAVA))
    registro="$(mktemp)"
    while :; do
        rc=0
        $SUDO env LC_ALL=C DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout="$ESPERA_TRAVA" "$@" 2>&1 | tee "$registro" || rc=$?
        if [ "$rc" -eq 0 ] || ! grep -q "Could not get lock" "$registro" || [ "$SECONDS" -ge "$fim" ]; then
            rm -f "$registro"
            return "$rc"
        fi
        echo "Outro programa está instalando pacotes; aguardando que ele termine..."
        sleep 10
    done
}

echo "Instalando: ${missing[*]}"
# The Firebird server package asks for a SYSDBA password; preseed so the install never waits on a prompt.
echo "firebird3.0-server shared/firebird/enabled boolean false" | $SUDO debconf-set-selections 2>/dev/null || true
echo "firebird3.0-server shared/firebird/sysdba_password/new_password password masterkey" | $SUDO debconf-set-selections 2>/dev/null || true
# apt-get marks a package it is asked for as installed by hand even when it only mends one already there
# (left half-configured by a stopped install): a package the system had installed for another's sake stays
# so.
mapfile -t automaticos < <(apt-mark showauto "${missing[@]}" 2>/dev/null || true)
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
if [ "${#automaticos[@]}" -gt 0 ]; then
    $SUDO apt-mark -o DPkg::Lock::Timeout="$ESPERA_TRAVA" auto "${automaticos[@]}" >/dev/null
fi
