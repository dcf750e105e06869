#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test. Safe to run again.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config git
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

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ "${#missing[@]}" -eq 0 ]; then
    exit 0
fi

# Another program may hold the package lock for minutes, as a freshly booted machine's automatic updates
# do. apt-get waits for dpkg's lock when told to (DPkg::Lock::Timeout), but not for the lock of the
# package lists or of the download folder: a run refused for a lock is run again until the wait is over.
ESPERA_TRAVA=1800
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
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
